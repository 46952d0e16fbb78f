// The roster's rules: progress kept in step with the saved grades, the class
// counts, and the comparison of a reloaded roster with the current one. Pure.

import type { ClassList, GradingProgress, Student } from "../foundation/model/class-list/classListTypes";
import type { Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import type { GradeStatus } from "../foundation/assessment/gradeOperations";
import { roundHalfUp } from "../foundation/rubric/roundHalfUp";
import { defaultProgress } from "../foundation/model/class-list/classListMerge";

/** The fields a reload may correct on a student already in the roster. */
export const CORRECTED_FIELDS = ["name", "email", "program", "level", "campus", "status", "component"] as const;

export type RowState = GradeStatus;

export function rowState(progress: GradingProgress | null | undefined, status: GradeStatus): RowState {
  return progress?.status === "not_started" ? "none" : status;
}

export interface ClassCounts {
  final: number;
  draft: number;
  completed: number;
  total: number;
  percentage: number;
}

export function classGradingCounts(classList: ClassList | null, statusOf: (studentId: string) => GradeStatus): ClassCounts {
  const students = classList?.students ?? [];
  let final = 0;
  let draft = 0;
  students.forEach((student, index) => {
    if (classList?.gradingProgress[index]?.status === "not_started") return;
    const status = statusOf(student.id);
    if (status === "final") final += 1;
    else if (status === "draft") draft += 1;
  });
  const total = students.length;
  const completed = final + draft;
  return { final, draft, completed, total, percentage: total === 0 ? 0 : roundHalfUp((completed / total) * 100) };
}

const trimmed = (value: unknown): string => (typeof value === "string" ? value.trim() : typeof value === "number" ? String(value) : "");

export interface RosterComparison {
  added: Student[];
  corrected: Student[];
  missing: Student[];
}

export function compareRoster(current: readonly Student[], uploaded: readonly Student[]): RosterComparison {
  const currentById = new Map(current.map((student) => [student.id, student]));
  const uploadedIds = new Set(uploaded.map((student) => student.id));
  const added = uploaded.filter((student) => !currentById.has(student.id));
  const corrected = uploaded.filter((student) => {
    const old = currentById.get(student.id);
    if (old === undefined) return false;
    return CORRECTED_FIELDS.some((field) => {
      const value = trimmed(student[field]);
      return value !== "" && value !== trimmed(old[field]);
    });
  });
  const missing = current.filter((student) => !uploadedIds.has(student.id));
  return { added, corrected, missing };
}

export interface MergedRoster {
  students: Student[];
  progress: GradingProgress[];
}

/** The old roster in its order with the corrections, then the new students with pending progress. */
export function mergeRoster(classList: ClassList, comparison: RosterComparison): MergedRoster {
  const corrections = new Map(comparison.corrected.map((student) => [student.id, student]));
  const students = classList.students.map((student) => {
    const upload = corrections.get(student.id);
    if (upload === undefined) return student;
    const next: Student = { ...student };
    for (const field of CORRECTED_FIELDS) {
      const value = trimmed(upload[field]);
      if (value !== "") next[field] = value;
    }
    return next;
  });
  const progress = classList.students.map((_, index) => classList.gradingProgress[index] ?? defaultProgress());
  for (const student of comparison.added) {
    students.push(student);
    progress.push(defaultProgress());
  }
  return { students, progress };
}

/** The grade book with corrected students' details and the new students appended with empty marks. */
export function gradeBookAfterReload(book: Gradebook, comparison: RosterComparison, now: Date): Gradebook {
  const corrections = new Map(comparison.corrected.map((student) => [student.id, student]));
  const students = book.students.map((entry) => {
    const upload = corrections.get(entry.id);
    if (upload === undefined) return entry;
    const next = { ...entry };
    for (const field of ["name", "email", "program"] as const) {
      const value = trimmed(upload[field]);
      if (value !== "") next[field] = value;
    }
    return next;
  });
  const known = new Set(students.map((entry) => entry.id));
  const grades = { ...book.grades };
  for (const student of comparison.added) {
    if (known.has(student.id)) continue;
    known.add(student.id);
    students.push({
      id: student.id,
      name: trimmed(student.name),
      email: trimmed(student.email),
      studentNumber: trimmed(student.studentNumber),
      program: trimmed(student.program),
    });
    grades[student.id] = Object.fromEntries(book.projects.map((item) => [item.id, null]));
  }
  return { ...book, students, grades, metadata: { ...book.metadata, lastModified: now.toISOString() } };
}

/** "1 student", "0 students", "2 students". */
export function studentCount(count: number): string {
  return `${count} ${count === 1 ? "student" : "students"}`;
}
