// A small, fictional grading session for tests.

import { IDLE_GRADING_SESSION } from "../model/class-list/classListTypes";
import { DEFAULT_LATE_POLICY } from "../policies/latePolicy";
import { DEFAULT_SESSION_METADATA, type SessionMetadata } from "../session/sessionCode";
import { buildSessionSnapshot, type SessionSnapshot, type SessionWork } from "../session/sessionSnapshot";

export function sessionWork(overrides: Partial<SessionWork> = {}): SessionWork {
  return {
    sharedRubric: null,
    sharedCourseDetails: null,
    gradingData: {
      student: { name: "", id: "", email: "" },
      course: { semester: "Fall", year: "2031" },
      assignment: { totalPoints: 100, maxPoints: 100 },
      rubricGrading: {},
      feedback: {},
      attachments: [],
      videoLinks: [],
      metadata: { version: "1.0" },
      latePolicy: { policyId: "default" },
    },
    classList: null,
    currentStudent: null,
    gradingSession: { ...IDLE_GRADING_SESSION },
    rubricFormData: { course: {}, assignment: {}, criteria: [] },
    aiPromptFormData: {},
    assignmentPromptFormData: {},
    drafts: {},
    finalGrades: {},
    courseLatePolicies: {},
    currentLatePolicy: { ...DEFAULT_LATE_POLICY },
    customLatePolicies: [],
    gradingResetToken: 0,
    gradeBook: null,
    activeTab: "home",
    sessionExpirationEnabled: false,
    ...overrides,
  };
}

export function sampleSnapshot(
  overrides: Partial<SessionWork> = {},
  metadata: Partial<SessionMetadata> = {},
  exportedAt = "2031-09-01T10:00:00.000Z",
): SessionSnapshot {
  return buildSessionSnapshot(sessionWork(overrides), { ...DEFAULT_SESSION_METADATA, ...metadata }, { exportedAt });
}
