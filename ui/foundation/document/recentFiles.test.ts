import { describe, expect, it } from "vitest";

import {
  clearedRecentFiles,
  movedPath,
  normalizeRecentFiles,
  readCurrentDocument,
  shownRecentFiles,
  withoutRecentFile,
  withRecentFile,
} from "./recentFiles";

const P = "C:\\Courses\\MUS 1402";
const inside = (name: string) => `${P}\\Assignments\\A1 Essay\\Sessions\\${name}.scoreharbour`;

describe("recent files", () => {
  it("keep at most 8, newest first; a path differing only in case moves to the front once", () => {
    const list = Array.from({ length: 8 }, (_, index) => `/home/ada/s${index}.scoreharbour`);
    expect(withRecentFile(list, "/home/ada/new.scoreharbour")).toEqual(["/home/ada/new.scoreharbour", ...list.slice(0, 7)]);
    expect(withRecentFile(list, "/HOME/ADA/S5.scoreharbour")).toEqual(["/HOME/ADA/S5.scoreharbour", ...list.filter((path) => !path.endsWith("s5.scoreharbour"))]);
  });

  it.each<[unknown, string[]]>([
    [["\\\\?\\C:\\a.scoreharbour", "", 3, "C:\\A.scoreharbour", "/b.json"], ["C:\\a.scoreharbour", "/b.json"]],
    ["not a list", []],
    [null, []],
  ])("read from the settings: %j", (value, list) => {
    expect(normalizeRecentFiles(value)).toEqual(list);
  });

  it("with a project show and clear only the files inside it", () => {
    const list = [inside("v2"), "D:\\Elsewhere\\x.scoreharbour", `${P.toLowerCase()}\\y.json`];
    expect(shownRecentFiles(list, P)).toEqual([inside("v2"), `${P.toLowerCase()}\\y.json`]);
    expect(shownRecentFiles(list, null)).toEqual(list);
    expect(clearedRecentFiles(list, P)).toEqual(["D:\\Elsewhere\\x.scoreharbour"]);
    expect(clearedRecentFiles(list, null)).toEqual([]);
  });

  it("removes a path only as written", () => {
    expect(withoutRecentFile(["/a.json", "/A.json"], "/a.json")).toEqual(["/A.json"]);
  });
});

describe("movedPath", () => {
  it.each([
    ["a file inside", inside("v2"), `${P}\\Assignments\\A1 Essay`, `${P}\\Assignments\\A1 Essay final`, `${P}\\Assignments\\A1 Essay final\\Sessions\\v2.scoreharbour`],
    ["another case and separators", "/c/MUS/Assignments/a1/s.json", "/c/mus/assignments/A1/", "/c/mus/Assignments/A1 Essay", "/c/mus/Assignments/A1 Essay/s.json"],
    ["a neighbour with a longer name", "/c/mus/A1 Essay 2/s.json", "/c/mus/A1 Essay", "/c/mus/B", "/c/mus/A1 Essay 2/s.json"],
    ["a file outside", "/d/s.json", "/c/mus", "/c/new", "/d/s.json"],
  ])("%s", (_case, path, from, to, moved) => {
    expect(movedPath(path, from, to)).toBe(moved);
  });
});

describe("readCurrentDocument", () => {
  it.each<[unknown, object]>([
    [{ path: "\\\\?\\C:\\a.scoreharbour", baseline: "3-abc" }, { path: "C:\\a.scoreharbour", baseline: "3-abc" }],
    [{ path: "", baseline: 7 }, { path: null, baseline: null }],
    [[], { path: null, baseline: null }],
  ])("%j", (value, document) => {
    expect(readCurrentDocument(value)).toEqual(document);
  });
});
