// A reloaded roster against the current one: who is new, whose details the
// upload corrects and who is missing, and the roster and grade book that
// follow. Pure.

import { trimmedText } from "../../json/jsonValue";
import type { Gradebook } from "../gradebook/gradebookTypes";
import { defaultProgress } from "./classListMerge";
import type { ClassList, GradingProgress, Student } from "./classListTypes";

/** The fields a reload may correct on a student already in the roster. */
export const CORRECTED_FIELDS = ["name", "email", "program", "level", "campus", "status", "component"] as const;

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
      const value = trimmedText(student[field]);
      return value !== "" && value !== trimmedText(old[field]);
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
      const value = trimmedText(upload[field]);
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
      const value = trimmedText(upload[field]);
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
      name: trimmedText(student.name),
      email: trimmedText(student.email),
      studentNumber: trimmedText(student.studentNumber),
      program: trimmedText(student.program),
    });
    grades[student.id] = Object.fromEntries(book.projects.map((item) => [item.id, null]));
  }
  return { ...book, students, grades, metadata: { ...book.metadata, lastModified: now.toISOString() } };
}

/** "1 student", "0 students", "2 students". */
