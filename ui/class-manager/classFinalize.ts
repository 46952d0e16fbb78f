// Finalising a draft from the roster: the total score is worked out as the
// Grading Tool does on Finalize, and the grade goes to the grade book's column
// by the same sync. Pure.

import type { GradingProgress } from "../foundation/model/class-list/classListTypes";
import type { Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import type { GradingData, SavedGrade } from "../foundation/model/grading-record/gradingRecordTypes";
import type { Rubric } from "../foundation/model/rubric";
import type { LatePolicy } from "../foundation/policies/latePolicy";
import { assignmentTitle, initialColumn, syncFinalGrade } from "../foundation/model/grading-record/gradeBookSync";
import { finalGradeRecord, gradingScore } from "../foundation/model/grading-record/gradingScore";
import { stringOf } from "../foundation/json/jsonValue";

export interface FinalizeInput {
  draft: SavedGrade | null;
  rubric: Rubric | null;
  policyFor: (courseCode: string | null) => LatePolicy;
  gradeBook: Gradebook | null;
  /** The stored "Grade Book Project" choice, when there is one. */
  storedColumn: string | null;
  courseAssignmentTitle: unknown;
  programType: string;
  studentId: string;
  now: Date;
}

export interface FinalizeResult {
  record: GradingData;
  /** The grade book with the grade in its column; null when it stays as it is. */
  gradeBook: Gradebook | null;
}


export function finalizeDraft(input: FinalizeInput): FinalizeResult | null {
  const { draft, rubric, now } = input;
  if (draft === null) return null;
  const record: GradingData = { ...draft };
  delete record.type;
  delete record.savedAt;
  const code = stringOf(record.course?.code);
  const score = gradingScore(rubric, record, input.policyFor(code === "" ? null : code));
  const final = finalGradeRecord(record, score, now, rubric !== null);
  const title = assignmentTitle(
    input.courseAssignmentTitle,
    rubric?.assignmentInfo?.title,
    record.assignment.title,
    record.assignment.name,
    rubric?.assignmentInfo?.name,
  );
  const sync = syncFinalGrade({
    book: input.gradeBook,
    studentId: input.studentId,
    totalScore: final.totalScore as Record<string, unknown>,
    choice: initialColumn(input.gradeBook, input.storedColumn),
    title,
    programType: input.programType,
    now,
  });
  return { record: final, gradeBook: sync.book };
}

export function progressAfter(progress: GradingProgress | undefined, gradeType: "final" | "draft", now: Date): GradingProgress {
  return {
    ...(progress ?? {}),
    status: gradeType === "final" ? "completed_final" : "completed_draft",
    gradeType,
    lastModified: now.toISOString(),
  };
}
