import { describe, expect, it } from "vitest";

import { ownScriptHtml, reportPolicy, withReportPolicy } from "./reportPolicy";

const PICTURE = "data:image/png;base64,iVBORw0KGgo=";
const nonce = () => "n0nce";

function parsed(html: string): Document {
  return new DOMParser().parseFromString(html, "text/html");
}

const policyOf = (doc: Document): string | null => doc.querySelector('meta[http-equiv="Content-Security-Policy"]')?.getAttribute("content") ?? null;

describe("reportPolicy", () => {
  it("lets pictures and fonts come only from data URLs and fetches nothing else", () => {
    const directives = Object.fromEntries(
      reportPolicy(null)
        .split("; ")
        .map((directive): [string, string] => {
          const [name = "", ...sources] = directive.split(" ");
          return [name, sources.join(" ")];
        }),
    );
    expect(directives).toEqual({
      "default-src": "'none'",
      "img-src": "data:",
      "font-src": "data:",
      "style-src": "'unsafe-inline'",
      "script-src": "'none'",
      "base-uri": "'none'",
      "form-action": "'none'",
    });
    expect(reportPolicy("abc")).toContain("script-src 'nonce-abc'");
  });
});

describe("withReportPolicy", () => {
  it.each<[string, string]>([
    ["a whole document", `<!DOCTYPE html><html lang="en"><head><meta charset="UTF-8"><title>R</title></head><body><img src="${PICTURE}"></body></html>`],
    ["a document without a head", `<!DOCTYPE html><html><body><img src="${PICTURE}"></body></html>`],
    ["a fragment", `<p>Notes</p><img src="${PICTURE}">`],
  ])("puts the policy first in the head of %s and keeps the program's pictures", (_name, html) => {
    const doc = parsed(withReportPolicy(html, nonce));
    expect(doc.head.firstElementChild?.getAttribute("http-equiv")).toBe("Content-Security-Policy");
    expect(policyOf(doc)).toBe(reportPolicy(null));
    expect(doc.querySelector("img")?.getAttribute("src")).toBe(PICTURE);
  });

  it("lets only the program's own scripts run, and replaces a policy the document brought", () => {
    const own = ownScriptHtml("document.title='viewer';");
    const html = `<html><head><meta http-equiv="Content-Security-Policy" content="img-src *"></head><body><div class="comment"><script>fetch('https://tracker.example/')</script></div>${own}</body></html>`;
    const doc = parsed(withReportPolicy(html, nonce));
    expect(doc.querySelectorAll('meta[http-equiv="Content-Security-Policy"]')).toHaveLength(1);
    expect(policyOf(doc)).toBe(reportPolicy("n0nce"));
    const scripts = [...doc.querySelectorAll("script")].map((script) => [script.textContent, script.getAttribute("nonce")]);
    expect(scripts).toEqual([
      ["fetch('https://tracker.example/')", null],
      ["document.title='viewer';", "n0nce"],
    ]);
  });
});
