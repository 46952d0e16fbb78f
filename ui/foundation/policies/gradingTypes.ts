// The grading-policy model: letter scales per program type, kept as JSON in
// the settings store.

export const PROGRAM_TYPES = [
  "Certificate",
  "Diploma",
  "Advanced Diploma",
  "Degree",
  "Graduate Certificate",
  "Apprenticeship",
  "Other",
] as const;

export type ProgramType = (typeof PROGRAM_TYPES)[number];

/** One letter of a policy's scale; the row covers lowPercent <= p <= highPercent. */
export interface GradeScaleRow {
  alphaGrade: string;
  gradePoint: number;
  lowPercent: number;
  highPercent: number;
  description: string;
}

export interface GradingPolicy {
  id: string;
  name: string;
  description: string;
  sourceUrl: string;
  isHistoric: boolean;
  effectiveFrom: string;
  associatedProgramTypes: string[];
  /** Always an equal copy of `associatedProgramTypes`. */
  programTypes: string[];
  isActive: boolean;
  /** A built-in policy; the Policy Manager offers no delete for it. */
  isDefault?: boolean;
  gradeScale: GradeScaleRow[];
}

/** A policy as the Policy Manager hands it in to be created: everything but the id. */
export type NewGradingPolicy = Omit<Partial<GradingPolicy>, "id">;

/** One row of a letter scale as the grade lookup uses it. */
export interface LetterScaleRow {
  letter: string;
  gpa: number;
  low: number;
  high: number;
}

export type ScaleFamily = "degree" | "diploma";

export interface LetterGrade {
  letter: string;
  gpa: number;
  rangeLow: number;
  rangeHigh: number;
}

export interface PolicyFilters {
  programType?: string | undefined;
  isActive?: boolean | undefined;
}

export interface PolicyServiceResult<T> {
  data: T;
  success: boolean;
  error?: string;
}

export interface GradeCalculation {
  letterGrade: string;
  letter: string;
  gpaPoints: number;
  passingGrade: boolean;
  percentage: number;
  policy?: { id: string; name: string };
  error?: string;
}

export interface PolicyValidation {
  isValid: boolean;
  errors: string[];
}

export interface ProgramTypeChoice {
  value: ProgramType;
  label: string;
}

/** Program type to the id of the policy chosen for it. */
export type ProgramPolicyDefaults = Record<string, string>;
