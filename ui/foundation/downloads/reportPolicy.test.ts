import { describe, expect, it } from "vitest";

import { ownScriptHtml, reportPolicy, withReportPolicy, withReportPolicyBytes } from "./reportPolicy";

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

describe("withReportPolicyBytes", () => {
  const ascii = (text: string): number[] => [...new TextEncoder().encode(text)];

  it("puts the policy first and keeps every other byte, those that are not UTF-8 too", () => {
    const own = ownScriptHtml("document.title='Résumé';");
    // 0xFF and 0xE9 (a Latin-1 é) are no UTF-8; 0x80 would be a euro sign to a Windows decoder.
    const before = [...ascii("<html><head>"), 0x3c, 0x74, 0x3e, 0xff, 0xe9, 0x80, 0x3c, 0x2f, 0x74, 0x3e];
    const after = [...ascii("</head><body>"), ...ascii(own), 0xc3, 0x28, ...ascii("</body></html>")];
    const saved = [...withReportPolicyBytes(new Uint8Array([...before, ...after]), nonce)];
    const meta = ascii(`<meta http-equiv="Content-Security-Policy" content="${reportPolicy("n0nce")}">`);
    const nonced = ascii(`<script nonce="n0nce">document.title='Résumé';</script>`);
    expect(saved).toEqual([...ascii("<html><head>"), ...meta, ...before.slice(12), ...ascii("</head><body>"), ...nonced, 0xc3, 0x28, ...ascii("</body></html>")]);
  });

  it("gives a UTF-8 document the same bytes as its text with the policy", () => {
    const html = `<!DOCTYPE html><html><head><title>Ünïcödé 成绩</title></head><body><img src="${PICTURE}"></body></html>`;
    expect([...withReportPolicyBytes(new TextEncoder().encode(html), nonce)]).toEqual(ascii(withReportPolicy(html, nonce)));
  });
});
