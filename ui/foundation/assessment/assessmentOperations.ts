// Every operation of the assessment state, over one store. Each reads the
// latest session, computes the next one with a pure function and stores it,
// so a page can call several in a row and each sees the last one's result.

import type { ClassList, GradingSession, Student } from "../model/class-list/classListTypes";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import type { AiPromptFormData } from "../model/aiPromptForm";
import type { AssignmentDetails } from "../model/assignmentDetails";
import type { CriterionGrading, GradingData, SavedGrade, StoredAttachment, VideoLink } from "../model/grading-record/gradingRecordTypes";
import { readRubric, type Rubric } from "../model/rubric";
import type { LatePenaltyResult, LatePolicy } from "../policies/latePolicy";
import { WORK_FOLDER_LABEL } from "../persistence/dataFolder";
import { storedGradeColumn, storeGradeColumn } from "../persistence/gradeColumnSetting";
import { sessionCleared } from "../bridge/commands";
import { closeEveryPrompt } from "../controls/promptText";
import { nextVersion, sessionCode, type SessionMetadata } from "../session/sessionCode";
import type { PageId } from "../tools/toolRegistry";
import type { CourseDetails, RubricFormData, SessionSnapshot } from "../session/sessionSnapshot";
import { declareAct, runAct, type Act } from "./actRunner";
import type { AssessmentStore } from "./assessmentStore";
import * as grades from "./gradeOperations";
import type { FinalizeRequest, Finalized } from "./finalizing";
import * as flow from "./gradingFlow";
import type { RosterReloaded, RosterUpload } from "./rosterReload";
import * as acts from "./sessionActs";
import * as late from "./latePolicyOperations";
import type { Outcome } from "./outcome";
import { offerSessionDownload, sessionExportFileName } from "./sessionExport";
import { applySnapshot } from "./sessionImport";
import {
  initialAiPromptFormData,
  initialAssignmentPromptFormData,
  initialRubricFormData,
  newGradingData,
} from "./sessionRecords";
import type { SessionCallbacks, SessionManager } from "./sessionTimer";
import { clearedSessionWork, snapshotOfWork, withWorkingRecord, type AssessmentWork } from "./sessionWork";

export type SetStateAction<T> = T | ((previous: T) => T);
export type Setter<T> = (value: SetStateAction<T>) => void;
type FieldUpdate = (field: string, value: unknown) => void;

export const RESTORE_FAILED_ALERT =
  `Error: Your saved work could not be restored. A copy has been kept in ${WORK_FOLDER_LABEL}, named 'workspace-damaged-\u2026'.`;
export const IMPORT_FAILED_ALERT = "Error: Could not load the session file. Please ensure it's a valid session file.";
export const TIMER_OFF_ALERT =
  "Session expiration is currently disabled. Your work will remain available until you close the browser.";
export const EXTENDED_ALERT = "Session extended for another hour.";
export const CANNOT_EXTEND_ALERT = "Unable to extend session. Please save your work and restart.";
export const EXPIRED_ALERT = "Session expired after 1 hour. All data has been cleared for privacy.";

export interface ImportOptions {
  restore?: boolean;
}

export interface AssessmentOperations {
  setSharedRubric: Setter<Rubric | null>;
  setSharedCourseDetails: Setter<CourseDetails | null>;
  /** Shows another page: the session keeps its id as `activeTab`. */
  setActiveTab: (page: PageId) => void;
  setGradingData: Setter<GradingData>;
  updatePersistentFormData: Setter<GradingData>;
  setClassList: Setter<ClassList | null>;
  setCurrentStudent: Setter<Student | null>;
  setGradingSession: Setter<GradingSession>;
  setRubricFormData: Setter<RubricFormData>;
  setCurrentLatePolicy: Setter<LatePolicy>;
  setCourseLatePolicies: Setter<Record<string, LatePolicy>>;
  setCustomLatePolicies: Setter<LatePolicy[]>;
  setSessionMetadata: Setter<SessionMetadata>;
  setGradeBook: Setter<Gradebook | null>;
  setSessionExpirationEnabled: Setter<boolean>;

  updateStudentInfo: FieldUpdate;
  updateCourseInfo: FieldUpdate;
  updateAssignmentInfo: FieldUpdate;
  updateFeedbackInfo: FieldUpdate;
  updateLatePolicyInfo: FieldUpdate;
  updateMetadata: FieldUpdate;
  updateRubricGrading: (criterionId: string, grading: CriterionGrading) => void;
  updateAttachments: (attachments: StoredAttachment[]) => void;
  updateVideoLinks: (videoLinks: VideoLink[]) => void;
  clearGradingFormData: () => void;
  /** The Grading Tool's working record becomes the session's record and course details, in one write; nothing when they are already so. */
  storeWorkingRecord: (record: GradingData) => void;
  /** See `AssessmentStore.holdWork`. */
  holdWork: (flush: () => void) => () => void;
  flushHeldWork: () => void;

  updateAIPromptFormData: FieldUpdate;
  initializeAIPromptFormData: () => void;
  clearAIPromptFormData: () => void;
  updateAssignmentPromptFormData: <K extends keyof AssignmentDetails>(field: K, value: AssignmentDetails[K]) => void;
  initializeAssignmentPromptFormData: (record: Partial<AssignmentDetails>) => void;
  clearAssignmentPromptFormData: () => void;
  clearRubricFormData: () => void;
  clearSharedRubric: () => void;

  saveDraft: (studentId: string, record: GradingData) => void;
  loadDraft: (studentId: string) => SavedGrade | null;
  saveFinalGrade: (studentId: string, record: GradingData) => void;
  loadFinalGrade: (studentId: string) => SavedGrade | null;
  getGradeStatus: (studentId: string) => grades.GradeStatus;
  hasDraft: (studentId: string) => boolean;
  finalizeGrade: (studentId: string) => boolean;
  unlockGrade: (studentId: string) => boolean;
  resetGradingState: () => void;
  /** Finalize & Next, or the roster's Finalize, into the column chosen: one write, after the work pages hold back. */
  finalizeStudent: (request: Omit<FinalizeRequest, "storedColumn">) => Finalized;

  initializeGradingSession: (classList: ClassList | null | undefined, rubric?: Rubric | null) => boolean;
  nextStudentInSession: () => boolean;
  previousStudentInSession: () => boolean;
  goToStudentInSession: (student: Student | null | undefined) => void;
  /** The roster's Pause and Resume grading; each one write. */
  pauseGrading: () => void;
  resumeGrading: () => void;
  /** A roster file loaded again into the class list, the running grading and the grade book: one write. */
  reloadRoster: (upload: RosterUpload) => RosterReloaded | null;
  /** The roster's Edit and View, or a student picked in the grade book: one write, after the work pages hold back. */
  openStudentForGrading: (student: Student, options: flow.OpenStudentOptions) => void;
  updateGradingSession: (changes: Partial<GradingSession>) => void;
  transferRubricToGrading: (rubric: Rubric | null | undefined) => void;
  transferRubricToGradingWithDetails: (rubric: Rubric | null | undefined, details?: CourseDetails | null) => void;

  saveCourseLatePolicy: (courseId: string | null | undefined, policy: unknown) => LatePolicy | null;
  saveCustomLatePolicy: (policy: unknown) => LatePolicy | null;
  updateCustomLatePolicy: (id: string | null | undefined, changes: unknown) => LatePolicy | null;
  deleteCustomLatePolicy: (id: string) => void;
  deleteCourseLatePolicy: (courseId: string) => void;
  getEffectiveLatePolicy: (courseId?: string | null) => LatePolicy;
  applyLatePolicyToScore: (input: late.LateScoreInput) => LatePenaltyResult;
  calculateScoreWithLatePolicy: (rawScore: unknown, submission: late.LateSubmission | null | undefined, courseId?: string | null) => LatePenaltyResult;
  loadLatePoliciesFromStorage: () => void;

  clearAllData: () => void;
  clearSessionDataForPrivacy: () => void;
  clearViewStateOnly: () => void;
  getSessionSnapshot: () => SessionSnapshot;
  /** Applies a snapshot; false when it could not be read (when restoring, that failure is thrown on). */
  importSession: (snapshot: unknown, options?: ImportOptions) => boolean;
  exportSession: () => void;
  extendSession: () => void;
  getSessionTimeRemaining: () => number | null;
  /** Hides the timer's warning panel ("Continue"). */
  dismissSessionWarning: () => void;
}

/**
 * A new generation begins with the cleared session. What the old one held goes
 * with it: the column being graded into (a session opened next grades where its
 * own grade book says) and every box still open, so none stands over the new one.
 * The window is told, so that it gives back what the old session held.
 */
export function clearSessionForPrivacy(store: AssessmentStore): void {
  closeEveryPrompt();
  storeGradeColumn(null);
  const state = store.get();
  store.set({ ...state, work: clearedSessionWork(state.work), sessionGeneration: state.sessionGeneration + 1 });
  sessionCleared().catch(() => {});
  console.info("\u2705 All application data cleared for privacy");
}

function resolve<T>(value: SetStateAction<T>, previous: T): T {
  return typeof value === "function" ? (value as (previous: T) => T)(previous) : value;
}

const NOT_FINALIZED: Finalized = { final: null, column: null, moved: false };

/** Another student made current: what the pages hold back for the one shown is written first. */
const currentStudentAct = declareAct<SetStateAction<Student | null>>({
  change: (work, value) => {
    const currentStudent = resolve(value, work.currentStudent);
    return Object.is(currentStudent, work.currentStudent) ? work : { ...work, currentStudent };
  },
});

export function createAssessmentOperations(store: AssessmentStore, manager: SessionManager): AssessmentOperations {
  const work = (): AssessmentWork => store.get().work;
  const context = () => ({ now: new Date(), sessionActive: store.get().sessionActive });

  const setter =
    <Member extends keyof AssessmentWork>(member: Member): Setter<AssessmentWork[Member]> =>
    (value) =>
      store.updateWork((current) => {
        const next = resolve(value, current[member]);
        return Object.is(next, current[member]) ? current : { ...current, [member]: next };
      });

  /** Stores the outcome's session, tells the console its notice and answers its answer. */
  const take = <T>(result: Outcome<T>): T => {
    if (result.notice !== undefined) console.info(result.notice);
    store.updateWork(() => result.work);
    return result.answer;
  };
  /** A user's act through the runner; these acts have no guard, so each one runs. */
  const run = <I, T>(act: Act<I, T>, input: I, refused: T): T => {
    const ran = runAct(store, act, input);
    return ran.done ? ran.answer : refused;
  };

  type GradingGroup = "student" | "course" | "assignment" | "feedback" | "latePolicy" | "metadata";
  const gradingField =
    (groupName: GradingGroup): FieldUpdate =>
    (field, value) =>
      store.updateWork((current) => {
        const gradingData = current.gradingData;
        const group = { ...gradingData[groupName], [field]: value };
        return { ...current, gradingData: { ...gradingData, [groupName]: group } };
      });
  const gradingMember =
    <Member extends "attachments" | "videoLinks">(member: Member) =>
    (list: GradingData[Member]) =>
      store.updateWork((current) => ({ ...current, gradingData: { ...current.gradingData, [member]: list } }));

  const setGradingData = setter("gradingData");
  // Every rubric handed to the session is read once here, so the pages hold only read rubrics.
  const read = <None extends null | undefined>(rubric: Rubric | None): Rubric | None => (rubric === null || rubric === undefined ? rubric : readRubric(rubric));
  const setSharedRubric: Setter<Rubric | null> = (value) => setter("sharedRubric")((current) => read(resolve(value, current)));

  const clearSessionDataForPrivacy = (): void => clearSessionForPrivacy(store);

  return {
    setSharedRubric,
    setSharedCourseDetails: setter("sharedCourseDetails"),
    setActiveTab: setter("activeTab"),
    setGradingData,
    updatePersistentFormData: setGradingData,
    setClassList: setter("classList"),
    setCurrentStudent: (value) => run(currentStudentAct, value, undefined),
    setGradingSession: setter("gradingSession"),
    setRubricFormData: setter("rubricFormData"),
    setCurrentLatePolicy: setter("currentLatePolicy"),
    setCourseLatePolicies: setter("courseLatePolicies"),
    setCustomLatePolicies: setter("customLatePolicies"),
    setSessionMetadata: setter("sessionMetadata"),
    setGradeBook: setter("gradeBook"),
    setSessionExpirationEnabled: setter("sessionExpirationEnabled"),

    updateStudentInfo: gradingField("student"),
    updateCourseInfo: gradingField("course"),
    updateAssignmentInfo: gradingField("assignment"),
    updateFeedbackInfo: gradingField("feedback"),
    updateLatePolicyInfo: gradingField("latePolicy"),
    updateMetadata: gradingField("metadata"),
    updateRubricGrading: (criterionId, grading) =>
      store.updateWork((current) => ({
        ...current,
        gradingData: { ...current.gradingData, rubricGrading: { ...current.gradingData.rubricGrading, [criterionId]: grading } },
      })),
    updateAttachments: gradingMember("attachments"),
    updateVideoLinks: gradingMember("videoLinks"),
    clearGradingFormData: () => setGradingData(newGradingData()),
    storeWorkingRecord: (record) => store.updateWork((current) => withWorkingRecord(current, record)),
    holdWork: store.holdWork,
    flushHeldWork: store.flushHeldWork,

    updateAIPromptFormData: (field, value) =>
      store.updateWork((current) => ({
        ...current,
        aiPromptFormData: { ...current.aiPromptFormData, [field]: value } as AiPromptFormData,
      })),
    initializeAIPromptFormData: () => setter("aiPromptFormData")(initialAiPromptFormData()),
    clearAIPromptFormData: () => setter("aiPromptFormData")(initialAiPromptFormData()),
    updateAssignmentPromptFormData: (field, value) =>
      store.updateWork((current) => ({
        ...current,
        assignmentPromptFormData: { ...current.assignmentPromptFormData, [field]: value },
      })),
    initializeAssignmentPromptFormData: (record) => setter("assignmentPromptFormData")(record),
    clearAssignmentPromptFormData: () => setter("assignmentPromptFormData")(initialAssignmentPromptFormData()),
    clearRubricFormData: () => setter("rubricFormData")(initialRubricFormData()),
    clearSharedRubric: () => setter("sharedRubric")(null),

    saveDraft: (studentId, record) => void take(grades.saveDraft(work(), studentId, record, context())),
    loadDraft: (studentId) => grades.loadDraft(work(), studentId),
    saveFinalGrade: (studentId, record) => void take(grades.saveFinalGrade(work(), studentId, record, context())),
    loadFinalGrade: (studentId) => grades.loadFinalGrade(work(), studentId),
    getGradeStatus: (studentId) => grades.getGradeStatus(work(), studentId),
    hasDraft: (studentId) => grades.getGradeStatus(work(), studentId) === "draft",
    finalizeGrade: (studentId) => take(grades.finalizeGrade(work(), studentId, context())),
    unlockGrade: (studentId) => run(acts.unlockGradeAct, studentId, false),
    resetGradingState: () => run(acts.resetGradingAct, undefined, undefined),
    finalizeStudent: (request) => run(acts.finalizeStudentAct, { ...request, storedColumn: storedGradeColumn() }, NOT_FINALIZED),

    initializeGradingSession: (classList, rubric) => run(acts.initializeGradingAct, { classList, rubric: read(rubric) }, false),
    nextStudentInSession: () => run(acts.nextStudentAct, undefined, false),
    previousStudentInSession: () => run(acts.previousStudentAct, undefined, false),
    goToStudentInSession: (student) => run(acts.goToStudentAct, student, undefined),
    pauseGrading: () => run(acts.pauseGradingAct, undefined, undefined),
    resumeGrading: () => run(acts.resumeGradingAct, undefined, undefined),
    reloadRoster: (upload) => run(acts.reloadRosterAct, upload, null),
    openStudentForGrading: (student, options) => run(acts.openStudentAct, { student, options }, undefined),
    updateGradingSession: (changes) =>
      store.updateWork((current) => ({ ...current, gradingSession: { ...current.gradingSession, ...changes } })),
    transferRubricToGrading: (rubric) => store.updateWork((current) => flow.transferRubricToGrading(current, read(rubric), new Date())),
    transferRubricToGradingWithDetails: (rubric, details) =>
      store.updateWork((current) => flow.transferRubricToGradingWithDetails(current, read(rubric), details, new Date())),

    saveCourseLatePolicy: (courseId, policy) => take(late.saveCourseLatePolicy(work(), courseId, policy, new Date())),
    saveCustomLatePolicy: (policy) => take(late.saveCustomLatePolicy(work(), policy, new Date())),
    updateCustomLatePolicy: (id, changes) => take(late.updateCustomLatePolicy(work(), id, changes)),
    deleteCustomLatePolicy: (id) => store.updateWork((current) => late.deleteCustomLatePolicy(current, id)),
    deleteCourseLatePolicy: (courseId) => store.updateWork((current) => late.deleteCourseLatePolicy(current, courseId)),
    getEffectiveLatePolicy: (courseId) => late.getEffectiveLatePolicy(work(), courseId),
    applyLatePolicyToScore: (input) => late.applyLatePolicyToScore(work(), input),
    calculateScoreWithLatePolicy: (rawScore, submission, courseId) =>
      late.calculateScoreWithLatePolicy(work(), rawScore, submission, courseId),
    loadLatePoliciesFromStorage: () => console.info("Late policies loaded from defaults only (privacy mode)"),

    clearAllData: clearSessionDataForPrivacy,
    clearSessionDataForPrivacy,
    clearViewStateOnly: () =>
      store.updateWork((current) => ({ ...current, currentStudent: null, gradingSession: { ...current.gradingSession, active: false } })),
    getSessionSnapshot: () => snapshotOfWork(work()),
    importSession(snapshot, options = {}) {
      const restore = options.restore === true;
      try {
        store.updateWork((current) => applySnapshot(current, snapshot, restore));
      } catch (error) {
        console.error("Failed to import session:", error);
        window.alert(restore ? RESTORE_FAILED_ALERT : IMPORT_FAILED_ALERT);
        if (restore) throw error;
        return false;
      }
      console.info(restore ? "\u2705 Saved work restored" : "\u2705 Session imported successfully");
      return true;
    },
    exportSession() {
      const current = work();
      offerSessionDownload(snapshotOfWork(current), sessionExportFileName(sessionCode(current.sessionMetadata)));
      store.updateWork((latest) => ({
        ...latest,
        sessionMetadata: { ...latest.sessionMetadata, version: nextVersion(latest.sessionMetadata.version) },
      }));
    },
    extendSession() {
      if (!work().sessionExpirationEnabled) {
        window.alert(TIMER_OFF_ALERT);
        return;
      }
      if (!manager.extendSession()) {
        window.alert(CANNOT_EXTEND_ALERT);
        return;
      }
      store.updateFlags({ showSessionWarning: false });
      window.alert(EXTENDED_ALERT);
    },
    getSessionTimeRemaining: () => (work().sessionExpirationEnabled ? manager.getTimeRemaining() : null),
    dismissSessionWarning: () => store.updateFlags({ showSessionWarning: false }),
  };
}

/** What the timer does to the session when it warns and when it expires. */
export function sessionTimerCallbacks(store: AssessmentStore): SessionCallbacks {
  return {
    onWarning(): void {
      if (store.get().work.sessionExpirationEnabled) store.updateFlags({ showSessionWarning: true });
    },
    onExpiry(): void {
      if (!store.get().work.sessionExpirationEnabled) return;
      clearSessionForPrivacy(store);
      store.updateFlags({ sessionActive: false, showSessionWarning: false });
      window.alert(EXPIRED_ALERT);
    },
  };
}
