// The Grading Tool's working record: its own copy of the current student's
// grading, opened from the student's saved grade or the session's record,
// loaded again on a change of student, kept in step with the rubric, the due
// date and the course. Once the grader changed it, it is saved as the
// student's draft 400 ms after the last change and copied into the session
// 1 s after it; a record only looked at changes nothing.

import { useCallback, useEffect, useLayoutEffect, useRef, useState, type Dispatch, type SetStateAction } from "react";

import type { AssessmentState } from "../../foundation/assessment/useAssessment";
import { newGradingData } from "../../foundation/assessment/sessionRecords";
import type { GradingData, SavedGrade } from "../../foundation/model/grading-record/gradingRecordTypes";
import { isDraftNewerThanFinal } from "../../foundation/assessment/gradeOperations";
import { followRubric, freshRecordFor, rebuiltRecord, savedRecordFor, studentOf, withDueDate, withoutSavedGrade, withSessionCourse } from "../../foundation/model/grading-record/recordOperations";

export const DRAFT_DELAY_MS = 400;
export const SESSION_COPY_DELAY_MS = 1000;

type Session = Pick<
  AssessmentState,
  | "sharedRubric"
  | "sharedCourseDetails"
  | "storeWorkingRecord"
  | "holdWork"
  | "gradingData"
  | "currentStudent"
  | "loadDraft"
  | "loadFinalGrade"
  | "getGradeStatus"
  | "saveDraft"
  | "sessionActive"
  | "gradingResetToken"
  | "currentLatePolicy"
  | "assignmentPromptFormData"
  | "sessionGenerationRef"
>;

const idOf = (student: { id?: string } | null | undefined): string => student?.id ?? "";
const tokenOf = (record: GradingData): number | undefined => record.metadata.rubricResetToken;

/**
 * What the student has saved: the final grade, unless a draft was saved after
 * it (the edits made since finalising), else the draft; null when nothing.
 */
function savedGradeOf(session: Session, id: string): { saved: SavedGrade; final: boolean } | null {
  const draft = session.loadDraft(id);
  const final = session.getGradeStatus(id) === "final" ? session.loadFinalGrade(id) : null;
  const saved = final !== null && !isDraftNewerThanFinal(draft, final) ? final : draft;
  return saved === null ? null : { saved, final: saved === final };
}

/**
 * The record the page opens with: the current student's saved grade, else the
 * session's record. The session's record keeps its marks only for the student
 * it was made for (or for nobody in particular); another student starts clean.
 */
export function openingRecord(session: Session): GradingData {
  const id = idOf(session.currentStudent);
  const found = id === "" ? null : savedGradeOf(session, id);
  if (found !== null) return found.saved;
  const base = withoutSavedGrade(newGradingData(session.gradingData));
  const madeFor = idOf(session.gradingData.student);
  if (id !== "" && madeFor !== "" && madeFor !== id) return freshRecordFor(base, session.currentStudent, session.currentLatePolicy.id);
  const student = session.currentStudent ?? (madeFor !== "" || session.gradingData.student.name ? session.gradingData.student : null);
  return { ...base, student: studentOf(student) };
}

/** The student's saved grade in place of the record, else a fresh record for the student. */
function recordOnStudentChange(session: Session, previous: GradingData): GradingData {
  const id = idOf(session.currentStudent);
  const found = id === "" ? null : savedGradeOf(session, id);
  return found === null ? freshRecordFor(previous, session.currentStudent, session.currentLatePolicy.id) : savedRecordFor(previous, found.saved);
}

export type RecordChange = (record: GradingData) => GradingData;

export interface WorkingRecord {
  record: GradingData;
  /** A change the grader made to the record shown: it makes the student's draft. */
  setRecord: Dispatch<SetStateAction<GradingData>>;
  /** A change that follows from the record itself or the session (the late outcome, a loaded rubric): no work of the grader. */
  followRecord: (change: RecordChange) => void;
  /**
   * A change the grader made for `studentId`: to the record shown while it is
   * that student's, else to the student's saved grade (else `givenFor`, the
   * record at the press), as a draft. An action
   * that outlives the student's page (a file still being read, an editor
   * left open) so lands on the student it was started for, and on no other.
   */
  changeRecordOf: (studentId: string, change: RecordChange, givenFor?: GradingData) => void;
  /** The record of `studentId` as the page would show it: the record shown, else the student's saved grade. */
  recordOf: (studentId: string) => GradingData | null;
  /** The grader changed the record since it was loaded. */
  edited: boolean;
  /** Bumped when the record was loaded for another student or rebuilt: the page empties its per-student inputs. */
  loadCount: number;
  /**
   * Bumped when grading starts over (a reset, a rubric handed to grading):
   * what was begun before for a student belongs to grading that is gone.
   */
  round: number;
  /** Drops a pending draft save (the record was just finalised). */
  cancelDraft: () => void;
}

interface RecordState {
  record: GradingData;
  key: string;
  rubric: Session["sharedRubric"];
  sessionCourse: GradingData["course"];
  count: number;
  /** Something was graded or written since the record was loaded: only then is it the student's draft. */
  edited: boolean;
  /** The record of the student shown before, as it was left (none once grading started over). */
  left: GradingData | null;
  resetToken: number;
  /** The session's rubric reset tokens seen: a new one rebuilds the record. */
  tokens: ReadonlySet<unknown>;
  round: number;
}

export function useWorkingRecord(session: Session): WorkingRecord {
  const rubric = session.sharedRubric;
  const sessionCourse = session.gradingData.course;
  const studentId = idOf(session.currentStudent);
  const key = `${studentId}\u0000${session.gradingResetToken}\u0000${session.currentLatePolicy.id}`;
  const resetToken = session.gradingResetToken;
  const sessionToken = tokenOf(session.gradingData);
  const [state, setState] = useState<RecordState>(() => ({
    record: withSessionCourse(followRubric(openingRecord(session), rubric), sessionCourse),
    key,
    rubric,
    sessionCourse,
    count: 0,
    edited: false,
    left: null,
    resetToken,
    tokens: new Set([sessionToken]),
    round: 0,
  }));
  const setRecord = useCallback<Dispatch<SetStateAction<GradingData>>>(
    (value) => setState((current) => {
      const record = typeof value === "function" ? value(current.record) : value;
      return record === current.record ? current : { ...current, record, edited: true };
    }),
    [],
  );
  const followRecord = useCallback((change: RecordChange) => {
    setState((current) => {
      const record = change(current.record);
      return record === current.record ? current : { ...current, record };
    });
  }, []);

  // A change of student, reset or late policy loads the record during this
  // render, so no render pairs one student with another's record; a changed
  // rubric or session course is followed the same way, and a rubric handed to
  // grading or a reset rebuilds the record (a token the session has not had before).
  let { record: shown, count, edited, left, tokens, round } = state;
  const newToken = sessionToken !== undefined && sessionToken !== null && !tokens.has(sessionToken);
  if (state.key !== key || state.rubric !== rubric || state.sessionCourse !== sessionCourse || newToken) {
    if (state.key !== key) {
      left = shown;
      shown = recordOnStudentChange(session, shown);
      count += 1;
      edited = false;
    }
    if (state.rubric !== rubric) shown = followRubric(shown, rubric);
    if (state.sessionCourse !== sessionCourse) shown = withSessionCourse(shown, sessionCourse);
    if (newToken) {
      tokens = new Set([...tokens, sessionToken]);
      shown = rebuiltRecord(session.gradingData, session.sharedCourseDetails, rubric, session.currentStudent);
      count += 1;
      edited = false;
    }
    if (newToken || state.resetToken !== resetToken) {
      round += 1;
      left = null;
    }
    setState({ record: shown, key, rubric, sessionCourse, count, edited, left, resetToken, tokens, round });
  }

  const latest = useRef({ session, record: shown, edited, left, round });
  useLayoutEffect(() => {
    latest.current = { session, record: shown, edited, left, round };
  });

  const recordOf = useCallback((forStudent: string): GradingData | null => {
    const { session: now, record: current, left: before } = latest.current;
    if (idOf(current.student) === forStudent) return current;
    if (forStudent === "") return null;
    const saved = savedGradeOf(now, forStudent)?.saved ?? (before !== null && idOf(before.student) === forStudent ? before : null);
    return saved === null ? null : withoutSavedGrade(saved);
  }, []);

  const changeRecordOf = useCallback((forStudent: string, change: RecordChange, givenFor?: GradingData) => {
    const { session: now, record: current } = latest.current;
    if (idOf(current.student) === forStudent) {
      setState((state) => {
        if (idOf(state.record.student) !== forStudent) return state;
        const record = change(state.record);
        return record === state.record ? state : { ...state, record, edited: true };
      });
      return;
    }
    const fallback = givenFor !== undefined && idOf(givenFor.student) === forStudent ? withoutSavedGrade(givenFor) : null;
    const base = recordOf(forStudent) ?? fallback;
    if (base === null) return;
    const changed = change(base);
    if (changed !== base) now.saveDraft(forStudent, changed);
  }, [recordOf]);

  // The due date of Assignment Details; an emptied due time gets it back.
  const dueValue = typeof session.assignmentPromptFormData.dueDateCustom === "string" ? session.assignmentPromptFormData.dueDateCustom : "";
  const lastDue = useRef<string | null>(null);
  const recordDueAt = shown.assignment.dueAt;
  useEffect(() => {
    followRecord((current) => withDueDate(current, dueValue, lastDue.current));
    lastDue.current = dueValue;
  }, [dueValue, recordDueAt, followRecord]);

  // The draft 400 ms after the last change; the session's copy 1 s after it.
  // A record only looked at is no work: it makes no draft and leaves the session as it is.
  // What is still waiting is held in the session's store, so a save, a close or
  // a move to another student, whichever page starts it, writes it first; the
  // student's page going (another student, the page removed) writes it too.
  const { sessionActive, saveDraft, storeWorkingRecord, holdWork } = session;
  const dropPendingDraft = useRef<(() => void) | null>(null);
  const present = useRef(true);
  useLayoutEffect(() => {
    present.current = true;
    return () => {
      present.current = false;
    };
  }, []);
  useEffect(() => {
    if (!sessionActive || !edited) return undefined;
    const record = shown;
    const armedIn = latest.current.session.sessionGenerationRef.current;
    const armedRound = latest.current.round;
    const sameSession = (): boolean => latest.current.session.sessionGenerationRef.current === armedIn;
    let draftFor = studentId !== "" && idOf(record.student) === studentId ? studentId : null;
    let copied = false;
    const writeDraft = (): void => {
      window.clearTimeout(draftTimer);
      if (draftFor === null) return;
      const id = draftFor;
      draftFor = null;
      if (sameSession()) saveDraft(id, record);
    };
    const writeCopy = (): void => {
      window.clearTimeout(copyTimer);
      if (copied) return;
      copied = true;
      if (sameSession()) storeWorkingRecord(record);
    };
    const flush = (): void => {
      writeDraft();
      writeCopy();
    };
    const draftTimer = draftFor === null ? undefined : window.setTimeout(writeDraft, DRAFT_DELAY_MS);
    const copyTimer = window.setTimeout(writeCopy, SESSION_COPY_DELAY_MS);
    const release = holdWork(flush);
    dropPendingDraft.current = () => {
      window.clearTimeout(draftTimer);
      draftFor = null;
    };
    return () => {
      release();
      dropPendingDraft.current = null;
      // A newer change of the same student re-arms both. The page going writes
      // what waits; another student shown keeps the draft of the one left (the
      // session's record is the new student's by now), unless grading started
      // over: the draft belonged to the grading that went.
      if (!present.current) flush();
      else if (idOf(latest.current.record.student) !== idOf(record.student) && latest.current.round === armedRound) writeDraft();
      window.clearTimeout(draftTimer);
      window.clearTimeout(copyTimer);
    };
  }, [shown, edited, studentId, sessionActive, saveDraft, storeWorkingRecord, holdWork]);

  const cancelDraft = useCallback(() => dropPendingDraft.current?.(), []);

  return { record: shown, setRecord, followRecord, changeRecordOf, recordOf, edited, loadCount: count, round, cancelDraft };
}
