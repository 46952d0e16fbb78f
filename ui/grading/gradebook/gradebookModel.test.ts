import { describe, expect, it } from "vitest";

import { effectiveScore, hasRawScore, isPenalised } from "../../foundation/model/gradebook/gradeCells";
import type { GradeEntry, GradeItem, Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { rescaledPercent } from "../../foundation/model/gradebook/savedGradeEntry";
import * as model from "./gradebookModel";
import { asWritten } from "../../foundation/testing/asWritten";

const item = (fields: Partial<GradeItem> = {}): GradeItem => ({ id: "a", name: "A", maxPoints: 100, weight: 100, ...fields });

describe("cell tests", () => {
  it.each<[string, GradeEntry | null | undefined, boolean, number | null, boolean]>([
    ["no entry", null, false, null, false],
    ["missing raw score", { percentage: 50 }, false, null, false],
    ["empty text", { rawScore: "" }, false, null, false],
    ["raw null", { rawScore: null }, false, null, false],
    ["a mark of 0", { rawScore: 0 }, true, 0, false],
    ["raw as text", { rawScore: "12.5" }, true, 12.5, false],
    ["late penalty", { rawScore: 40, adjustedScore: 32 }, true, 32, true],
    ["adjusted not a number", { rawScore: 40, adjustedScore: Number.NaN }, true, 40, false],
    ["adjusted above raw", { rawScore: 40, adjustedScore: 44 }, true, 44, false],
  ])("%s", (_name, entry, has, effective, penalised) => {
    expect(hasRawScore(entry)).toBe(has);
    expect(effectiveScore(entry)).toBe(effective);
    expect(isPenalised(entry)).toBe(penalised);
  });
});

describe("itemPercent", () => {
  it.each<[string, Partial<GradeItem>, unknown, number]>([
    ["23 of 40 rounds half up, not down to 57", { maxPoints: 40 }, 23, 58],
    ["a half rounds upward", { maxPoints: 200 }, 89, 45],
    ["maximum 0 gives 0", { maxPoints: 0 }, 12, 0],
    ["maximum below 0 gives 0", { maxPoints: -5 }, 12, 0],
    ["a score that is no number", { maxPoints: 10 }, "abc", 0],
    ["above the maximum may exceed 100", { maxPoints: 10 }, 12, 120],
    ["canExceed true exceeds", { maxPoints: 10, canExceed: true }, 12, 120],
    ["canExceed false caps at 100", { maxPoints: 10, canExceed: false }, 12, 100],
    ["negative scores go below 0", { maxPoints: 10 }, -2, -20],
    ["maximum as text", { maxPoints: "50" as unknown as number }, 45, 90],
  ])("%s", (_name, fields, score, expected) => {
    expect(model.itemPercent(item(fields), score)).toBe(expected);
  });
});

describe("rescaledPercent", () => {
  it.each<[string, [number, unknown, unknown, unknown], number]>([
    ["equal scores leave the percentage", [80, 40, 40, 50], 80],
    ["raw not a number", [80, null, 32, 50], 80],
    ["on the maximum", [80, 40, 32, 50], 64],
    ["on the maximum, rounding half up", [0, 40, 23, 40], 58],
    ["without a maximum, in proportion", [80, 40, 32, undefined], 64],
    ["without a maximum and raw 0", [80, 0, -1, undefined], 80],
    ["percent not a number and no maximum", [Number.NaN, 40, 32, undefined], Number.NaN],
  ])("%s", (_name, [percent, raw, adjusted, max], expected) => {
    expect(rescaledPercent(percent, raw, adjusted, max)).toBe(expected);
  });
});

describe("letters", () => {
  it.each<[string, Partial<GradeItem>, number, string, string]>([
    ["course default under a degree program", {}, 57, "Degree", "F"],
    ["course default under a diploma program", {}, 57, "Diploma", "D"],
    ["degree scale whatever the course", { scheme: "degree" }, 57, "Diploma", "F"],
    ["diploma scale whatever the course", { scheme: "diploma" }, 57, "Degree", "D"],
    ["percentage only has no letter", { scheme: "percentage" }, 95, "Degree", ""],
    ["89.5 rounds into A+", {}, 89.5, "Degree", "A+"],
  ])("%s", (_name, fields, percent, programType, letter) => {
    expect(model.letterForItem(item(fields), percent, programType)).toBe(letter);
  });

  it("shows the letter of the stored percentage, else the stored letter", () => {
    expect(model.shownLetter(item(), { rawScore: 9, percentage: 92, letterGrade: "C" }, "Degree")).toBe("A+");
    expect(model.shownLetter(item(), { rawScore: 9, percentage: "", letterGrade: "C" }, "Degree")).toBe("C");
    expect(model.shownLetter(item(), { rawScore: 9, percentage: null }, "Degree")).toBe("");
  });

  it.each<[string, unknown, Gradebook["metadata"] | null, string]>([
    ["the class list wins", "diploma", { programType: "Degree" }, "Diploma"],
    ["else the grade book's program type", null, { programType: "certificate" }, "Certificate"],
    ["else its grading policy", "", { programType: "", gradingPolicy: "grad" }, "Graduate Certificate"],
    ["else Degree", undefined, null, "Degree"],
  ])("course program type: %s", (_name, classList, metadata, expected) => {
    expect(model.courseProgramType(classList, metadata)).toBe(expected);
  });
});

describe("the course grade", () => {
  const A = item({ id: "A", weight: 40 });
  const B = item({ id: "B", weight: 60 });
  const C = item({ id: "C", weight: 5, bonus: true });

  it.each<[string, GradeItem[], Record<string, GradeEntry | null>, number | null]>([
    ["ungraded items leave their weight out; bonus on top", [A, B, C], { A: { rawScore: 80, percentage: 80 }, B: null, C: { rawScore: 100, percentage: 100 } }, 85],
    ["all graded", [A, B], { A: { rawScore: 80, percentage: 80 }, B: { rawScore: 50, percentage: 50 } }, 62],
    ["nothing graded", [A, B], { A: null, B: null }, null],
    ["only bonus marks", [A, C], { A: null, C: { rawScore: 90, percentage: 90 } }, 5],
    ["only a bonus mark of 0", [A, C], { A: null, C: { rawScore: 0, percentage: 0 } }, null],
    ["a capped item counts 100 of a stored 120", [item({ id: "A", weight: 50, canExceed: false })], { A: { rawScore: 12, percentage: 120 } }, 100],
    ["an item that may exceed counts 120", [item({ id: "A", weight: 50 })], { A: { rawScore: 12, percentage: 120 } }, 120],
    ["the average rounds half up", [item({ id: "A", weight: 1 }), item({ id: "B", weight: 1 })], { A: { rawScore: 1, percentage: 57 }, B: { rawScore: 1, percentage: 58 } }, 58],
  ])("%s", (_name, items, row, expected) => {
    expect(model.coursePercent(items, row)).toBe(expected);
  });

  it("gives N/A when the non-bonus weights add up to 0 or nothing counts", () => {
    const zero: Gradebook = {
      projects: [item({ id: "A", weight: 0 }), item({ id: "C", weight: 10, bonus: true })],
      students: [{ id: "s1", name: "Ana" }],
      grades: { s1: { A: { rawScore: 90, percentage: 90 }, C: { rawScore: 100, percentage: 100 } } },
      metadata: {},
    };
    expect(model.courseFinalGrade(zero, "s1", "Degree")).toEqual({ percentage: 0, letter: "N/A" });
    expect(model.courseFinalGrade({ ...zero, projects: [A] }, "nobody", "Degree")).toEqual({ percentage: 0, letter: "N/A" });
  });

  it("letters the course grade by the program type, never by the items' schemes", () => {
    const book: Gradebook = {
      projects: [item({ id: "A", scheme: "percentage" })],
      students: [{ id: "s1", name: "Ana" }],
      grades: { s1: { A: { rawScore: 57, percentage: 57 } } },
      metadata: {},
    };
    expect(model.courseFinalGrade(book, "s1", "Diploma")).toEqual({ percentage: 57, letter: "D" });
    expect(model.finalGradesOf(book, "Degree").get("s1")).toEqual({ percentage: 57, letter: "F" });
  });

  it("totals the weights of the items that are not bonus items", () => {
    expect(model.totalItemWeight([A, B, C, item({ weight: "x" as unknown as number })])).toBe(100);
  });
});

describe("recounts", () => {
  const fifty = item({ id: "A", maxPoints: 50 });

  it("works the changed items out again from the effective scores", () => {
    const grades = {
      s1: { A: { rawScore: 40, adjustedScore: 32, percentage: 80, letterGrade: "A" }, B: { rawScore: 5, percentage: 5 } },
      s2: { A: null, B: null },
    };
    const next = model.recomputeItemGrades(grades, [fifty], "Degree");
    expect(next.s1?.A).toEqual({ rawScore: 40, adjustedScore: 32, percentage: 64, letterGrade: "C", penaltyCounted: true });
    expect(next.s1?.B).toBe(grades.s1.B);
    expect(next.s2).toBe(grades.s2);
  });

  it.each<[string, unknown, GradeItem[], unknown]>([
    ["a cell without a mark becomes null", { rawScore: "" }, [fifty], null],
    ["a cell that is no object becomes null", 5, [fifty], null],
    ["a penalised cell is worked out on its item", { rawScore: 40, adjustedScore: 32, percentage: 80 }, [fifty], { rawScore: 40, adjustedScore: 32, percentage: 64, letterGrade: "C", penaltyCounted: true }],
    ["an already counted cell keeps its percentage", { rawScore: 40, adjustedScore: 32, percentage: 80, penaltyCounted: true }, [fifty], { rawScore: 40, adjustedScore: 32, percentage: 80, penaltyCounted: true }],
    ["a cell without an item is rescaled and keeps its letter", { rawScore: 40, adjustedScore: 32, percentage: 80, letterGrade: "A" }, [], { rawScore: 40, adjustedScore: 32, percentage: 64, letterGrade: "A", penaltyCounted: true }],
    ["a mark without penalty is left alone", { rawScore: 40, percentage: 80 }, [fifty], { rawScore: 40, percentage: 80 }],
  ])("late-penalty recount: %s", (_name, cell, items, expected) => {
    expect(model.countLatePenalties({ s1: { A: cell } }, items, "Degree").s1?.A).toEqual(expected);
  });
});

describe("normalizeGradebook", () => {
  it("gives items ids by projectId, else by position, and keeps their other keys", () => {
    const book = model.normalizeGradebook({
      projects: [{ name: "One" }, { name: "Two", projectId: "p-two", extra: 1 }, { id: "own", name: "Three" }, "not an item"],
      students: [],
      grades: {},
    });
    expect(book.projects.map((entry) => entry.id)).toEqual(["project_1", "p-two", "own"]);
    expect(asWritten(book.projects[1])).toMatchObject({ extra: 1 });
  });

  it("keeps exactly the four keys, a row per listed student with a cell per item, and drops other rows", () => {
    const book = model.normalizeGradebook({
      projects: [{ id: "A", name: "A", maxPoints: 50, weight: 100 }, { id: "B", name: "B", maxPoints: 10, weight: 0 }],
      students: [{ id: "s1", name: "Ana", extra: "kept" }, { id: "s2", name: "Ben" }],
      grades: { s1: { A: { rawScore: 40, adjustedScore: 32, percentage: 80 }, gone: { rawScore: 1 } }, stranger: { A: { rawScore: 1 } } },
      metadata: { courseCode: "BIO101", programType: "Degree" },
      exportedAt: "2026-01-01T00:00:00.000Z",
      version: "1.0",
      sessionExport: true,
      privacyCompliant: true,
    });
    expect(Object.keys(book)).toEqual(["projects", "students", "grades", "metadata"]);
    expect(Object.keys(book.grades)).toEqual(["s1", "s2"]);
    expect(book.grades.s1).toEqual({
      A: { rawScore: 40, adjustedScore: 32, percentage: 64, letterGrade: "C", penaltyCounted: true },
      gone: { rawScore: 1 },
      B: null,
    });
    expect(book.grades.s2).toEqual({ A: null, B: null });
    expect(asWritten(book.students[0])).toMatchObject({ extra: "kept" });
    expect(book.metadata).toEqual({ courseCode: "BIO101", programType: "Degree" });
  });

  it("reads anything that is not a grade book as an empty one", () => {
    for (const value of [null, 5, "text", [], { projects: "x", students: {}, grades: [] }]) {
      expect(model.normalizeGradebook(value)).toEqual({ projects: [], students: [], grades: {}, metadata: {} });
    }
  });

  it("keeps the objects that need no change, so a second pass changes nothing", () => {
    const once = model.normalizeGradebook({
      projects: [{ id: "A", name: "A", maxPoints: 10, weight: 100 }],
      students: [{ id: "s1", name: "Ana" }, { id: "s2", name: "Ben" }],
      grades: { s1: { A: { rawScore: 5, percentage: 50 } } },
      metadata: {},
    });
    const twice = model.normalizeGradebook(once);
    expect(twice).toEqual(once);
    expect(twice.grades.s1).toBe(once.grades.s1);
    expect(twice.grades.s2).toBe(once.grades.s2);
    expect(twice.projects[0]).toBe(once.projects[0]);
    expect(twice.students[1]).toBe(once.students[1]);
  });

  it("is what the Grade Book shows before a grade book is loaded", () => {
    expect(model.emptyGradebook()).toEqual({
      projects: [],
      students: [],
      grades: {},
      metadata: { courseName: "", courseCode: "", instructor: "", term: "", created: null, lastModified: null, programType: "degree", gradingPolicy: "degree" },
    });
    expect(model.emptyGradebook("Diploma").metadata).toMatchObject({ programType: "Diploma", gradingPolicy: "Diploma" });
  });
});

describe("work done again only where a grade book changed", () => {
  const book = (): Gradebook =>
    model.normalizeGradebook({
      projects: [item({ id: "lab", maxPoints: 40, weight: 50 }), item({ id: "essay", weight: 50 })],
      students: [{ id: "s1", name: "Ana" }, { id: "s2", name: "Ben" }],
      grades: { s1: { lab: { rawScore: 20, percentage: 50 } }, s2: { essay: { rawScore: 30, adjustedScore: 24, percentage: 30 } } },
      metadata: { programType: "Degree" },
    });

  it("keeps unchanged lists and rows, and normalises a changed row or every row once the items change", () => {
    const before = book();
    const again = model.normalizeGradebook(before, before);
    expect(again.projects).toBe(before.projects);
    expect(again.students).toBe(before.students);
    expect(again.grades.s1).toBe(before.grades.s1);

    const typed = model.normalizeGradebook({ ...before, grades: { ...before.grades, s1: { lab: { rawScore: 10, percentage: 25 } } } }, before);
    expect(typed.grades.s2).toBe(before.grades.s2);
    expect(typed.grades.s1).toEqual({ lab: { rawScore: 10, percentage: 25 }, essay: null });

    const withItem = model.normalizeGradebook({ ...before, projects: [...before.projects, item({ id: "quiz", weight: 0 })] }, before);
    expect(withItem.grades.s2).toEqual({ ...before.grades.s2, quiz: null });
    // Taken whole, as without the earlier book.
    expect(model.normalizeGradebook(typed, before)).toEqual(model.normalizeGradebook(typed));
  });

  it("works out the final grade of a changed row only, and every row again under new items or a new program type", () => {
    const finalsOf = model.createFinalGrades();
    const before = book();
    const first = finalsOf(before, "Degree", "scale");
    expect(first).toEqual(model.finalGradesOf(before, "Degree"));

    const typed = model.normalizeGradebook({ ...before, grades: { ...before.grades, s1: { lab: { rawScore: 40, percentage: 100 } } } }, before);
    const second = finalsOf(typed, "Degree", "scale");
    expect(second.get("s2")).toBe(first.get("s2"));
    expect(second).toEqual(model.finalGradesOf(typed, "Degree"));

    const reweighed = { ...typed, projects: typed.projects.map((entry) => (entry.id === "lab" ? { ...entry, weight: 0 } : entry)) };
    expect(finalsOf(reweighed, "Degree", "scale")).toEqual(model.finalGradesOf(reweighed, "Degree"));
    expect(finalsOf(typed, "Certificate", "scale")).toEqual(model.finalGradesOf(typed, "Certificate"));
  });
});
