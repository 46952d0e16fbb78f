// The Grading Tool's working record: its own copy of the current student's
// grading, opened from the student's draft or the session's record, loaded
// again on a change of student, kept in step with the rubric, the due date
// and the course, saved as a draft 400 ms after the last change and copied
// into the session 1 s after it.

import { useCallback, useEffect, useLayoutEffect, useRef, useState, type Dispatch, type SetStateAction } from "react";

import type { AssessmentState } from "../../foundation/assessment/useAssessment";
import { newGradingData } from "../../foundation/assessment/sessionRecords";
import type { GradingData } from "../../foundation/model/grading";
import { isDraftNewerThanFinal } from "../../foundation/assessment/gradeOperations";
import { followRubric, freshRecordFor, rebuiltRecord, savedRecordFor, studentOf, withDueDate, withoutSavedGrade, withSessionCourse } from "./record/gradingRecord";

export const DRAFT_DELAY_MS = 400;
export const SESSION_COPY_DELAY_MS = 1000;

type Session = Pick<
  AssessmentState,
  | "sharedRubric"
  | "sharedCourseDetails"
  | "setSharedCourseDetails"
  | "gradingData"
  | "setGradingData"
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

const idOf = (student: { id?: unknown } | null | undefined): string => (typeof student?.id === "string" ? student.id : "");
const tokenOf = (record: GradingData): unknown => record.metadata.rubricResetToken;

/** The record the page opens with: the current student's draft, else the session's record for that student. */
export function openingRecord(session: Session): GradingData {
  const id = idOf(session.currentStudent);
  const draft = id === "" ? null : session.loadDraft(id);
  if (draft !== null) return draft;
  const student = session.currentStudent ?? (idOf(session.gradingData.student) !== "" || session.gradingData.student.name ? session.gradingData.student : null);
  return { ...withoutSavedGrade(newGradingData(session.gradingData)), student: studentOf(student) };
}

/**
 * The student's saved grade in place of the record, else a fresh record for
 * the student: the final grade, unless a draft was saved after it (the edits
 * made since finalising), else the draft.
 */
function recordOnStudentChange(session: Session, previous: GradingData): { record: GradingData; final: boolean } {
  const id = idOf(session.currentStudent);
  if (id === "") return { record: freshRecordFor(previous, session.currentStudent, session.currentLatePolicy.id), final: false };
  const draft = session.loadDraft(id);
  const final = session.getGradeStatus(id) === "final" ? session.loadFinalGrade(id) : null;
  const saved = final !== null && !isDraftNewerThanFinal(draft, final) ? final : draft;

  if (saved === null) return { record: freshRecordFor(previous, session.currentStudent, session.currentLatePolicy.id), final: false };
  return { record: savedRecordFor(previous, saved), final: saved === final };
}

export interface WorkingRecord {
  record: GradingData;
  setRecord: Dispatch<SetStateAction<GradingData>>;
  /** Bumped when the record was loaded for another student or rebuilt: the page empties its per-student inputs. */
  loadCount: number;
  /** Drops a pending draft save (the record was just finalised). */
  cancelDraft: () => void;
}

interface RecordState {
  record: GradingData;
  key: string;
  rubric: Session["sharedRubric"];
  sessionCourse: GradingData["course"];
  count: number;
  untouched: GradingData | null;
}

export function useWorkingRecord(session: Session): WorkingRecord {
  const rubric = session.sharedRubric;
  const sessionCourse = session.gradingData.course;
  const studentId = idOf(session.currentStudent);
  const key = `${studentId}\u0000${session.gradingResetToken}\u0000${session.currentLatePolicy.id}`;
  // One state: the record and what it was loaded for. `untouched`: the final
  // grade as loaded, which is no change of the record and makes no draft.
  const [state, setState] = useState<RecordState>(() => ({
    record: withSessionCourse(followRubric(openingRecord(session), rubric), sessionCourse),
    key,
    rubric,
    sessionCourse,
    count: 0,
    untouched: null,
  }));
  const setRecord = useCallback<Dispatch<SetStateAction<GradingData>>>(
    (value) => setState((current) => {
      const record = typeof value === "function" ? value(current.record) : value;
      return record === current.record ? current : { ...current, record };
    }),
    [],
  );

  // A change of student, reset or late policy loads the record during this
  // render, so no render pairs one student with another's record; a changed
  // rubric or session course is followed the same way.
  let { record: shown, count, untouched } = state;
  if (state.key !== key || state.rubric !== rubric || state.sessionCourse !== sessionCourse) {
    if (state.key !== key) {
      const loaded = recordOnStudentChange(session, shown);
      shown = loaded.record;
      count += 1;
      untouched = loaded.final ? shown : null;
    }
    if (state.rubric !== rubric) shown = followRubric(shown, rubric);
    if (state.sessionCourse !== sessionCourse) shown = withSessionCourse(shown, sessionCourse);
    if (untouched !== null && state.key !== key) untouched = shown;
    setState({ record: shown, key, rubric, sessionCourse, count, untouched });
  }

  const latest = useRef({ session, record: shown });
  useLayoutEffect(() => {
    latest.current = { session, record: shown };
  });

  // A rubric handed to grading or a reset rebuilds the record.
  const seenTokens = useRef(new Set<unknown>([tokenOf(session.gradingData)]));
  const sessionToken = tokenOf(session.gradingData);
  useEffect(() => {
    if (sessionToken === undefined || sessionToken === null || seenTokens.current.has(sessionToken)) return;
    seenTokens.current.add(sessionToken);
    const { session: now } = latest.current;
    const rebuilt = rebuiltRecord(now.gradingData, now.sharedCourseDetails, now.sharedRubric, now.currentStudent);
    setState((previous) => ({ ...previous, record: rebuilt, count: previous.count + 1, untouched: null }));
  }, [sessionToken]);

  // The due date of Assignment Details; an emptied due time gets it back.
  const dueValue = typeof session.assignmentPromptFormData.dueDateCustom === "string" ? session.assignmentPromptFormData.dueDateCustom : "";
  const lastDue = useRef<string | null>(null);
  const recordDueAt = shown.assignment.dueAt;
  useEffect(() => {
    setRecord((current) => withDueDate(current, dueValue, lastDue.current));
    lastDue.current = dueValue;
  }, [dueValue, recordDueAt, setRecord]);

  // The draft 400 ms after the last change; the session's copy 1 s after it.
  const { sessionActive, saveDraft, setGradingData, setSharedCourseDetails } = session;
  const pendingDraft = useRef<number | undefined>(undefined);
  useEffect(() => {
    if (!sessionActive) return undefined;
    const draftTimer =
      studentId === "" || idOf(shown.student) !== studentId || shown === untouched ? undefined : window.setTimeout(() => saveDraft(studentId, shown), DRAFT_DELAY_MS);
    pendingDraft.current = draftTimer;
    const copyTimer = window.setTimeout(() => {
      setGradingData(shown);
      setSharedCourseDetails({ student: shown.student, course: shown.course, assignment: shown.assignment });
    }, SESSION_COPY_DELAY_MS);
    return () => {
      window.clearTimeout(draftTimer);
      window.clearTimeout(copyTimer);
    };
  }, [shown, untouched, studentId, sessionActive, saveDraft, setGradingData, setSharedCourseDetails]);

  const cancelDraft = useCallback(() => window.clearTimeout(pendingDraft.current), []);

  // Leaving: the record goes to the session and the student's draft, unless the session was replaced meanwhile.
  const generation = useRef(session.sessionGenerationRef.current);
  useEffect(
    () => () => {
      const { session: now, record: current } = latest.current;
      if (now.sessionGenerationRef.current !== generation.current) return;
      now.setGradingData(current);
      now.setSharedCourseDetails({ student: current.student, course: current.course, assignment: current.assignment });
      const id = idOf(now.currentStudent);
      if (id !== "" && idOf(current.student) === id) now.saveDraft(id, current);
    },
    [],
  );

  return { record: shown, setRecord, loadCount: count, cancelDraft };
}
