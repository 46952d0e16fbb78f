import { describe, expect, it } from "vitest";

import { codeOfInfo, codeOfText, titleKey } from "./assignmentCodes";

describe("codeOfText and titleKey", () => {
  it.each([
    ["a03: Essay", "A3", "essay"],
    ["A3: Flour Sack Jump", "A3", "floursackjump"],
    ["  b 12 - Lab report", "B12", "labreport"],
    ["C7\u2014Final", "C7", "final"],
    ["D2 \u00b7 Poster", "D2", "poster"],
    ["B2", "B2", ""],
    ["Flour sack jump", "", "floursackjump"],
    ["Assignment 3", "", "assignment3"],
    ["A12b essay", "", "a12bessay"],
    ["A3\u00e9t\u00e9", "", "a3t"],
    ["", "", ""],
  ])("%j has the code %j and the key %j", (text, code, key) => {
    expect(codeOfText(text)).toBe(code);
    expect(titleKey(text)).toBe(key);
  });

  it("reads nothing from what is not a text", () => {
    expect(codeOfText(null)).toBe("");
    expect(titleKey(undefined)).toBe("");
  });
});

describe("codeOfInfo", () => {
  it.each([
    [{ letter: "b", number: 2 }, "B2"],
    [{ letter: "A", number: 0 }, ""],
    [{ letter: "", number: 4 }, ""],
    [{ letter: "C" }, ""],
    [null, ""],
  ])("%j gives %j", (info, code) => {
    expect(codeOfInfo(info)).toBe(code);
  });
});
