// The least of the class-list records that the foundation carries; the
// class-list reader builds them.

/** A student's fields, each a text: the columns a class list's sheet gives. */
export const STUDENT_FIELDS = ["component", "id", "name", "email", "program", "level", "campus", "status"] as const;
export type StudentField = (typeof STUDENT_FIELDS)[number];

export interface Student {
  component: string;
  id: string;
  name: string;
  email: string;
  program: string;
  level: string;
  campus: string;
  status: string;
  [key: string]: unknown;
}

export type GradingStatus = "pending" | "not_started" | "completed_draft" | "completed_final";

export interface GradingProgress {
  status: GradingStatus;
  lastModified: string | null;
  gradeType: "draft" | "final" | null;
  [key: string]: unknown;
}

export interface CourseMetadata {
  courseCode?: string;
  courseName?: string;
  section?: string;
  campus?: string;
  instructor?: string;
  professors?: string;
  term?: string;
  hours?: string;
  gradeScale?: string;
  department?: string;
  totalStudents?: number;
  programType?: string;
  [key: string]: unknown;
}

export interface ClassList {
  students: Student[];
  gradingProgress: GradingProgress[];
  courseMetadata?: CourseMetadata;
  fileName?: string;
  fileSize?: number;
  importTime?: string;
  validation?: { validationScore: number; issues: string[] };
  [key: string]: unknown;
}

/** The batch grading session over a class list. */
export interface GradingSession {
  active: boolean;
  classListData: Pick<ClassList, "students" | "gradingProgress" | "courseMetadata"> | null;
  currentStudentIndex: number;
  currentStudent: Student | null;
  startedAt: string | null;
}

export const IDLE_GRADING_SESSION: Readonly<GradingSession> = Object.freeze({
  active: false,
  classListData: null,
  currentStudentIndex: 0,
  currentStudent: null,
  startedAt: null,
});
