// One student's grading record as the session, its saved grades and the
// record export hold it. Members the program does not know travel under
// `UNKNOWN_MEMBERS` (see `readGradingRecord`).

import type { Student } from "../class-list/classListTypes";
import type { UnknownMembers } from "../../json/unknownMembers";
import type { LatePolicy } from "../../policies/latePolicy";
import type { RubricCourseInfo } from "../rubric/rubricTypes";

/** A picture of a criterion as stored; `mediaRecords` keeps only those with an image data URL. */
export interface StoredImage extends UnknownMembers {
  id?: string;
  name?: string;
  dataUrl?: string;
  width?: number;
  height?: number;
  size?: number;
}

/** A note on a frame of a video as stored. */
export interface StoredFrameNote extends UnknownMembers {
  id?: string;
  frame?: string;
  note?: string;
  image?: StoredImage | null;
}

/** A feedback file as stored: one kept in the project (`path`) or inline (`dataUrl`, older files `base64Data`). */
export interface StoredAttachment extends UnknownMembers {
  id?: string;
  name?: string;
  fileName?: string;
  kind?: string;
  type?: string;
  size?: number;
  path?: string | null;
  dataUrl?: string | null;
  base64Data?: string;
  pages?: number | null;
  print?: boolean;
  addedAt?: string | null;
}

export interface VideoLink extends UnknownMembers {
  id?: number;
  url?: string;
  title?: string;
  addedDate?: string;
}

export interface CriterionGrading extends UnknownMembers {
  criterionId: string;
  selectedLevel: string | null;
  customComments?: string;
  customPoints?: number | null;
  images?: StoredImage[];
  frameNotes?: StoredFrameNote[];
  /** The Grading Tool's own marks on a card: whether its frame notes are open, the last comments moved in. */
  frameNotesOpen?: boolean;
  commentTransferToken?: string;
}

/** The late outcome kept in a grading record. */
export interface LateOutcome extends UnknownMembers {
  policyId: string;
  penaltyApplied?: boolean;
  penaltyPercentage?: number;
  daysLate?: number;
  originalScore?: number | null;
  adjustedScore?: number | null;
}

export type RecordCourse = RubricCourseInfo;

export interface RecordAssignment extends UnknownMembers {
  title?: string;
  name?: string;
  description?: string;
  dueDate?: string;
  dueAt?: string;
  /** The empty text is a cleared total. */
  totalPoints?: number | "";
  maxPoints?: number | "";
}

export interface RecordFeedback extends UnknownMembers {
  general?: string;
  strengths?: string;
  improvements?: string;
}

export interface RecordMetadata extends UnknownMembers {
  gradedBy?: string;
  gradedDate?: string;
  notes?: string;
  submittedAt?: string;
  version?: string;
  aiAssisted?: boolean;
  hasApprovedExtension?: boolean;
  rubricIntegrated?: boolean;
  lateOverrideDays?: number | null;
  /** Raised when the rubric under the record changed, so the Grading Tool's cards start again. */
  rubricResetToken?: number;
}

/** One student's grading record. */
export interface GradingData extends UnknownMembers {
  student: Partial<Student>;
  course: RecordCourse;
  assignment: RecordAssignment;
  rubricGrading: Record<string, CriterionGrading>;
  feedback: RecordFeedback;
  attachments: StoredAttachment[];
  videoLinks: VideoLink[];
  metadata: RecordMetadata;
  latePolicy: LateOutcome;
  /** Set when the record is a saved grade, or was opened from one. */
  type?: "draft" | "final";
  savedAt?: string;
  finalizedAt?: string;
  /** The score a final grade was saved with. */
  totalScore?: SavedTotalScore;
}

/** The score saved with a final grade (`totalScoreOf` writes it); a file's may lack any of it. */
export interface SavedTotalScore extends UnknownMembers {
  rawScore?: number;
  finalScore?: number;
  finalPercentage?: number;
  totalMaxPoints?: number;
  penaltyApplied?: boolean;
  penaltyPercentage?: number;
  daysLate?: number;
  latePolicyDescription?: string;
  appliedPolicy?: LatePolicy | null;
  percentage?: number;
}

/** A draft or final grade of one student. */
export interface SavedGrade extends GradingData {
  type: "draft" | "final";
}

/** What is saved for a student: a final grade, a draft, or nothing. */
export type GradeStatus = "final" | "draft" | "none";
