import { describe, expect, it } from "vitest";

import type { Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import type { SavedGrade } from "../foundation/model/grading-record/gradingRecordTypes";
import { DEFAULT_LATE_POLICY, normalizeLatePolicy } from "../foundation/policies/latePolicy";
import { criterion, record, rubric } from "../foundation/testing/testRubric";
import { finalizeDraft, type FinalizeInput } from "./classFinalize";

const now = new Date("2026-03-10T12:00:00Z");

function draft(points: number, metadata: Record<string, unknown> = {}): SavedGrade {
  return {
    ...record({
      rubricGrading: { c1: { criterionId: "c1", selectedLevel: "exc", customComments: "", customPoints: points } },
      assignment: { dueDate: "2026-03-01", name: "Essay 1" },
      metadata,
    }),
    type: "draft",
    savedAt: "2026-03-05T00:00:00.000Z",
  };
}

const book = (): Gradebook => ({
  projects: [{ id: "p1", name: "Essay 1", weight: 100, maxPoints: 100 }],
  students: [{ id: "S1", name: "Ann" }],
  grades: { S1: { p1: null } },
  metadata: {},
});

function input(overrides: Partial<FinalizeInput>): FinalizeInput {
  return {
    draft: draft(80),
    rubric: rubric([criterion("c1", 100)]),
    policyFor: () => normalizeLatePolicy(DEFAULT_LATE_POLICY),
    gradeBook: book(),
    storedColumn: null,
    courseAssignmentTitle: "",
    programType: "Degree",
    studentId: "S1",
    now,
    ...overrides,
  };
}

describe("finalising a draft from the roster", () => {
  it.each([
    ["on time", draft(80), 80, 0],
    ["two days late", draft(80, { submittedAt: "2026-03-03T10:00:00" }), 48, 0.4],
    ["late, but the grader set 0 days", draft(80, { submittedAt: "2026-03-03T10:00:00", lateOverrideDays: 0 }), 80, 0],
  ])("%s: final score %d", (_name, given, finalScore, penalty) => {
    const result = finalizeDraft(input({ draft: given }));
    expect(result?.record.totalScore).toMatchObject({ rawScore: 80, finalScore, penaltyPercentage: penalty, percentage: finalScore });
    expect(result?.record.type).toBeUndefined();
    expect(result?.record.metadata.gradedDate).toBe(now.toISOString());
  });

  it("writes the grade into the grade book's column found by the assignment's title", () => {
    const result = finalizeDraft(input({}));
    const grades = result?.gradeBook?.grades as Record<string, Record<string, unknown>>;
    expect(grades.S1?.p1).not.toBeNull();
    expect(grades.S1?.p1).toMatchObject({ percentage: 80 });
  });

  it("leaves the grade book as it is without a matching column, and does nothing without a draft", () => {
    expect(finalizeDraft(input({ rubric: rubric([criterion("c1", 100)], { assignmentInfo: { title: "Quiz", description: "", totalPoints: 100 } }), draft: { ...draft(80), assignment: {} } }))?.gradeBook).toBeNull();
    expect(finalizeDraft(input({ draft: null }))).toBeNull();
  });
});
