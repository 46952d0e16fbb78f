// The least of the grading records that the foundation carries; the Grading
// Tool fills them.

import type { JsonObject } from "../json/jsonValue";
import type { Student } from "./class-list/classListTypes";

export interface CriterionGrading {
  criterionId: string;
  selectedLevel: string | null;
  customComments?: string;
  customPoints?: number | null;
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
  totalScore?: number;
}

/** The form of the AI Rubric Prompt; its fields belong to that page. */
export type AiPromptFormData = JsonObject;
