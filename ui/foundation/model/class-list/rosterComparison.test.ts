import { describe, expect, it } from "vitest";

import type { Gradebook } from "../gradebook/gradebookTypes";
import { rosterStudent as s, threeStudentList as list } from "../../testing/classFixtures";
import { compareRoster, gradeBookAfterReload, mergeRoster } from "./rosterComparison";

const now = new Date("2026-04-01T10:00:00Z");

describe("a reloaded roster", () => {
  const current = list([
    { status: "completed_final", gradeType: "final", lastModified: "t" },
    { status: "pending", gradeType: null, lastModified: null },
    { status: "pending", gradeType: null, lastModified: null },
  ]);

  it("finds new, corrected and missing students; an empty upload value corrects nothing", () => {
    const upload = [s("A", "Ann"), s("B", "Benjamin", { email: "" }), s("D", "Dee")];
    const comparison = compareRoster(current.students, upload);
    expect(comparison.added.map((x) => x.id)).toEqual(["D"]);
    expect(comparison.corrected.map((x) => x.id)).toEqual(["B"]);
    expect(comparison.missing.map((x) => x.id)).toEqual(["C"]);
    const merged = mergeRoster(current, comparison);
    expect(merged.students.map((x) => x.name)).toEqual(["Ann", "Benjamin", "Cal", "Dee"]);
    expect(merged.students[1]?.email).toBe("B@x.test");
    expect(merged.progress[0]).toBe(current.gradingProgress[0]);
    expect(merged.progress[3]).toEqual({ status: "pending", gradeType: null, lastModified: null });
  });

  it("the same roster is no change", () => {
    expect(compareRoster(current.students, current.students)).toEqual({ added: [], corrected: [], missing: [] });
  });

  it("the grade book takes corrections and new students with empty marks", () => {
    const book: Gradebook = {
      projects: [{ id: "p1", name: "Essay", maxPoints: 100, weight: 100 }],
      students: [{ id: "B", name: "Ben", email: "old@x.test", program: "" }],
      grades: { B: { p1: null } },
      metadata: {},
    };
    const comparison = compareRoster(current.students, [s("B", "Benjamin", { email: "" }), s("D", "Dee")]);
    const next = gradeBookAfterReload(book, comparison, now);
    expect(next.students).toEqual([
      { id: "B", name: "Benjamin", email: "old@x.test", program: "" },
      { id: "D", name: "Dee", email: "D@x.test", studentNumber: "", program: "" },
    ]);
    expect(next.grades.D).toEqual({ p1: null });
    expect(next.metadata?.lastModified).toBe(now.toISOString());
  });

  it("a new student listed twice in the upload joins the grade book once", () => {
    const book: Gradebook = { projects: [{ id: "p1", name: "Essay", maxPoints: 100, weight: 100 }], students: [], grades: {}, metadata: {} };
    const next = gradeBookAfterReload(book, compareRoster(current.students, [s("D", "Dee"), s("D", "Dee again")]), now);
    expect(next.students.map((entry) => (entry as { id: string }).id)).toEqual(["D"]);
  });
});
