// The built-in grading policies, the seed policy of a first start, the
// fallback letter scales, the program-type rules and the grade lookup. Pure.

import { roundHalfUp } from "../rubric/roundHalfUp";
import {
  PROGRAM_TYPES,
  type GradeScaleRow,
  type GradingPolicy,
  type LetterGrade,
  type LetterScaleRow,
  type ProgramType,
  type ScaleFamily,
} from "./gradingTypes";

// The college's published policy text. Shown as a link by the Policy Manager.
const POLICY_SOURCE_URL = "https://www.brindlewood.example/policies/grading-appendix-a";

const DESCRIPTIONS = {
  aPlus: "Achievement in course learning outcomes is outstanding and warrants unique and distinguished recognition.",
  a: "Considerable evidence of original thinking; demonstrated capacity to analyze, integrate and extend concepts; outstanding grasp of subject matter; consistent demonstration of practice with no supervision and guidance.",
  bPlus: "Achievement in course learning outcomes is acceptable and meets above average standards with solid grasp of subject matter; minimal supervision required.",
  b: "Evidence of solid grasp of subject matter; reasonable understanding of relevant ideas; some evidence of critical capacity and analysis; clear connections of ideas and numerous extensions; reasonable demonstration of practice with minimal supervision and guidance.",
  cPlus: "Achievement in course learning outcomes meets average standards with some understanding and periodic supervision needed; minimal connections of ideas and extensions.",
  cDiploma: "Achievement in course learning outcomes meets average standards with minimal connections of ideas and extensions; periodic supervision and guidance.",
  cDegree: "Satisfactory performance meeting the minimum passing threshold for degree programs.",
  d: "Marginal achievement with minimal understanding and constant supervision required.",
  f: "Achievement in course learning outcomes is inadequate and fails to meet minimal standards.",
} as const;

function row(alphaGrade: string, gradePoint: number, lowPercent: number, highPercent: number, description: string): GradeScaleRow {
  return { alphaGrade, gradePoint, lowPercent, highPercent, description };
}

const UPPER_ROWS = (): GradeScaleRow[] => [
  row("A+", 4, 90, 100, DESCRIPTIONS.aPlus),
  row("A", 3.75, 80, 89, DESCRIPTIONS.a),
  row("B+", 3.5, 75, 79, DESCRIPTIONS.bPlus),
  row("B", 3, 70, 74, DESCRIPTIONS.b),
  row("C+", 2.5, 65, 69, DESCRIPTIONS.cPlus),
];

function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null) {
    for (const member of Object.values(value)) deepFreeze(member);
    Object.freeze(value);
  }
  return value;
}

export const BUILT_IN_GRADING_POLICIES: readonly GradingPolicy[] = deepFreeze([
  {
    id: "brindlewood-current-diploma",
    name: "Default Grading System – Current (Diploma/Certificate)",
    description: "Current grading system based on Grading Appendix A for diploma, certificate, and advanced diploma programs.",
    sourceUrl: POLICY_SOURCE_URL,
    isHistoric: false,
    effectiveFrom: "2024-11-20",
    associatedProgramTypes: ["Certificate", "Diploma", "Advanced Diploma"],
    programTypes: ["Certificate", "Diploma", "Advanced Diploma"],
    isActive: true,
    gradeScale: [...UPPER_ROWS(), row("C", 2, 60, 64, DESCRIPTIONS.cDiploma), row("D", 1, 55, 59, DESCRIPTIONS.d), row("F", 0, 0, 54, DESCRIPTIONS.f)],
  },
  {
    id: "brindlewood-current-degree",
    name: "Default Grading System – Current (Degree)",
    description: "Current grading system based on Grading Appendix A for degree and graduate certificate programs (minimum passing grade of 60%).",
    sourceUrl: POLICY_SOURCE_URL,
    isHistoric: false,
    effectiveFrom: "2024-11-20",
    associatedProgramTypes: ["Degree", "Graduate Certificate"],
    programTypes: ["Degree", "Graduate Certificate"],
    isActive: true,
    gradeScale: [...UPPER_ROWS(), row("C", 2, 60, 64, DESCRIPTIONS.cDegree), row("F", 0, 0, 59, DESCRIPTIONS.f)],
  },
]);

/** A built-in policy that older versions shipped; it is dropped from stored lists. */
export const RETIRED_BUILT_IN_POLICY_ID = "brindlewood-historic-standard";

/** The list a store without any policy list starts from. Inactive, so never chosen for a program type. */
export const SEED_GRADING_POLICY: GradingPolicy = deepFreeze({
  id: "standard-2024",
  name: "Standard (Current)",
  description: "Standard grading policy for degree, diploma, certificate, and graduate certificate programs",
  sourceUrl: "",
  isHistoric: false,
  effectiveFrom: "",
  associatedProgramTypes: ["Degree", "Diploma", "Certificate", "Graduate Certificate"],
  programTypes: ["Degree", "Diploma", "Certificate", "Graduate Certificate"],
  isActive: false,
  isDefault: true,
  gradeScale: [
    row("A+", 4, 90, 100, "Excellent"),
    row("A", 3.75, 80, 89, "Excellent"),
    row("B+", 3.25, 75, 79, "Very good"),
    row("B", 3, 70, 74, "Good"),
    row("C+", 2.25, 65, 69, "Satisfactory"),
    row("C", 2, 60, 64, "Satisfactory"),
    row("D", 1, 55, 59, "Marginal"),
    row("F", 0, 0, 54, "Fail"),
  ],
});

function letterRow(letter: string, gpa: number, low: number, high: number): LetterScaleRow {
  return { letter, gpa, low, high };
}

const UPPER_LETTERS = (): LetterScaleRow[] => [
  letterRow("A+", 4, 90, 100),
  letterRow("A", 3.75, 80, 89),
  letterRow("B+", 3.5, 75, 79),
  letterRow("B", 3, 70, 74),
  letterRow("C+", 2.5, 65, 69),
  letterRow("C", 2, 60, 64),
];

/** The letter scales used when no policy's scale is known for a program type, highest first. */
export const GPA_SCALES: Readonly<Record<ScaleFamily, readonly LetterScaleRow[]>> = deepFreeze({
  degree: [...UPPER_LETTERS(), letterRow("F", 0, 0, 59)],
  diploma: [...UPPER_LETTERS(), letterRow("D", 1, 55, 59), letterRow("F", 0, 0, 54)],
});

const LABELS: Readonly<Record<ProgramType, string>> = {
  Certificate: "Certificate Programs",
  Diploma: "Diploma Programs",
  "Advanced Diploma": "Advanced Diploma",
  Degree: "Degree Programs",
  "Graduate Certificate": "Graduate Certificate",
  Apprenticeship: "Apprenticeship",
  Other: "Other",
};

function isProgramType(value: string): value is ProgramType {
  return (PROGRAM_TYPES as readonly string[]).includes(value);
}

/** The display label of a program type; "Other" for any type it does not know. */
export function programTypeLabel(type: string): string {
  return isProgramType(type) ? LABELS[type] : "Other";
}

const PROGRAM_TYPE_ALIASES: Readonly<Record<string, ProgramType>> = {
  degree: "Degree",
  diploma: "Diploma",
  certificate: "Certificate",
  advanced: "Advanced Diploma",
  "advanced diploma": "Advanced Diploma",
  grad: "Graduate Certificate",
  "graduate certificate": "Graduate Certificate",
  apprenticeship: "Apprenticeship",
};

/**
 * The canonical program type: none for an empty value; one of the program
 * types when the text names one (ignoring case and surrounding blanks) or is
 * one of their short forms; any other text unchanged.
 */
export function normalizeProgramType(type: string | null | undefined): string | null {
  if (typeof type !== "string" || type.trim() === "") return null;
  const lower = type.trim().toLowerCase();
  const named = PROGRAM_TYPES.find((candidate) => candidate.toLowerCase() === lower);
  if (named !== undefined) return named;
  return PROGRAM_TYPE_ALIASES[lower] ?? type;
}

const SCALE_KEY_ALIASES: Readonly<Record<string, string>> = {
  advanced: "advanced diploma",
  grad: "graduate certificate",
  "degree programs": "degree",
  "diploma programs": "diploma",
  "certificate programs": "certificate",
};

/** The key a program type's synced scale is kept under. */
export function scaleKey(type: string | null | undefined): string {
  const key = (type ?? "").trim().toLowerCase();
  return SCALE_KEY_ALIASES[key] ?? key;
}

const DEGREE_FAMILY = new Set(["degree", "degree programs", "graduate certificate", "grad"]);

/** Which fallback scale a program type uses: degree for degree-level types, diploma for all others and for none. */
export function fallbackScaleFamily(type: string | null | undefined): ScaleFamily {
  return DEGREE_FAMILY.has((type ?? "").trim().toLowerCase()) ? "degree" : "diploma";
}

/** A percentage as the lookup reads it: rounded half up and clamped to 0..100; anything but a number counts as 0. */
export function lookupPercent(percent: unknown): number {
  if (typeof percent !== "number" || Number.isNaN(percent)) return 0;
  return Math.min(100, Math.max(0, roundHalfUp(percent)));
}

const NO_GRADE: LetterGrade = { letter: "F", gpa: 0, rangeLow: 0, rangeHigh: 0 };

/**
 * The row of a scale (highest first) for a percentage: the first whose range
 * holds it; in a gap the first whose lower bound it reaches; else the last.
 */
export function lookupLetterGrade(rows: readonly LetterScaleRow[], percent: unknown): LetterGrade {
  const p = lookupPercent(percent);
  const found = rows.find((entry) => entry.low <= p && p <= entry.high) ?? rows.find((entry) => entry.low <= p) ?? rows.at(-1);
  if (found === undefined) return { ...NO_GRADE };
  return { letter: found.letter, gpa: found.gpa, rangeLow: found.low, rangeHigh: found.high };
}

/** Rows sorted by their lower bound from highest to lowest; rows with equal bounds keep their order. */
export function sortedHighestFirst(rows: readonly LetterScaleRow[]): LetterScaleRow[] {
  return [...rows].sort((first, second) => second.low - first.low);
}
