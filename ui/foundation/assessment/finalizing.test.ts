import { describe, expect, it } from "vitest";

import type { ClassList } from "../model/class-list/classListTypes";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import type { SavedGrade } from "../model/grading-record/gradingRecordTypes";
import { NO_SYNC } from "../model/grading-record/gradeBookSync";
import { criterion, record, rubric } from "../testing/testRubric";
import { finalizeStudent, type FinalizeRequest } from "./finalizing";
import { initialSessionWork, type AssessmentWork } from "./sessionWork";
import { without } from "../testing/asWritten";

const now = new Date("2026-03-10T12:00:00Z");
const active = { now, sessionActive: true };

const student = (id: string, name: string) => ({ id, name, email: "", component: "", program: "", level: "", campus: "", status: "" });
const pending = () => ({ status: "pending" as const, gradeType: null, lastModified: null });
const CLASS: ClassList = { students: [student("S1", "Ann Lee"), student("S2", "Bo Chan")], gradingProgress: [pending(), pending()] };

function draft(points: number, metadata: Record<string, unknown> = {}, assignment: Record<string, unknown> = { dueDate: "2026-03-01", name: "Essay 1" }): SavedGrade {
  return {
    ...record({ rubricGrading: { c1: { criterionId: "c1", selectedLevel: "exc", customComments: "", customPoints: points } }, assignment, metadata }),
    student: { name: "Ann Lee", id: "S1", email: "" },
    type: "draft",
    savedAt: "2026-03-05T00:00:00.000Z",
  };
}

const book = (selected: string | null = null, students = ["S1", "S2"]): Gradebook => ({
  projects: [
    { id: "p1", name: "Essay 1", weight: 50, maxPoints: 100 },
    { id: "p2", name: "Lab", weight: 50, maxPoints: 100 },
  ],
  students: students.map((id) => ({ id, name: id })),
  grades: {},
  metadata: { selectedProjectId: selected },
});

function work(overrides: Partial<AssessmentWork> = {}): AssessmentWork {
  return {
    ...initialSessionWork(),
    sharedRubric: rubric([criterion("c1", 100)]),
    classList: CLASS,
    drafts: { S1: draft(80) },
    gradeBook: book(),
    gradingSession: { active: true, classListData: CLASS, currentStudentIndex: 0, currentStudent: CLASS.students[0] ?? null, startedAt: now.toISOString() },
    currentStudent: CLASS.students[0] ?? null,
    ...overrides,
  };
}

const request = (overrides: Partial<FinalizeRequest> = {}): FinalizeRequest => ({ studentId: "S1", storedColumn: null, programType: "Degree", moveOn: false, ...overrides });
const gradeIn = (after: AssessmentWork, item: string) => (after.gradeBook?.grades.S1 as Record<string, unknown> | undefined)?.[item];

describe("finalizing a student", () => {
  it.each([
    ["on time", draft(80), 80, 0],
    ["two days late", draft(80, { submittedAt: "2026-03-03T10:00:00" }), 48, 0.4],
    ["late, but the grader set 0 days", draft(80, { submittedAt: "2026-03-03T10:00:00", lateOverrideDays: 0 }), 80, 0],
  ])("a draft %s: the final score %d under the late policy, the late outcome with it", (_name, given, finalScore, penalty) => {
    const { work: after, answer } = finalizeStudent(work({ drafts: { S1: given } }), request(), active);
    expect(answer.final?.totalScore).toMatchObject({ rawScore: 80, finalScore, penaltyPercentage: penalty, percentage: finalScore });
    expect(answer.final?.latePolicy.penaltyApplied).toBe(penalty > 0);
    expect(after.finalGrades.S1).toMatchObject({ type: "final", finalizedAt: now.toISOString(), metadata: { gradedDate: now.toISOString() } });
    expect(after.finalGrades.S1?.savedAt).toBeUndefined();
    expect(after.drafts.S1).toBeUndefined();
  });

  // A draft the Grading Tool never showed since the due date was given has none of its own.
  it.each<[string, Partial<AssessmentWork>, number]>([
    ["late against the rubric's due date", { sharedRubric: rubric([criterion("c1", 100)], { assignmentInfo: { title: "Essay 1", description: "", totalPoints: 100, dueDate: "2026-03-01" } }) }, 48],
    ["late against the due date of Assignment Details", { assignmentPromptFormData: { ...initialSessionWork().assignmentPromptFormData, dueDateCustom: "2026-03-01" } }, 48],
    ["with no due date anywhere, on time", {}, 80],
  ])("a draft without a due date of its own, %s, as the Grading Tool grades it", (_name, overrides, finalScore) => {
    const undated = draft(80, { submittedAt: "2026-03-03T10:00:00" }, { name: "Essay 1" });
    const { answer } = finalizeStudent(work({ drafts: { S1: undated }, ...overrides }), request(), active);
    expect(answer.final?.totalScore).toMatchObject({ rawScore: 80, finalScore });
  });

  it.each<[string, Gradebook | null, string | null, Partial<FinalizeRequest>, string | null]>([
    ["nothing chosen: the column named like the assignment", book(), null, {}, "p1"],
    ["the grade book's selection", book("p2"), null, {}, "p2"],
    ["the stored setting while the grade book names none", book(), "p2", {}, "p2"],
    ["N/A kept by the grade book: no column, though one is named like the assignment and one is stored", book(NO_SYNC), "p2", {}, null],
    ["a student not in the grade book", book(null, ["S2"]), null, {}, null],
    ["no grade book", null, null, {}, null],
  ])("the column: %s", (_name, gradeBook, storedColumn, overrides, column) => {
    const { work: after, answer } = finalizeStudent(work({ gradeBook }), request({ storedColumn, ...overrides }), active);
    expect(answer.column).toBe(column);
    expect(after.finalGrades.S1).toBeDefined();
    for (const item of ["p1", "p2"]) expect(gradeIn(after, item) !== undefined).toBe(item === column);
    if (column !== null) expect(gradeIn(after, column)).toMatchObject({ rawScore: 80, percentage: 80 });
  });

  it("writes into a column chosen when no assignment title exists anywhere, and into none found by name then", () => {
    const untitled = { sharedRubric: rubric([criterion("c1", 100)], { assignmentInfo: { title: "", description: "", totalPoints: 100 } }), drafts: { S1: draft(80, {}, {}) } };
    expect(finalizeStudent(work({ ...untitled, gradeBook: book("p2") }), request(), active).answer.column).toBe("p2");
    expect(finalizeStudent(work({ ...untitled, gradeBook: book() }), request(), active).answer.column).toBeNull();
  });

  it("marks the student's progress final, whatever page is open", () => {
    const { work: after } = finalizeStudent(work(), request(), active);
    expect(after.classList?.gradingProgress).toEqual([{ status: "completed_final", gradeType: "final", lastModified: now.toISOString() }, pending()]);
  });

  it("Finalize & Next finalizes the record given and moves on; at the last student it stays", () => {
    const shown = without(draft(60), "type", "savedAt");
    const first = finalizeStudent(work({ drafts: {} }), request({ record: shown, moveOn: true }), active);
    expect(first.answer).toMatchObject({ moved: true, column: "p1" });
    expect(first.work.finalGrades.S1?.totalScore).toMatchObject({ rawScore: 60 });
    expect(first.work.currentStudent?.id).toBe("S2");
    expect(first.work.gradingSession.currentStudentIndex).toBe(1);
    const last = finalizeStudent(first.work, request({ studentId: "S2", record: { ...shown, student: { name: "Bo Chan", id: "S2", email: "" } }, moveOn: true }), active);
    expect(last.answer.moved).toBe(false);
    expect(last.work.finalGrades.S2).toBeDefined();
    expect(last.work.currentStudent?.id).toBe("S2");
  });

  it.each([
    ["without a draft", work({ drafts: {} }), active],
    ["once the session expired", work(), { now, sessionActive: false }],
  ])("changes nothing %s", (_name, before, context) => {
    const { work: after, answer } = finalizeStudent(before, request({ moveOn: true }), context);
    expect(after).toBe(before);
    expect(answer).toEqual({ final: null, column: null, moved: false });
  });
});
