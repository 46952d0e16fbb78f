import { describe, expect, it } from "vitest";

import { baseName, cleanFolderName, fileNameTaken, isInsideFolder, joinPath, samePath, stripLongPathPrefix } from "./paths";

describe("path rules", () => {
  it.each<[unknown, unknown]>([
    ["\\\\?\\C:\\Courses", "C:\\Courses"],
    ["\\\\?\\UNC\\server\\share\\x", "\\\\server\\share\\x"],
    ["\\\\?\\unc\\server\\share", "\\\\server\\share"],
    ["/home/ada", "/home/ada"],
    [42, 42],
  ])("stripLongPathPrefix(%j) is %j", (path, stripped) => {
    expect(stripLongPathPrefix(path)).toBe(stripped);
  });

  it.each<[string | null, string | null, boolean]>([
    ["\\\\?\\C:/Courses//MUS 1402", "c:\\courses\\mus 1402\\", true],
    ["/home/ada/Course", "/home/ada/course/", true],
    ["/home/ada/Course", "/home/ada/Course2", false],
    ["", "", false],
    [null, "/x", false],
  ])("samePath(%j, %j) is %s", (a, b, same) => {
    expect(samePath(a, b)).toBe(same);
  });

  it.each<[string, string, boolean]>([
    ["C:\\Projects\\Course", "C:\\Projects\\Course", false],
    ["C:\\Projects\\Course2", "C:\\Projects\\Course", false],
    ["c:/projects/course/Assignments/A1", "C:\\Projects\\Course\\", true],
    ["/home/ada/x", "", false],
  ])("isInsideFolder(%j, %j) is %s", (path, folder, inside) => {
    expect(isInsideFolder(path, folder)).toBe(inside);
  });

  it.each<[string | null, string, string]>([
    ["C:\\Courses\\MUS 1402\\\\", "Exports", "C:\\Courses\\MUS 1402\\Exports"],
    ["/home/ada/MUS 1402/", "Exports", "/home/ada/MUS 1402/Exports"],
    [null, "Exports", "Exports"],
  ])("joinPath(%j, %j) is %j", (folder, name, joined) => {
    expect(joinPath(folder, name)).toBe(joined);
  });

  it.each([
    ["C:\\Courses\\MUS 1402\\", "MUS 1402"],
    ["/home/ada/a.json", "a.json"],
    ["///", "///"],
    ["plain", "plain"],
  ])("baseName(%j) is %j", (path, name) => {
    expect(baseName(path)).toBe(name);
  });

  it.each([
    ["  Lab:  part 1?.. ", "Lab part 1"],
    ["a<b>c|d*e\u0007f", "a b c d e f"],
    ["...", ""],
  ])("cleanFolderName(%j) is %j", (text, cleaned) => {
    expect(cleanFolderName(text)).toBe(cleaned);
  });

  it("finds a taken name by its cleaned form, letter case ignored", () => {
    const entries = [{ name: "MUS 1402 Fall" }, { name: "Other" }];
    expect(fileNameTaken(entries, "mus  1402: fall")).toBe(true);
    expect(fileNameTaken(entries, "MUS 1402 Winter")).toBe(false);
    expect(fileNameTaken(entries, "mus  1402 fall.")).toBe(true);
  });
});
