import { describe, expect, it } from "vitest";

import { initialSessionWork, type AssessmentWork } from "../../foundation/assessment/sessionWork";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { NO_SYNC } from "../../foundation/model/grading-record/gradeBookSync";
import { readRubric, type Criterion, type Rubric } from "../../foundation/model/rubric";
import { criterion, rubric } from "../../foundation/testing/testRubric";
import { libraryWithAdded } from "./comments/commentBank";
import { changeRubricCriterion, chooseGradeColumn, followGradeColumn, loadRubric } from "./gradingToolActs";

const RUBRIC = readRubric(rubric([criterion("c1", 10), criterion("c2", 5)]));
const book = (selectedProjectId?: string | null): Gradebook => ({
  projects: [
    { id: "p1", name: "Essay 1", maxPoints: 100, weight: 50 },
    { id: "p2", name: "Lab", maxPoints: 100, weight: 50 },
  ],
  students: [{ id: "S1", name: "Ann" }],
  grades: {},
  metadata: selectedProjectId === undefined ? { courseCode: "ART101" } : { courseCode: "ART101", selectedProjectId },
});
const work = (extra: Partial<AssessmentWork> = {}): AssessmentWork => ({ ...initialSessionWork(), sharedRubric: RUBRIC, ...extra });

describe("the rubric on the Grading Tool", () => {
  it("a rubric file loaded becomes the session's rubric, read", () => {
    const file = { criteria: [criterion("c9", 20)] } as unknown as Rubric;
    expect(loadRubric(work({ sharedRubric: null }), file).sharedRubric).toEqual(readRubric(file));
  });

  it("a comment added to a criterion's bank lands in that criterion of the session's rubric alone", () => {
    const after = changeRubricCriterion(work(), "c2", (entry) => libraryWithAdded(entry, "strengths", "Clear thesis"));
    expect(after.sharedRubric?.criteria[1]?.feedbackLibrary).toEqual({ strengths: ["Clear thesis"], improvements: [], general: [] });
    expect(after.sharedRubric?.criteria[0]).toBe(RUBRIC.criteria[0]);
  });

  it.each<[string, AssessmentWork, string, (entry: Criterion) => Criterion]>([
    ["a change that keeps the criterion", work(), "c1", (entry) => entry],
    ["a criterion the rubric no longer has", work(), "gone", (entry) => ({ ...entry, name: "Changed" })],
    ["no rubric", work({ sharedRubric: null }), "c1", (entry) => ({ ...entry, name: "Changed" })],
  ])("%s is no change", (_case, before, id, change) => {
    expect(changeRubricCriterion(before, id, change)).toBe(before);
  });
});

describe("the grade-book column", () => {
  it.each<[string, Gradebook, string, string | null, string]>([
    ["a column chosen is marked in the grade book and stored", book(), "p2", "p2", "p2"],
    ["N/A is marked in the grade book and removes the setting", book("p1"), NO_SYNC, null, NO_SYNC],
    ["another column takes the mark", book("p1"), "p2", "p2", "p2"],
  ])("%s", (_case, before, option, setting, marked) => {
    const after = chooseGradeColumn(work({ gradeBook: before }), option);
    expect(after.answer).toBe(setting);
    expect(after.work.gradeBook).toEqual({ ...before, metadata: { ...before.metadata, selectedProjectId: marked } });
  });

  it.each<[string, Gradebook | null, string]>([
    ["the column the grade book already marks", book("p1"), "p1"],
    ["a column without a grade book", null, "p1"],
  ])("%s writes only the setting", (_case, gradeBook, option) => {
    const before = work({ gradeBook });
    const after = chooseGradeColumn(before, option);
    expect(after).toEqual({ work: before, answer: "p1" });
    expect(after.work).toBe(before);
  });

  it.each<[string, Gradebook | null, string | null, Gradebook | null, string | null | undefined]>([
    ["a marked column the book no longer has is dropped, setting too", book("p9"), "p9", book(null), null],
    ["a stored column the book no longer has removes the setting, the book untouched", book(), "p9", book(), null],
    ["a live marked column is stored, the book untouched", book("p2"), null, book("p2"), "p2"],
    ["a stored column is not filled into the book", book(), "p1", book(), "p1"],
    ["N/A kept by the book stays", book(NO_SYNC), "p1", book(NO_SYNC), undefined],
    ["no grade book leaves the setting", null, "p1", null, undefined],
  ])("after the grade book changed: %s", (_case, gradeBook, stored, after, setting) => {
    const before = work({ gradeBook });
    const followed = followGradeColumn(before, stored);
    expect(followed.work.gradeBook).toEqual(after);
    expect(followed.answer).toBe(setting);
    // Only a dropped column changes the session.
    expect(followed.work === before).toBe(gradeBook?.metadata.selectedProjectId !== "p9");
  });
});
