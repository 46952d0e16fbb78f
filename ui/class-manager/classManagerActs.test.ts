import { describe, expect, it } from "vitest";

import { initialSessionWork, type AssessmentWork } from "../foundation/assessment/sessionWork";
import type { ClassList, GradingProgress } from "../foundation/model/class-list/classListTypes";
import type { SavedGrade } from "../foundation/model/grading-record/gradingRecordTypes";
import { threeStudentList } from "../foundation/testing/classFixtures";
import { record } from "../foundation/testing/testRubric";
import { chooseClassProgram, progressInStep } from "./classManagerActs";

const NOW = new Date("2031-05-06T07:08:09.000Z");
const PENDING: GradingProgress = { status: "pending", gradeType: null, lastModified: null };
const saved = (type: "draft" | "final"): SavedGrade => ({ ...record(), type, savedAt: "2031-05-01T00:00:00.000Z" });
const withClass = (classList: ClassList | null, extra: Partial<AssessmentWork> = {}): AssessmentWork => ({ ...initialSessionWork(), classList, ...extra });

describe("the class's program type", () => {
  const CLASS = { ...threeStudentList([PENDING, PENDING, PENDING]), courseMetadata: { courseCode: "ART101", programType: "Diploma" } };

  it.each<[string, string, string]>([
    ["a type is stored as the class list names it", "degree", "Degree"],
    ["no type counts as Degree", "", "Degree"],
    ["another known type", "Graduate Certificate", "Graduate Certificate"],
  ])("%s", (_case, choice, programType) => {
    const before = withClass(CLASS);
    const after = chooseClassProgram(before, choice);
    expect(after.answer).toBe(programType);
    expect(after.work).toEqual({ ...before, classList: { ...CLASS, courseMetadata: { ...CLASS.courseMetadata, programType } } });
    expect(after.work.gradeBook).toBe(before.gradeBook);
  });

  it.each<[string, AssessmentWork]>([
    ["the type the class already has", withClass(CLASS)],
    ["no class list", withClass(null)],
  ])("%s is no change", (_case, before) => {
    expect(chooseClassProgram(before, "Diploma").work).toBe(before);
  });
});

describe("the progress before an export", () => {
  it("follows the saved grades: a draft and a final grade the progress had not counted", () => {
    const before = withClass(threeStudentList([PENDING, PENDING, PENDING]), { drafts: { A: saved("draft") }, finalGrades: { B: saved("final") } });
    const after = progressInStep(before, NOW);
    expect(after.answer?.gradingProgress).toEqual([
      { status: "completed_draft", gradeType: "draft", lastModified: NOW.toISOString() },
      { status: "completed_final", gradeType: "final", lastModified: NOW.toISOString() },
      PENDING,
    ]);
    expect(after.work.classList).toBe(after.answer);
  });

  it.each<[string, AssessmentWork]>([
    ["progress already in step", withClass(threeStudentList([{ status: "completed_draft", gradeType: "draft", lastModified: "x" }, PENDING, PENDING]), { drafts: { A: saved("draft") } })],
    ["no class list", withClass(null)],
  ])("%s is no change", (_case, before) => {
    const after = progressInStep(before, NOW);
    expect(after.work).toBe(before);
    expect(after.answer).toBe(before.classList);
  });
});
