import { describe, expect, test } from "vitest";

import type { Gradebook } from "../gradebook/gradebookTypes";
import { readGradebook } from "../gradebook/readGradebook";
import { chooseColumn, columnByTitle, finalGradeTitle, followGradebook, gradingColumn, initialColumn, NO_SYNC, normalForm, syncFinalGrade } from "./gradeBookSync";

const NOW = new Date("2026-05-01T10:00:00Z");

function book(names: string[], selected: string | null = null): Gradebook {
  return {
    projects: names.map((name, index) => ({ id: `p${index + 1}`, name, weight: 10, maxPoints: 20 })),
    students: [{ id: "s1", name: "Ana" }, { id: "s2", name: "Ben" }],
    grades: { s1: { p1: { rawScore: 3, percentage: 15 } }, s2: {} },
    metadata: { selectedProjectId: selected },
  };
}

const total = (rawScore: number, finalScore: number, finalPercentage: number, totalMaxPoints = 20) => ({ rawScore, finalScore, finalPercentage, totalMaxPoints });

describe("the column", () => {
  test("normal form keeps letters and digits, lower-cased", () => {
    expect(normalForm(" Assignment #1 – Draft ")).toBe("assignment1draft");
    expect(normalForm(null)).toBe("");
  });

  test.each([
    ["exact name wins over an earlier containing one", ["Assignment 12", "Assignment 1"], "Assignment 1", "p2"],
    ["containment when exactly one item matches", ["Quiz", "Assignment 12"], "Assignment 1", "p2"],
    ["a name held in the title", ["Essay"], "Essay 1 (final)", "p1"],
    ["two containing items: none", ["Assignment 12", "Assignment 13"], "Assignment 1", null],
    ["an empty normal form never matches", ["!!!", "Essay"], "???", null],
    ["an item with an empty normal form is never taken", ["***"], "Essay", null],
  ])("%s", (_name, names, title, id) => {
    expect(columnByTitle(book(names), title)?.id ?? null).toBe(id);
  });

  const info = (title: string, name?: string) => ({ assignmentInfo: { title, ...(name === undefined ? {} : { name }) } });
  test.each<[string, Parameters<typeof finalGradeTitle>, string]>([
    ["the session's title first", [{ assignment: { title: " Lab 2 ", name: "Lab" } }, info("Essay"), { assignment: { title: "Own" } }], "Lab 2"],
    ["the session's name next", [{ assignment: { title: "", name: "Lab" } }, info("Essay"), { assignment: { title: "Own" } }], "Lab"],
    ["then the rubric's title", [{ assignment: {} }, info("Essay"), { assignment: { title: "Own" } }], "Essay"],
    ["then the record's title and name", [null, info(" "), { assignment: { title: "", name: "Own name" } }], "Own name"],
    ["the rubric's name last", [null, info("", "Rubric name"), { assignment: {} }], "Rubric name"],
    ["a rubric without assignment details", [null, { criteria: [] } as never, { assignment: { name: "Own" } }], "Own"],
    ["nothing", [null, null, { assignment: {} }], ""],
  ])("the assignment title: %s", (_name, sources, title) => {
    expect(finalGradeTitle(...sources)).toBe(title);
  });

  test("the initial column is the grade book's, else the stored one, when it exists", () => {
    expect(initialColumn(book(["A", "B"], "p2"), "p1")).toBe("p2");
    expect(initialColumn(book(["A", "B"], "gone"), "p1")).toBe("p1");
    expect(initialColumn(book(["A"]), "gone")).toBeNull();
    expect(initialColumn(null, "p1")).toBeNull();
    expect(initialColumn(book(["A"], NO_SYNC), "p1")).toBe(NO_SYNC);
  });

  test("a deleted column is dropped from the setting and the grade book", () => {
    expect(followGradebook(book(["A"], "gone"), "gone", "gone")).toEqual({
      choice: null,
      setting: null,
      book: { ...book(["A"], "gone"), metadata: { selectedProjectId: null } },
    });
    expect(followGradebook(book(["A"]), null, "gone")).toEqual({ choice: null, setting: null });
  });

  test("a live column is written into the setting and the grade book", () => {
    const follow = followGradebook(book(["A", "B"]), "p2", null);
    expect(follow.choice).toBe("p2");
    expect(follow.setting).toBe("p2");
    expect(follow.book?.metadata?.selectedProjectId).toBe("p2");
    expect(followGradebook(book(["A", "B"], "p2"), "p2", "p2").book).toBeUndefined();
    expect(followGradebook(book(["A"]), NO_SYNC, "p1")).toEqual({ choice: NO_SYNC });
    expect(followGradebook(book(["A"], NO_SYNC), null, "p1")).toEqual({ choice: NO_SYNC });
    expect(followGradebook(null, "p1", null)).toEqual({ choice: "p1" });
  });

  test("choosing in the selector", () => {
    expect(chooseColumn(book(["A"]), "p1")).toMatchObject({ choice: "p1", setting: "p1", book: { metadata: { selectedProjectId: "p1" } } });
    // N/A is kept by the grade book itself, so a restart or a document opened keeps it.
    expect(chooseColumn(book(["A"], "p1"), NO_SYNC)).toMatchObject({ choice: NO_SYNC, setting: null, book: { metadata: { selectedProjectId: NO_SYNC } } });
    expect(chooseColumn(null, NO_SYNC)).toEqual({ choice: NO_SYNC, setting: null });
  });
});

describe("the column the session grades into is the one the sync writes into", () => {
  const rubric = { assignmentInfo: { title: "Lab" } };
  test.each<[string, string | null, string | null, string]>([
    ["nothing chosen: the column named like the assignment", null, null, "p2"],
    ["nothing chosen, the setting naming a deleted column: the one named like the assignment", null, "gone", "p2"],
    ["the setting's column while the grade book marks none", null, "p1", "p1"],
    ["the grade book's mark over the setting", "p1", "p2", "p1"],
    ["a marked column that was deleted: the setting's", "gone", "p1", "p1"],
    ["N/A marked: none, though a column is named like the assignment", NO_SYNC, "p2", NO_SYNC],
  ])("%s", (_name, marked, stored, shown) => {
    const given = book(["Essay", "Lab"], marked);
    const column = gradingColumn({ gradeBook: given, sharedCourseDetails: null, sharedRubric: rubric, gradingData: { assignment: {} } }, stored);
    expect(column.item?.id ?? NO_SYNC).toBe(shown);
    const result = syncFinalGrade({ book: given, studentId: "s2", totalScore: total(18, 18, 90), choice: column.choice, title: column.title, programType: "Degree", now: NOW });
    expect(result.book === null ? NO_SYNC : result.itemId).toBe(shown);
  });

  test("the session's assignment names the column before the rubric and the record", () => {
    const given = book(["Essay", "Lab"]);
    const source = { gradeBook: given, sharedCourseDetails: { assignment: { title: "Essay" } }, sharedRubric: rubric, gradingData: { assignment: { title: "Lab" } } };
    expect(gradingColumn(source, null)).toEqual({ choice: null, title: "Essay", item: given.projects[0] });
    expect(gradingColumn({ ...source, sharedCourseDetails: null }, null).item?.id).toBe("p2");
    expect(gradingColumn({ ...source, sharedCourseDetails: null, sharedRubric: null }, null).item?.id).toBe("p2");
    expect(gradingColumn({ ...source, gradeBook: null }, "p1")).toEqual({ choice: null, title: "Essay", item: null });
  });
});

describe("the sync of a final grade", () => {
  const sync = (given: Gradebook | null, overrides: Partial<Parameters<typeof syncFinalGrade>[0]> = {}) =>
    syncFinalGrade({ book: given, studentId: "s2", totalScore: total(18, 18, 90), choice: null, title: "Essay", programType: "Degree", now: NOW, ...overrides });

  test("18 of 20 writes 18, 18 and 90 % into the matched column and stamps the book", () => {
    const result = sync(book(["Essay", "Lab"]));
    if (result.book === null) throw new Error(result.reason);
    expect(result.itemId).toBe("p1");
    expect(result.book.grades.s2).toEqual({
      p1: { rawScore: 18, adjustedScore: 18, percentage: 90, letterGrade: "A+", penaltyCounted: true, lastModified: NOW.toISOString() },
    });
    expect(result.book.grades.s1).toEqual(book([]).grades.s1);
    expect(result.book.metadata?.lastModified).toBe(NOW.toISOString());
  });

  test("17.5 of 20 takes the Grade Book import's percentage, never one over the rubric's 100-point total", () => {
    const result = sync(book(["Essay"]), { totalScore: total(17.5, 18, 88) });
    if (result.book === null) throw new Error(result.reason);
    expect(result.book.grades.s2).toMatchObject({ p1: { rawScore: 17.5, adjustedScore: 18, percentage: 90 } });
  });

  test("a late penalty lands as the adjusted score", () => {
    const result = sync(book(["Essay"]), { totalScore: total(17.5, 14, 88) });
    if (result.book === null) throw new Error(result.reason);
    expect(result.book.grades.s2).toMatchObject({ p1: { rawScore: 17.5, adjustedScore: 14, percentage: 70, letterGrade: "B" } });
  });

  test.each([
    ["the chosen column wins over the title", "p2", "p2"],
    ["a chosen column that was deleted gives way to the title", "gone", "p1"],
    ["a chosen column takes the grade without any assignment title", "p2", "p2", ""],
  ])("%s", (_name, choice, itemId, title = "Essay") => {
    const result = sync(book(["Essay", "Lab"]), { choice, title });
    expect(result.book === null ? null : result.itemId).toBe(itemId);
  });

  test("a grade book named by projectId with numeric student ids, as read where it came in, takes the grade", () => {
    const handMade = { projects: [{ projectId: "essay-1", name: "Essay", maxPoints: 20, weight: 100 }], students: [{ id: 1001, name: "Ana" }, { id: 1002, name: "Ben" }], grades: {} };
    const result = sync(readGradebook(handMade), { studentId: "1002" });
    if (result.book === null) throw new Error(result.reason);
    expect(result.itemId).toBe("essay-1");
    expect(result.book.grades["1002"]).toMatchObject({ "essay-1": { rawScore: 18, percentage: 90 } });
  });

  test.each([
    ["a student not in the grade book", book(["Essay"]), { studentId: "nobody" }],
    ["no sync chosen", book(["Essay"]), { choice: NO_SYNC }],
    ["no matching column", book(["Lab"]), {}],
    ["an empty title and no column chosen", book(["Essay"]), { title: "" }],
    ["no grade book", null, {}],
    ["a grade book without items", book([]), {}],
  ])("%s leaves the grade book unchanged", (_name, given, overrides) => {
    expect(sync(given, overrides).book).toBeNull();
  });
});
