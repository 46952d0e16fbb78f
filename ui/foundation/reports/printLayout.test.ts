import { describe, expect, it } from "vitest";

import { printLayoutOf } from "./printLayout";

const page = (rule: string): string => `<html><head><style>body { margin: 0; }\n@page { ${rule} }</style></head><body></body></html>`;

describe("printLayoutOf", () => {
  it.each([
    ["size: letter; margin: 0.5in 0.4in;", { paper: "letter", landscape: false, margins: [0.5, 0.4, 0.5, 0.4] }],
    ["size: landscape; margin: 0.5in;", { paper: null, landscape: true, margins: [0.5, 0.5, 0.5, 0.5] }],
    ["size: A4 portrait; margin: 15mm;", { paper: "a4", landscape: false, margins: [0.5906, 0.5906, 0.5906, 0.5906] }],
    ["margin: 0;", { paper: null, landscape: false, margins: [0, 0, 0, 0] }],
    ["size: legal landscape; margin: 1in 2cm 36pt", { paper: "legal", landscape: true, margins: [1, 0.7874, 0.5, 0.7874] }],
    ["margin: 48px 1pc 0 .25in", { paper: null, landscape: false, margins: [0.5, 0.1667, 0, 0.25] }],
  ])("reads %s", (rule, layout) => {
    expect(printLayoutOf(page(rule))).toEqual(layout);
  });

  it.each([
    ["no page rule", "<html><body><p>@page is only a word here</p></body></html>"],
    ["a page rule without a margin", page("size: letter;")],
    ["a margin in units of the text", page("margin: 2em;")],
    ["a margin wider than a page's", page("margin: 5in;")],
    ["more than four lengths", page("margin: 1in 1in 1in 1in 1in;")],
  ])("leaves the dialog's layout for %s", (_, html) => {
    expect(printLayoutOf(html)).toBeNull();
  });

  it("takes the first page rule of the document", () => {
    expect(printLayoutOf(`${page("size: letter; margin: 1in;")}<style>@page { margin: 0 }</style>`)?.margins).toEqual([1, 1, 1, 1]);
  });
});
