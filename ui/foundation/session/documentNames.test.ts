import { describe, expect, it } from "vitest";

import { cutAtCodePoint, documentNameFromPath, nextVersionNumber, sanitizeFileName, versionedName } from "./documentNames";

describe("documentNameFromPath", () => {
  it.each<[string | null | undefined, string]>([
    [null, "Untitled"],
    [undefined, "Untitled"],
    ["", "Untitled"],
    ["C:\\Courses\\MUS 1402\\Sessions\\A1 - Essay - v002.SCOREHARBOUR", "A1 - Essay - v002"],
    ["/home/ada/Sessions/week 3.json", "week 3"],
    ["/home/ada/Sessions/week 3.json.bak", "week 3.json.bak"],
    ["C:\\Courses\\", "C:\\Courses\\"],
    ["notes.scoreharbour.json", "notes.scoreharbour"],
  ])("%j is named %j", (path, name) => {
    expect(documentNameFromPath(path)).toBe(name);
  });
});

describe("sanitizeFileName", () => {
  it.each<[string | null | undefined, string]>([
    ["  Lab: part 1 / draft?  ", "Lab part 1 draft"],
    ["???", "Untitled"],
    [null, "Untitled"],
    ["a\u0001b\tc", "abc"],
    ["x".repeat(200), "x".repeat(150)],
    [`${"x".repeat(149)}\u{1f3b5}tail`, "x".repeat(149)],
  ])("%j is %j", (text, name) => {
    expect(sanitizeFileName(text)).toBe(name);
  });
});

describe("versionedName", () => {
  it.each<[string, unknown, string]>([
    ["A1 - Essay - v002", 3, "A1 - Essay - v003"],
    ["Essay", 3, "Essay - v003"],
    ["Lev2", 3, "Lev2 - v003"],
    ["v7", 8, "v008"],
    ["Essay_V2", 10, "Essay_V010"],
    ["", 1, "Untitled - v001"],
    ["  Lab  ", "12", "Lab - v012"],
  ])("%j at version %j is %j", (name, number, result) => {
    expect(versionedName(name, number)).toBe(result);
  });

  it("cuts the part before the version so the whole stays within 120, never inside a character", () => {
    const long = versionedName("n".repeat(200), 4);
    expect(long).toBe(`${"n".repeat(113)} - v004`);
    expect(long).toHaveLength(120);
    const withPair = versionedName(`${"n".repeat(112)}\u{1f3b5}more`, 4);
    expect(withPair).toBe(`${"n".repeat(112)} - v004`);
    expect(versionedName(`${"n".repeat(110)} - v003`, 4)).toBe(`${"n".repeat(110)} - v004`);
  });

  it.each([
    ["\u{1f3b5}x", 1, ""],
    ["\u{1f3b5}x", 2, "\u{1f3b5}"],
    ["abc", 5, "abc"],
  ])("cutAtCodePoint(%j, %j) is %j", (text, limit, cut) => {
    expect(cutAtCodePoint(text, limit)).toBe(cut);
  });
});

describe("nextVersionNumber", () => {
  it.each<[string, unknown, number]>([
    ["A1 - Essay - v007", "002", 8],
    ["A1 - Essay", "001", 2],
    ["Essay", "009", 10],
    ["Essay", "none", 2],
    ["Essay v3", 5, 6],
  ])("%j at %j saves version %j next", (name, version, next) => {
    expect(nextVersionNumber(name, version)).toBe(next);
  });
});
