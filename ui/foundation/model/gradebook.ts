// The least of the grade book that the foundation carries and checks; the
// Grade Book owns the rest.

export interface GradeItem {
  id: string;
  name: string;
  weight: number;
  [key: string]: unknown;
}

export interface GradebookMetadata {
  courseCode?: string;
  courseName?: string;
  section?: string;
  term?: string;
  selectedProjectId?: string | null;
  programType?: string;
  gradingPolicy?: unknown;
  importedAt?: string;
  sourcePath?: string;
  [key: string]: unknown;
}

export interface Gradebook {
  projects: GradeItem[];
  students: unknown[];
  grades: Record<string, unknown>;
  metadata?: GradebookMetadata;
  [key: string]: unknown;
}

/** True when `projects` and `students` are lists and `grades` is an object. */
export function isGradebookShape(value: unknown): value is Gradebook {
  if (typeof value !== "object" || value === null) return false;
  const record = value as Record<string, unknown>;
  return Array.isArray(record.projects) && Array.isArray(record.students) && typeof record.grades === "object" && record.grades !== null;
}
