import { describe, expect, it } from "vitest";

import type { Rubric } from "../model/rubric";
import {
  chooseMirrorPath,
  cleanLibraryItems,
  fileKey,
  findLibraryRubricByTitle,
  itemsOfProject,
  mirrorBaseName,
  newLibraryId,
} from "./libraryItems";
import type { LibraryRubric } from "./libraryTypes";
import { asRubric, rubricSummary } from "./rubricFunctions";

function item(id: string, fields: Partial<LibraryRubric> = {}): LibraryRubric {
  return { id, name: id, status: "draft", createdAt: "", updatedAt: "", rubric: {} as Rubric, ...fields };
}

describe("cleanLibraryItems", () => {
  it("keeps the earliest-created item of each file, in list order", () => {
    const later = item("later", { createdAt: "2031-02-01T00:00:00.000Z", sourcePath: "c:/p/rubrics/essay.json" });
    const earlier = item("earlier", { createdAt: "2031-01-01T00:00:00.000Z", sourcePath: "C:\\P\\Rubrics\\Essay.json" });
    const loose = item("loose");
    const other = item("other", { createdAt: "2031-03-01T00:00:00.000Z", sourcePath: "C:\\P\\Rubrics\\Lab.json" });
    const { items, changed } = cleanLibraryItems([later, loose, earlier, other]);
    expect(items.map((entry) => entry.id)).toEqual(["loose", "earlier", "other"]);
    expect(changed).toBe(true);
  });

  it.each([
    ["\\\\?\\C:\\P\\Rubrics\\A.json", "C:\\P\\Rubrics\\A.json"],
    ["\\\\?\\UNC\\server\\share\\Rubrics\\A.json", "\\\\server\\share\\Rubrics\\A.json"],
  ])("reads the long path %s as %s", (stored, read) => {
    const { items, changed } = cleanLibraryItems([item("a", { sourcePath: stored, project: "\\\\?\\C:\\P" })]);
    expect(items[0]?.sourcePath).toBe(read);
    expect(items[0]?.project).toBe("C:\\P");
    expect(changed).toBe(true);
  });

  it("reports no change for a clean list", () => {
    const list = [item("a", { sourcePath: "C:\\P\\Rubrics\\A.json" }), item("b"), item("c")];
    expect(cleanLibraryItems(list).changed).toBe(false);
  });
});

describe("mirror file names", () => {
  it.each([
    ["Essay", "Essay"],
    ["A/B: Test?", "A B Test"],
    ["Untitled rubric", "Untitled rubric"],
    ['<>:"|?*', "Rubric"],
    ["Report...  ", "Report"],
    ["  Tabs\tand\nlines  ", "Tabs and lines"],
    [".NET basics", "NET basics"],
    ["~ draft", "draft"],
    ["...", "Rubric"],
  ])("%j is written as %j", (name, base) => {
    expect(mirrorBaseName(name)).toBe(base);
  });

  it("takes the first free name, whatever the letter case of the taken ones", () => {
    const folder = "C:\\P\\Rubrics";
    expect(chooseMirrorPath(folder, "Essay", new Set())).toBe("C:\\P\\Rubrics\\Essay.json");
    const taken = new Set(["c:\\p\\rubrics\\essay.json", "c:\\p\\rubrics\\essay (2).json"]);
    expect(chooseMirrorPath(folder, "Essay", taken)).toBe("C:\\P\\Rubrics\\Essay (3).json");
    expect(chooseMirrorPath("/home/ann/P/Rubrics", "Lab", new Set())).toBe("/home/ann/P/Rubrics/Lab.json");
  });
});

describe("findLibraryRubricByTitle", () => {
  const items = [item("a2", { name: "A2 Essay" }), item("plain", { name: "Essay" }), item("lab", { name: "B1: Lab report" })];

  it.each([
    ["A1 Essay", "plain"],
    ["A2: essay", "a2"],
    ["essay", "a2"],
    ["Lab Report", "lab"],
    ["B2 Lab report", null],
    ["Poster", null],
    ["", null],
    ["A4", null],
  ])("%j finds %j", (name, id) => {
    expect(findLibraryRubricByTitle(items, name)?.id ?? null).toBe(id);
  });
});

describe("small rules", () => {
  it("makes ids of the time and five random characters", () => {
    expect(newLibraryId(Date.UTC(2031, 0, 1), () => 0.5)).toBe(`rubric-${Date.UTC(2031, 0, 1).toString(36)}-iiiii`);
    expect(newLibraryId(0)).toMatch(/^rubric-0-[0-9a-z]{5}$/);
  });

  it("keys a file by its lower-case name", () => {
    expect(fileKey("C:\\P\\Rubrics\\Essay.JSON")).toBe("essay.json");
    expect(fileKey("/p/Rubrics/Lab.json")).toBe("lab.json");
    expect(fileKey(undefined)).toBe("");
  });

  it("gives a project its own items and no project the loose ones", () => {
    const list = [item("p", { project: "C:\\P" }), item("q", { project: "C:\\Q" }), item("none")];
    expect(itemsOfProject(list, "c:/p/").map((entry) => entry.id)).toEqual(["p"]);
    expect(itemsOfProject(list, null).map((entry) => entry.id)).toEqual(["none"]);
  });
});

describe("rubricSummary and asRubric", () => {
  it("counts criteria, groups, levels and points", () => {
    const rubric = {
      assignmentInfo: { title: "T", description: "About", totalPoints: 100 },
      rubricLevels: [{}, {}, {}],
      groups: [{}],
      criteria: [{ maxPoints: 10.005 }, { maxPoints: "20.1" }, { maxPoints: "lots" }, { maxPoints: null }],
    } as unknown as Rubric;
    expect(rubricSummary(rubric)).toEqual({ criteria: 4, groups: 1, levels: 3, points: 30.11, description: "About" });
    expect(rubricSummary(null)).toEqual({ criteria: 0, groups: 0, levels: 0, points: 0, description: "" });
  });

  it.each([
    ["a rubric", { criteria: [] }, { criteria: [] }],
    ["a wrapped rubric", { rubric: { criteria: [1] }, note: "x" }, { criteria: [1] }],
    ["its own criteria first", { rubric: { criteria: [1] }, criteria: [2] }, { rubric: { criteria: [1] }, criteria: [2] }],
    ["criteria that are no list", { criteria: {} }, null],
    ["a wrapped non-rubric", { rubric: { title: "x" } }, null],
    ["a list", [], null],
    ["text", "rubric", null],
  ])("%s", (_, parsed, rubric) => {
    expect(asRubric(parsed)).toEqual(rubric);
  });
});
