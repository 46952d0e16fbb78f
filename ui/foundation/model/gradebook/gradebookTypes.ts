// The grade book: grade items (columns), students (rows), one entry per
// student and item, and the course details. Every page and the session hold
// it as `readGradebook` gives it, so its ids are texts and its lists lists,
// and the members it does not declare are under `UNKNOWN_MEMBERS`.

import type { UnknownMembers } from "../../json/unknownMembers";

export type GradeSchemeId = "default" | "degree" | "diploma" | "percentage";

export interface GradeItem extends UnknownMembers {
  id: string;
  name: string;
  shortName?: string;
  /** Missing counts as 0. */
  maxPoints?: number;
  /** Missing counts as 0. */
  weight?: number;
  bonus?: boolean;
  /** Missing counts as true: only an explicit false caps the percentage at 100. */
  canExceed?: boolean;
  /** A `GradeSchemeId`; missing counts as "default". */
  scheme?: string;
  category?: string;
  created?: string;
}

export interface GradebookStudent extends UnknownMembers {
  id: string;
  name: string;
  email?: string;
  studentNumber?: string;
  program?: string;
  status?: string;
  _removedAt?: string;
}

/** One cell; `rawScore` null, missing or "" means no mark. */
export interface GradeEntry extends UnknownMembers {
  rawScore?: number | string | null;
  adjustedScore?: number;
  percentage?: number | string | null;
  letterGrade?: string;
  penaltyCounted?: boolean;
  lastModified?: string;
}

/** One student's cells by grade item id. */
export type GradeRow = Record<string, GradeEntry | null>;

export type GradeRows = Record<string, GradeRow>;

export interface GradebookMetadata extends UnknownMembers {
  courseName?: string;
  courseCode?: string;
  instructor?: string;
  section?: string;
  term?: string;
  created?: string | null;
  lastModified?: string | null;
  programType?: string;
  gradingPolicy?: string;
  selectedProjectId?: string | null;
  categories?: string[];
  sessionOnly?: boolean;
  importedAt?: string;
  sourcePath?: string;
  passingThreshold?: number;
}

export interface Gradebook extends UnknownMembers {
  projects: GradeItem[];
  students: GradebookStudent[];
  grades: GradeRows;
  metadata: GradebookMetadata;
}

export interface FinalGrade {
  percentage: number;
  letter: string;
}

/** The final grade of a student without a course percentage. */
export const NO_FINAL_GRADE: Readonly<FinalGrade> = Object.freeze({ percentage: 0, letter: "N/A" });

export interface GradeSchemeChoice {
  value: GradeSchemeId;
  label: string;
}

export const GRADE_SCHEMES: readonly Readonly<GradeSchemeChoice>[] = Object.freeze([
  { value: "default", label: "Course default" },
  { value: "degree", label: "Degree scale" },
  { value: "diploma", label: "Diploma scale" },
  { value: "percentage", label: "Percentage only" },
]);

/** The scheme chooser's labels, "Course default" naming the course program type when it is known. */
export function gradeSchemeChoices(programType: string | null | undefined): GradeSchemeChoice[] {
  return GRADE_SCHEMES.map((scheme) =>
    scheme.value === "default" && typeof programType === "string" && programType !== ""
      ? { value: scheme.value, label: `${scheme.label} (${programType})` }
      : { ...scheme },
  );
}
