// The least of the class-list records that the foundation carries; the
// class-list reader builds them, the members they do not declare under
// `UNKNOWN_MEMBERS`.

import type { UnknownMembers } from "../../json/unknownMembers";

/** A student's fields, each a text: the columns a class list's sheet gives. */
export const STUDENT_FIELDS = ["component", "id", "name", "email", "program", "level", "campus", "status"] as const;
export type StudentField = (typeof STUDENT_FIELDS)[number];

export interface Student extends UnknownMembers {
  component: string;
  id: string;
  name: string;
  email: string;
  program: string;
  level: string;
  campus: string;
  status: string;
  /** Kept from older sessions and other grade books: the number a school gives, and the name in two parts. */
  studentNumber?: string;
  firstName?: string;
  lastName?: string;
  /** When a reload no longer listed the student, who stays marked "removed". */
  _removedAt?: string;
}

export type GradingStatus = "pending" | "not_started" | "completed_draft" | "completed_final";

export interface GradingProgress extends UnknownMembers {
  status: GradingStatus;
  lastModified: string | null;
  gradeType: "draft" | "final" | null;
}

export interface CourseMetadata extends UnknownMembers {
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
}

/** One reload of the roster during a run, newest last. */
export interface ReloadEntry extends UnknownMembers {
  fileName?: string;
  reloadTime?: string;
  added?: number;
  updated?: number;
}

export interface ClassList extends UnknownMembers {
  students: Student[];
  gradingProgress: GradingProgress[];
  courseMetadata?: CourseMetadata;
  fileName?: string;
  fileSize?: number;
  importTime?: string;
  validation?: ClassListValidationNote;
  reloadHistory?: ReloadEntry[];
}

export interface ClassListValidationNote extends UnknownMembers {
  validationScore: number;
  issues: string[];
  /** What the reader said of the file as a whole (columns it could not read); only when it said something. */
  notes?: string[];
}

/** The batch grading session over a class list. */
export interface GradingSession extends UnknownMembers {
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
