// One student's grading record as the session, its saved grades and the
// record export hold it. Members the program does not know are kept.

import type { Student } from "../class-list/classListTypes";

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
  penaltyApplied?: boolean;
  penaltyPercentage?: number;
  daysLate?: number;
  originalScore?: number | null;
  adjustedScore?: number | null;
  [key: string]: unknown;
}

export interface RecordCourse {
  code?: string;
  name?: string;
  instructor?: string;
  evaluator?: string;
  term?: string;
  semester?: string;
  [key: string]: unknown;
}

export interface RecordAssignment {
  title?: string;
  name?: string;
  description?: string;
  dueDate?: string;
  dueAt?: string;
  /** The empty text is a cleared total. */
  totalPoints?: number | "";
  maxPoints?: number | "";
  [key: string]: unknown;
}

export interface RecordFeedback {
  general?: string;
  strengths?: string;
  improvements?: string;
  [key: string]: unknown;
}

export interface RecordMetadata {
  gradedBy?: string;
  gradedDate?: string;
  notes?: string;
  submittedAt?: string;
  version?: string;
  aiAssisted?: boolean;
  hasApprovedExtension?: boolean;
  rubricIntegrated?: boolean;
  lateOverrideDays?: number | null;
  [key: string]: unknown;
}

/** One student's grading record. */
export interface GradingData {
  student: Partial<Student>;
  course: RecordCourse;
  assignment: RecordAssignment;
  rubricGrading: Record<string, CriterionGrading>;
  feedback: RecordFeedback;
  attachments: unknown[];
  videoLinks: unknown[];
  metadata: RecordMetadata;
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

/** What is saved for a student: a final grade, a draft, or nothing. */
export type GradeStatus = "final" | "draft" | "none";
