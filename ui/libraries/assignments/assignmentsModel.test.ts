import { describe, expect, it } from "vitest";

import type { AssignmentSummary } from "../../foundation/bridge/projectTypes";
import { bulkUpdates, matchesSearch, parseShortName, rowOf, tidyBannerText, totalWeight, unmovedFolders, validateRows, type AssignmentRow } from "./assignmentsModel";

function assignment(folder: string, fields: Partial<AssignmentSummary> = {}): AssignmentSummary {
  return {
    path: `/p/Assignments/${folder}`,
    folder,
    letter: "A",
    number: 1,
    name: "Ramp",
    description: "",
    category: "",
    order: 0,
    details: null,
    rubric: null,
    sessions: [],
    exports: [],
    modified: 0,
    detailsSaved: 0,
    ...fields,
  };
}

const row = (fields: Partial<AssignmentRow>): AssignmentRow => ({ id: "x", code: "A1", name: "Ramp", category: "", dueWeek: "", dueDate: "", dueTime: "", weight: "", ...fields });

describe("short names in bulk edit", () => {
  it.each([
    ["A1", "A1"],
    ["a01", "A1"],
    ["2", "A2"],
    ["ABC 3", "ABC3"],
    ["A-2", null],
    ["A0", null],
    ["0", null],
  ])("%j", (text, key) => {
    expect(parseShortName(text)?.key ?? null).toBe(key);
  });

  it.each([
    [[row({ code: "A1" }), row({ code: "a1 " })], "Two assignments are A1."],
    [[row({ code: "A1" }), row({ code: "A01" })], "Two assignments are A1."],
    [[row({ code: "2" }), row({ code: "A2" })], "Two assignments are A2."],
    [[row({ code: "A-2" }), row({ code: "A2" })], '"A-2" is not a short name like A1 or 2.'],
    [[row({ code: "A1" }), row({ code: "B1" })], null],
  ])("checks %j", (rows, message) => {
    expect(validateRows(rows)).toBe(message);
  });

  it.each([
    [[30, 30, 40], "Total weight 100%", true],
    [[33.33, 33.33, 33.33], "Total weight 99.99%", false],
    [[33.333, 33.333, 33.333], "Total weight 100%", true],
    [["", 50], "Total weight 50%", false],
  ] as const)("totals %j", (weights, text, ok) => {
    expect(totalWeight(weights.map((weight) => row({ weight })))).toEqual({ text, ok });
  });
});

describe("what a bulk save sends", () => {
  const first = assignment("A1 - Ramp", { details: { assignmentTitle: "Ramp (saved)", dueNotSet: true, weightPercentage: "20%" } });
  const second = assignment("A2 - Optics", { number: 2, name: "Optics", order: 2 });

  it("sends only the order when rows are moved", () => {
    const rows = [rowOf(second), rowOf(first)];
    expect(bulkUpdates(rows, [first, second])).toEqual([
      { assignment: second.path, info: { letter: "A", number: 2, name: "Optics", description: "", category: "", order: 1 } },
      { assignment: first.path, info: { letter: "A", number: 1, name: "Ramp", description: "", category: "", order: 2 } },
    ]);
  });

  it("sends a changed week with dueNotSet cleared and the saved title", () => {
    const rows = [{ ...rowOf(first), dueWeek: 6 }, rowOf(second)];
    const [update] = bulkUpdates(rows, [first, { ...second, order: 2 }]);
    expect(update?.details).toEqual({ dueWeek: "6", dueNotSet: false, assignmentTitle: "Ramp (saved)" });
  });

  it("sends a new code and name, a removed category and nothing for unchanged rows", () => {
    const grouped = assignment("A1 - Ramp", { category: "Labs", order: 1 });
    const rows = [{ ...rowOf(grouped), code: "b3", name: " Slope ", category: "" }];
    expect(bulkUpdates(rows, [grouped])).toEqual([
      { assignment: grouped.path, info: { letter: "B", number: 3, name: "Slope", description: "", category: "", order: 1 }, details: { assignmentTitle: "Slope", assignmentNumber: "B3" } },
    ]);
    expect(bulkUpdates([rowOf(grouped)], [grouped])).toEqual([]);
    expect(rowOf(first).weight).toBe(20);
  });

  it("lists renamed rows whose folder did not move", () => {
    const updates = bulkUpdates([{ ...rowOf(second), name: "Lenses", code: "A2" }], [{ ...second, order: 1 }]);
    expect(unmovedFolders(updates, [second], [])).toEqual(["A2 - Optics"]);
    expect(unmovedFolders(updates, [second], [[second.path, "/p/Assignments/A2 - Lenses"]])).toEqual([]);
  });
});

describe("the list", () => {
  it("searches code, name, description and category", () => {
    const item = assignment("A1", { description: "Inclined plane", category: "Labs" });
    expect(["a1", "RAMP", "plane", "labs"].map((text) => matchesSearch(item, text))).toEqual([true, true, true, true]);
    expect(matchesSearch(item, "optics")).toBe(false);
  });

  it("words the tidy banner", () => {
    expect(tidyBannerText({ loose: 0, stray: 0, duplicateRubrics: 0, total: 3, duplicates: [{ code: "A1", keep: "A1 - Ramp", merge: ["A1"] }], renames: [["/p/Assignments/2", "/p/Assignments/A2 - Optics"]] })).toBe(
      "A1 is in 2 folders (A1, A1 - Ramp). 1 folder is named only by number (2). Tidy up merges and names them (\u201cA1 - Bouncing Ball\u201d); nothing is deleted.",
    );
    expect(tidyBannerText({ loose: 2, stray: 0, duplicateRubrics: 0, total: 2, duplicates: [], renames: [] })).toBe("");
  });
});
