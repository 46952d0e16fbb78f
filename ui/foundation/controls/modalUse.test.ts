/// <reference types="node" />
// Every modal of the interface goes through the dialog frame (or, for the
// in-page text prompt, its modal layer): a dialog that marks itself modal on
// its own would leave the page behind it usable and the focus free to leave.
import { readdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";

import { describe, expect, it } from "vitest";

const UI = resolve(import.meta.dirname, "../..");
const FRAME = ["foundation/controls/DialogFrame.tsx", "foundation/controls/modalLayer.ts"];
const SKIPPED = /(^|\/)(node_modules|dist|public)(\/|$)/;

function interfaceSources(): string[] {
  return readdirSync(UI, { recursive: true, encoding: "utf8" })
    .filter((name) => !SKIPPED.test(name) && /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) && !name.endsWith(".d.ts"))
    .map((name) => name.split("\\").join("/"));
}

describe("the modal dialogs", () => {
  const sources = interfaceSources();

  it("sees the interface's sources", () => {
    expect(sources).toEqual(expect.arrayContaining([...FRAME, "grading/tool/GradingToolPage.tsx", "policy-manager/PolicyDialog.tsx"]));
  });

  it("are made modal only by the dialog frame", () => {
    const selfMade = sources.filter((file) => !FRAME.includes(file) && /aria-?modal|ariaModal/i.test(readFileSync(join(UI, file), "utf8")));
    expect(selfMade).toEqual([]);
  });
});
