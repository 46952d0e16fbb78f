// Finalizing a student's grade, from the Grading Tool (Finalize & Next, with
// the record shown) or from the roster (Finalize, with the student's draft):
// the score as every page and export works it out (sessionScore.ts), the
// final grade, the grade-book column the selector shows (none under N/A), the
// class's progress and, when asked, the move to the next student. One pure
// step over the session.

import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import { gradingColumn, NO_SYNC, syncFinalGrade } from "../model/grading-record/gradeBookSync";
import { finalGradeRecord, totalScoreOf, withLateOutcome } from "../model/grading-record/gradingScore";
import * as grades from "./gradeOperations";
import { nextStudentInSession } from "./gradingFlow";
import { scoreInSession } from "./sessionScore";
import { outcome, type OperationContext, type Outcome } from "./outcome";
import type { AssessmentWork } from "./sessionWork";

export interface FinalizeRequest {
  studentId: string;
  /** The record to finalize; without it, the student's draft. */
  record?: GradingData;
  /** The stored "Grade Book Project" setting, the column while the grade book names none. */
  storedColumn: string | null;
  programType: string;
  /** Move on to the next student of the batch once finalized. */
  moveOn: boolean;
}

export interface Finalized {
  /** The final grade stored, null when nothing was (no draft, the session expired). */
  final: GradingData | null;
  /** The grade item the grade was written into, null when none. */
  column: string | null;
  /** The batch moved on to the next student. */
  moved: boolean;
}

const NOTHING: Finalized = { final: null, column: null, moved: false };

/** The record a draft finalizes: the draft without its draft marks. */
function recordOfDraft(work: AssessmentWork, studentId: string): GradingData | null {
  const draft = grades.loadDraft(work, studentId);
  if (draft === null) return null;
  const record: GradingData = { ...draft };
  delete record.type;
  delete record.savedAt;
  return record;
}

export function finalizeStudent(work: AssessmentWork, request: FinalizeRequest, context: OperationContext): Outcome<Finalized> {
  const { studentId, storedColumn, programType, moveOn } = request;
  const { now } = context;
  const given = request.record ?? recordOfDraft(work, studentId);
  if (given === null) return outcome(work, NOTHING);
  const rubric = work.sharedRubric;
  const score = scoreInSession(work, given);
  const final = finalGradeRecord(withLateOutcome(given, score), score, now, rubric !== null);
  const saved = grades.saveFinalGrade(work, studentId, final, context);
  if (!saved.answer) return outcome(work, NOTHING, saved.notice);

  const { choice, title } = gradingColumn({ ...work, gradingData: given }, storedColumn);
  const sync = syncFinalGrade({ book: work.gradeBook, studentId, totalScore: { ...totalScoreOf(score) }, choice, title, programType, now });
  const notice = sync.book === null && choice !== NO_SYNC ? `Grade not written to the grade book: ${sync.reason}` : undefined;
  let next: AssessmentWork = {
    ...saved.work,
    gradeBook: sync.book ?? saved.work.gradeBook,
  };
  const column = sync.book === null ? null : sync.itemId;
  if (!moveOn) return outcome(next, { final, column, moved: false }, notice);
  const moved = nextStudentInSession(next, now);
  next = moved.work;
  return outcome(next, { final, column, moved: moved.answer }, notice ?? (moved.answer ? undefined : moved.notice));
}
