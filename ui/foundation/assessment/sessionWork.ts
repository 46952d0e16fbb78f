// The open session's content as one value: everything the snapshot holds,
// with its session details. Starting, clearing and snapshotting are pure.

import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import { DEFAULT_SESSION_METADATA, type SessionMetadata } from "../session/sessionCode";
import { buildSessionSnapshot, type SessionSnapshot, type SessionWork, type SnapshotOptions } from "../session/sessionSnapshot";
import {
  defaultLatePolicy,
  emptyGradingSession,
  initialAiPromptFormData,
  initialAssignmentPromptFormData,
  initialRubricFormData,
  newGradingData,
} from "./sessionRecords";

export interface AssessmentWork extends SessionWork {
  sessionMetadata: SessionMetadata;
}

export function initialSessionWork(): AssessmentWork {
  return {
    sharedRubric: null,
    sharedCourseDetails: null,
    gradingData: newGradingData(),
    classList: null,
    currentStudent: null,
    gradingSession: emptyGradingSession(),
    rubricFormData: initialRubricFormData(),
    aiPromptFormData: initialAiPromptFormData(),
    assignmentPromptFormData: initialAssignmentPromptFormData(),
    drafts: {},
    finalGrades: {},
    courseLatePolicies: {},
    currentLatePolicy: defaultLatePolicy(),
    customLatePolicies: [],
    gradingResetToken: 0,
    gradeBook: null,
    activeTab: "home",
    sessionExpirationEnabled: false,
    sessionMetadata: { ...DEFAULT_SESSION_METADATA },
  };
}

/** The session after clearing: start values, except the page shown, custom late policies, reset token and timer switch. */
export function clearedSessionWork(work: AssessmentWork): AssessmentWork {
  return {
    ...initialSessionWork(),
    activeTab: work.activeTab,
    customLatePolicies: work.customLatePolicies,
    gradingResetToken: work.gradingResetToken,
    sessionExpirationEnabled: work.sessionExpirationEnabled,
  };
}

export function snapshotOfWork(work: AssessmentWork, options: SnapshotOptions = {}): SessionSnapshot {
  return buildSessionSnapshot(work, work.sessionMetadata, options);
}

/**
 * The session with the Grading Tool's working record as its record and its
 * student, course and assignment as the session's course details. The same
 * session when it already holds them, so copying what is there is no change.
 */
export function withWorkingRecord(work: AssessmentWork, record: GradingData): AssessmentWork {
  const shared = work.sharedCourseDetails;
  const sameDetails = shared !== null && shared.student === record.student && shared.course === record.course && shared.assignment === record.assignment;
  if (work.gradingData === record && sameDetails) return work;
  const sharedCourseDetails = sameDetails ? shared : { student: record.student, course: record.course, assignment: record.assignment };
  return { ...work, gradingData: record, sharedCourseDetails };
}
