// One student's grading record as the session, its saved grades and the
// record export hold it. Members the program does not know are kept.

import type { Student } from "../classList";

export interface CriterionGrading {
  criterionId: string;
  selectedLevel: string | null;
  customComments?: string;
  customPoints?: number | null;
  images?: unknown[];
  frameNotes?: unknown[];
  [key: string]: unknown;
}

/** The late outcome kept in a grading record. */
export interface LateOutcome {
  policyId: string;
  [key: string]: unknown;
}

/** One student's grading record. */
export interface GradingData {
  student: Partial<Student>;
  course: Record<string, unknown>;
  assignment: Record<string, unknown>;
  rubricGrading: Record<string, CriterionGrading>;
  feedback: Record<string, unknown>;
  attachments: unknown[];
  videoLinks: unknown[];
  metadata: Record<string, unknown>;
  latePolicy: LateOutcome;
  [key: string]: unknown;
}

/** A draft or final grade of one student. */
export interface SavedGrade extends GradingData {
  type: "draft" | "final";
  savedAt?: string;
  finalizedAt?: string;
  /** The score a final grade was saved with (rawScore, finalScore, percentage…). */
  totalScore?: Record<string, unknown>;
}
