/// <reference types="node" />
// The test runner hands style sheets to tests as empty text, so they are read from disk.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";

import { describe, expect, it } from "vitest";

import { colourOf, contrastRatio, customProperties } from "../testing/contrast";

const UI = join(import.meta.dirname, "..", "..");
const WHITE = colourOf("#ffffff");

function sheetsUnder(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === "node_modules" ? [] : sheetsUnder(path);
    return entry.name.endsWith(".css") ? [path] : [];
  });
}

const tokens = customProperties(readFileSync(join(import.meta.dirname, "tokens.css"), "utf8"));

// Every rule of the interface's sheets that colours the hint of an empty field.
const hints = sheetsUnder(UI).flatMap((file) =>
  [...readFileSync(file, "utf8").matchAll(/([^{}]+)\{([^{}]*)\}/g)]
    .map((match) => ({ file: relative(UI, file), selector: match[1]!.trim(), body: match[2]! }))
    .filter((rule) => rule.selector.includes("placeholder") || rule.body.includes("attr(data-placeholder)"))
    .flatMap((rule) => {
      const colour = /(?:^|[;\s])color\s*:\s*([^;]+);/.exec(rule.body)?.[1]?.trim();
      return colour === undefined ? [] : [{ ...rule, colour }];
    }),
);

describe("the hints in empty fields", () => {
  it.each([
    ["a native field", "::placeholder"],
    ["a comment box", ".qz-comment-placeholder"],
    ["the rich-text editor", ".is-editor-empty"],
  ])("of %s have a colour of their own", (_kind, selector) => {
    expect(hints.filter((rule) => rule.selector.includes(selector))).not.toEqual([]);
  });

  it("are drawn at a contrast of 4.5:1 or more on white, as any other words", () => {
    const faint = hints
      .map((rule) => ({ ...rule, ratio: contrastRatio(colourOf(rule.colour, tokens), WHITE) }))
      .filter((rule) => rule.ratio < 4.5)
      .map((rule) => `${rule.file}: ${rule.selector} in ${rule.colour} (${rule.ratio.toFixed(2)}:1)`);
    expect(faint).toEqual([]);
  });
});
