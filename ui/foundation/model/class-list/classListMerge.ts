// A reloaded class list carried into the running grading session and the
// grade book: nobody's work is lost. Students who are gone stay, marked as
// removed; new students join at the end; changed details are taken over.

import type { CourseMetadata, GradingProgress, GradingSession, Student } from "./classListTypes";
import type { Gradebook as SessionGradebook } from "../gradebook/gradebookTypes";

/** The fields a reloaded student's record brings with it. */
export const RELOADED_STUDENT_FIELDS = ["name", "email", "program", "level", "campus", "status", "component", "studentNumber"] as const;

export const REMOVED_STATUS = "removed";

/** A reloaded class list: its students and their progress, with the course it names. */
export interface ReloadedRoster {
  mergedStudents: readonly Student[];
  mergedProgress: readonly (GradingProgress | null | undefined)[];
  courseMetadata: CourseMetadata | null | undefined;
}

export function defaultProgress(): GradingProgress {
  return { status: "pending", gradeType: null, lastModified: null };
}

const present = (value: unknown): boolean => value !== undefined && value !== null && value !== "";

function idOf(record: { id: string }): string | null {
  return record.id !== "" ? record.id : null;
}

function indexById<T extends { id: string }>(records: readonly T[]): Map<string, T> {
  const byId = new Map<string, T>();
  for (const record of records) {
    const id = idOf(record);
    if (id !== null && !byId.has(id)) byId.set(id, record);
  }
  return byId;
}

type Marked = { status?: string; _removedAt?: string };

function markedRemoved<T extends Marked>(record: T, at: string): T {
  return { ...record, status: REMOVED_STATUS, _removedAt: at };
}

/**
 * A returning student loses the removed mark: the status its reloaded row
 * carries takes its place; without one the mark is dropped (`blank` in its place).
 */
function returning<T extends Marked>(record: T, reloaded: Student, blank?: string): T {
  const rest: T = { ...record };
  delete rest._removedAt;
  delete rest.status;
  if (present(reloaded.status)) return { ...rest, status: reloaded.status };
  return blank === undefined ? rest : { ...rest, status: blank };
}

/** The session's student with the reloaded details that differ; the same record when none does. */
function updatedStudent(current: Student, reloaded: Student): Student {
  let next: Student | null = null;
  for (const field of RELOADED_STUDENT_FIELDS) {
    const value = reloaded[field];
    if (!present(value) || value === current[field]) continue;
    next = { ...(next ?? current), [field]: value };
  }
  const updated = next ?? current;
  return current.status === REMOVED_STATUS ? returning(updated, reloaded, "") : updated;
}

function mergedSession(session: GradingSession, merge: ReloadedRoster, at: string): GradingSession {
  const data = session.classListData;
  if (!session.active || data === null) return session;
  const reloadedById = indexById(merge.mergedStudents);
  const students: Student[] = [];
  const progress: GradingProgress[] = [];
  data.students.forEach((student, index) => {
    const own = data.gradingProgress[index] ?? defaultProgress();
    const id = idOf(student);
    const reloaded = id === null ? undefined : reloadedById.get(id);
    students.push(reloaded === undefined ? markedRemoved(student, at) : updatedStudent(student, reloaded));
    progress.push(own);
  });
  const known = new Set(data.students.map(idOf));
  const previousCount = students.length;
  merge.mergedStudents.forEach((student, index) => {
    const id = idOf(student);
    if (id === null || known.has(id)) return;
    known.add(id);
    students.push(student);
    progress.push(merge.mergedProgress[index] ?? defaultProgress());
  });
  const last = Math.max(0, students.length - 1);
  const currentStudentIndex = session.currentStudentIndex >= students.length ? last : session.currentStudentIndex;
  console.info("\u2705 Grading session synced with reload:", {
    previousCount: data.students.length,
    newCount: students.length,
    added: students.length - previousCount,
  });
  return {
    ...session,
    currentStudentIndex,
    currentStudent: students[currentStudentIndex] ?? null,
    classListData: {
      ...data,
      students,
      gradingProgress: progress,
      courseMetadata: { ...data.courseMetadata, ...merge.courseMetadata, totalStudents: students.length },
    },
  };
}

function mergedGradeBook(book: SessionGradebook, reloadedById: ReadonlyMap<string, Student>, at: string): SessionGradebook {
  const students = book.students.map((student) => {
    const id = idOf(student);
    const reloaded = id === null ? undefined : reloadedById.get(id);
    if (reloaded === undefined) return markedRemoved(student, at);
    return student.status === REMOVED_STATUS ? returning(student, reloaded) : student;
  });
  return { ...book, students, metadata: { ...book.metadata, lastModified: at } };
}

/** The running grading session and the grade book in step with a reloaded class list, as one value. */
export function reloadedIntoSession<T extends { gradingSession: GradingSession; gradeBook: SessionGradebook | null }>(
  parts: T,
  merge: ReloadedRoster,
  now: Date,
): T {
  const at = now.toISOString();
  const gradingSession = mergedSession(parts.gradingSession, merge, at);
  const gradeBook = parts.gradeBook === null ? null : mergedGradeBook(parts.gradeBook, indexById(merge.mergedStudents), at);
  return { ...parts, gradingSession, gradeBook };
}
