// The Grading Tool's acts on the session, each one change of its work: the
// draft saved, the move to the previous or next student, Finalize & Next, the
// rubric loaded on the page, a criterion's comment bank kept in the rubric,
// and the grade-book column graded into. Pure; the page stores the column
// setting each answers beside the call. The user's acts are declared for the
// act runner, with the refusals the page gives while the session has expired.

import { declareAct, whileSessionActive } from "../../foundation/assessment/actRunner";
import { finalizeStudent, type Finalized } from "../../foundation/assessment/finalizing";
import { saveDraft } from "../../foundation/assessment/gradeOperations";
import { nextStudentInSession, previousStudentInSession } from "../../foundation/assessment/gradingFlow";
import { outcome, type Outcome } from "../../foundation/assessment/outcome";
import { openRubric } from "../../foundation/assessment/rubricActs";
import type { AssessmentWork } from "../../foundation/assessment/sessionWork";
import { stringOf } from "../../foundation/json/jsonValue";
import { chooseColumn, followGradebook, initialColumn } from "../../foundation/model/grading-record/gradeBookSync";
import type { GradingData } from "../../foundation/model/grading-record/gradingRecordTypes";
import type { Criterion, Rubric } from "../../foundation/model/rubric";

export const EXPIRED_SAVE = "Session has expired. Cannot save data. Please close and reopen ScoreHarbour to start a new session.";
export const EXPIRED = "Session has expired. Please close and reopen ScoreHarbour to start a new session.";
export const COMPLETED = "Grading session completed! All students have been graded.";
export const NO_STUDENT_DRAFT = "No student selected for saving draft";
export const NO_STUDENT_FINALIZE = "No student selected for finalizing.";

/** The record shown, for the student shown ("" when none). */
export interface ShownRecord {
  studentId: string;
  record: GradingData;
}

/** "Save Draft" and "Save as Draft". */
export const saveDraftAct = declareAct<ShownRecord, boolean>({
  guard: whileSessionActive(EXPIRED_SAVE),
  refuse: (_state, { studentId }) => (studentId === "" ? NO_STUDENT_DRAFT : null),
  change: (work, { studentId, record }, context) => saveDraft(work, studentId, record, context),
  message: (_saved, { record }) => `Draft saved for ${stringOf(record.student.name) || "current student"}`,
});

export interface StudentStep {
  step: 1 | -1;
  /** The work given to the student left, kept as their draft; null when the record was only looked at. */
  draft: ShownRecord | null;
}

/** "Previous Student" and "Next Student"; answers whether the batch moved. */
export const moveStudentAct = declareAct<StudentStep, boolean>({
  guard: whileSessionActive(EXPIRED),
  change: (work, { step, draft }, context) => {
    const kept = draft === null || draft.studentId === "" ? work : saveDraft(work, draft.studentId, draft.record, context).work;
    return step > 0 ? nextStudentInSession(kept, context.now) : previousStudentInSession(kept, context.now);
  },
});

export interface FinalizeShown extends ShownRecord {
  programType: string;
  /** The stored "Grade Book Project" setting. */
  storedColumn: string | null;
}

/** "Finalize & Next": the final grade, its grade-book cell and the next student; after the last one, the Class Manager. */
export const finalizeAndNextAct = declareAct<FinalizeShown, Finalized>({
  guard: whileSessionActive(EXPIRED),
  refuse: (_state, { studentId }) => (studentId === "" ? NO_STUDENT_FINALIZE : null),
  change: (work, { studentId, record, programType, storedColumn }, context) => {
    const done = finalizeStudent(work, { studentId, record, programType, storedColumn, moveOn: true }, context);
    if (done.answer.final === null || done.answer.moved) return done;
    return { ...done, work: { ...done.work, activeTab: "class-manager" }, message: COMPLETED };
  },
});

/** A rubric file read on the page without a rubric becomes the session's rubric. */
export function loadRubric(work: AssessmentWork, rubric: Rubric): AssessmentWork {
  return openRubric(work, rubric);
}

export const loadRubricAct = declareAct<Rubric>({
  guard: whileSessionActive(EXPIRED),
  change: (work, rubric) => loadRubric(work, rubric),
});

/** The session rubric's criterion `criterionId` after `change` (its comment bank edited); the same work when nothing changed. */
export function changeRubricCriterion(work: AssessmentWork, criterionId: string, change: (criterion: Criterion) => Criterion): AssessmentWork {
  const rubric = work.sharedRubric;
  if (rubric === null) return work;
  let changed = false;
  const criteria = rubric.criteria.map((criterion) => {
    if (criterion.id !== criterionId) return criterion;
    const next = change(criterion);
    changed ||= next !== criterion;
    return next;
  });
  return changed ? openRubric(work, { ...rubric, criteria }) : work;
}

/** The option chosen in the "Grade Book Project" selector: the grade book marks it (N/A too); answers the setting to store. */
export function chooseGradeColumn(work: AssessmentWork, option: string): Outcome<string | null> {
  const chosen = chooseColumn(work.gradeBook, option);
  const same = chosen.book === undefined || chosen.book.metadata.selectedProjectId === work.gradeBook?.metadata.selectedProjectId;
  return outcome(same ? work : { ...work, gradeBook: chosen.book ?? null }, chosen.setting);
}

/**
 * The column after the grade book changed, with `stored` the setting: a column
 * the book no longer has is dropped from its mark. Filling the mark from the
 * setting would change a saved session with no act of the user's, so a live
 * column is only stored. Answers the setting to store (undefined: leave it).
 */
export function followGradeColumn(work: AssessmentWork, stored: string | null): Outcome<string | null | undefined> {
  const book = work.gradeBook;
  const follow = followGradebook(book, initialColumn(book, stored), stored);
  const dropped = follow.book !== undefined && follow.choice === null;
  return outcome(dropped ? { ...work, gradeBook: follow.book ?? null } : work, follow.setting);
}

/** The "Grade Book Project" selector's choice; answers the setting to store. */
export const chooseColumnAct = declareAct<string, string | null>({
  guard: whileSessionActive(EXPIRED),
  change: (work, option) => chooseGradeColumn(work, option),
});

/** The column following a change of the grade book; answers the setting to store (undefined: leave it). */
export const followColumnAct = declareAct<string | null, string | null | undefined>({
  change: (work, stored) => followGradeColumn(work, stored),
});
