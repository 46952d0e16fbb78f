// A grading record made ready for another student: what belonged to the
// student before (marks, feedback, files, lateness, the saved grade's score)
// stays behind; the course and assignment carry over.

import type { Student } from "../class-list/classListTypes";
import type { GradingData } from "./gradingRecordTypes";

export function studentOf(student: Partial<Student> | null | undefined): GradingData["student"] {
  if (student === null || student === undefined) return { name: "", id: "", email: "" };
  return { ...student };
}

/**
 * The record without what made it a saved grade (its score, kind and times):
 * taken over for another student or a new round, such a score would reach the
 * grade book's import as a mark the student never got.
 */
export function withoutSavedGrade(record: GradingData): GradingData {
  const keys = ["totalScore", "type", "savedAt", "finalizedAt"] as const;
  if (!keys.some((key) => Object.hasOwn(record, key))) return record;
  const rest: GradingData = { ...record };
  for (const key of keys) delete rest[key];
  return rest;
}

/** The record for a student with nothing saved: only the course and assignment carry over. */
export function freshRecordFor(record: GradingData, student: Partial<Student> | null | undefined, latePolicyId: string): GradingData {
  return {
    ...withoutSavedGrade(record),
    student: studentOf(student),
    feedback: { general: "", strengths: "", improvements: "" },
    attachments: [],
    videoLinks: [],
    latePolicy: { ...record.latePolicy, penaltyApplied: false, penaltyPercentage: 0, daysLate: 0, policyId: latePolicyId },
    rubricGrading: {},
    metadata: { ...record.metadata, submittedAt: "", hasApprovedExtension: false, lateOverrideDays: null },
  };
}
