// Every change the Grade Book makes to a grade book, as a pure function of
// the one it shows. Each edit stamps `lastModified`; its act normalises the
// result and writes it into the session whole.

import { numberOf, stringOf } from "../../foundation/json/jsonValue";
import type { ClassList } from "../../foundation/model/class-list/classListTypes";
import type { SavedGrade } from "../../foundation/model/grading-record/gradingRecordTypes";
import { effectiveScore, hasRawScore } from "../../foundation/model/gradebook/gradeCells";
import { canExceed, itemPercent, letterForItem, recomputeItemGrades, schemeOf } from "./gradebookModel";
import { entryFromSavedGrade, touched } from "../../foundation/model/gradebook/savedGradeEntry";
import { newGradeItem } from "../../foundation/model/gradebook/gradeItems";
import type { GradeEntry, GradeItem, GradeRow, Gradebook, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";


/** The number a text starts with; null when it starts with none. */
export function leadingNumber(text: string): number | null {
  const number = Number.parseFloat(text);
  return Number.isFinite(number) ? number : null;
}

/** A maximum or weight typed in a column header: its leading number, 0 without one, never below 0. */
export function headerNumber(text: string): number {
  return Math.max(0, leadingNumber(text) ?? 0);
}

function withItem(book: Gradebook, itemId: string, change: (item: GradeItem) => GradeItem): Gradebook {
  return { ...book, projects: book.projects.map((item) => (item.id === itemId ? change(item) : item)) };
}

function mapRows(book: Gradebook, change: (row: GradeRow, studentId: string) => GradeRow): Gradebook {
  const grades: Gradebook["grades"] = {};
  for (const [id, row] of Object.entries(book.grades)) grades[id] = change(row, id);
  return { ...book, grades };
}

// ---- grade items ----

export function addItem(book: Gradebook, now: Date): { book: Gradebook; item: GradeItem } {
  const item = newGradeItem(book.projects, now);
  return { book: touched({ ...book, projects: [...book.projects, item] }, now), item };
}

/** Whether the item `itemId` is there and its `field` is not `value` already: a header left as it was is no edit. */
function changes(book: Gradebook, itemId: string, field: "name" | "weight" | "maxPoints", value: string | number): boolean {
  const item = book.projects.find((candidate) => candidate.id === itemId);
  return item !== undefined && item[field] !== value;
}

export function renameItem(book: Gradebook, itemId: string, name: string, now: Date): Gradebook {
  if (!changes(book, itemId, "name", name)) return book;
  return touched(withItem(book, itemId, (item) => ({ ...item, name })), now);
}

export function setItemWeight(book: Gradebook, itemId: string, text: string, now: Date): Gradebook {
  if (!changes(book, itemId, "weight", headerNumber(text))) return book;
  return touched(withItem(book, itemId, (item) => ({ ...item, weight: headerNumber(text) })), now);
}

/** A new maximum, and the item's percentages and letters worked out again on it. */
export function setItemMaximum(book: Gradebook, itemId: string, text: string, programType: string, now: Date): Gradebook {
  if (!changes(book, itemId, "maxPoints", headerNumber(text))) return book;
  const next = withItem(book, itemId, (item) => ({ ...item, maxPoints: headerNumber(text) }));
  const changed = next.projects.filter((item) => item.id === itemId);
  return touched({ ...next, grades: recomputeItemGrades(next.grades, changed, programType) }, now);
}

export function removeItem(book: Gradebook, itemId: string, now: Date): Gradebook {
  const without = { ...book, projects: book.projects.filter((item) => item.id !== itemId) };
  return touched(
    mapRows(without, (row) => {
      if (!Object.hasOwn(row, itemId)) return row;
      const next = { ...row };
      delete next[itemId];
      return next;
    }),
    now,
  );
}

// ---- students ----

export interface NewStudent {
  name: string;
  studentNumber: string;
  email: string;
}

export function newStudentId(now: Date): string {
  return typeof crypto !== "undefined" && typeof crypto.randomUUID === "function" ? crypto.randomUUID() : `student_${now.getTime()}`;
}

export function addStudent(book: Gradebook, fields: NewStudent, id: string, now: Date): Gradebook {
  const student: GradebookStudent = { id, name: fields.name.trim(), email: fields.email.trim(), studentNumber: fields.studentNumber.trim() };
  const row: GradeRow = {};
  for (const item of book.projects) row[item.id] = null;
  return touched({ ...book, students: [...book.students, student], grades: { ...book.grades, [id]: row } }, now);
}

export function removeStudent(book: Gradebook, studentId: string, now: Date): Gradebook {
  const grades = { ...book.grades };
  delete grades[studentId];
  return touched({ ...book, students: book.students.filter((student) => student.id !== studentId), grades }, now);
}

// ---- marks ----

/** What a typed mark does: store a number, clear the cell, or nothing at all. */
export type MarkInput = { kind: "mark"; points: number } | { kind: "clear" } | { kind: "none" };

/** An empty field never stands for 0: it clears a mark that is there; a text without a number changes nothing. */
export function readMarkInput(text: string, hadMark: boolean): MarkInput {
  if (text.trim() === "") return hadMark ? { kind: "clear" } : { kind: "none" };
  const points = leadingNumber(text);
  return points === null ? { kind: "none" } : { kind: "mark", points };
}

export function markEntry(item: GradeItem, points: number, programType: string, now: Date): GradeEntry {
  const percentage = itemPercent(item, points);
  return { rawScore: points, percentage, letterGrade: letterForItem(item, percentage, programType), lastModified: now.toISOString() };
}

function withCell(book: Gradebook, studentId: string, itemId: string, entry: GradeEntry | null): Gradebook {
  const row = book.grades[studentId] ?? {};
  return { ...book, grades: { ...book.grades, [studentId]: { ...row, [itemId]: entry } } };
}

/**
 * The cell after a typed mark; the same grade book when the input changes
 * nothing. The points the cell shows typed again keep the cell as it is, a
 * late penalty counted in it too.
 */
export function enterMark(book: Gradebook, studentId: string, itemId: string, input: MarkInput, programType: string, now: Date): Gradebook {
  const item = book.projects.find((candidate) => candidate.id === itemId);
  if (item === undefined || input.kind === "none") return book;
  if (input.kind === "mark" && effectiveScore(book.grades[studentId]?.[itemId]) === input.points) return book;
  const entry = input.kind === "clear" ? null : markEntry(item, input.points, programType, now);
  return touched(withCell(book, studentId, itemId, entry), now);
}

// ---- Import from Grading Tool ----

export interface SavedGrades {
  finalGrades: Readonly<Record<string, SavedGrade | null | undefined>>;
  drafts: Readonly<Record<string, SavedGrade | null | undefined>>;
}

export function hasSavedGrades({ finalGrades, drafts }: SavedGrades): boolean {
  return Object.keys(finalGrades).length > 0 || Object.keys(drafts).length > 0;
}

/** The students' saved grades (final, else draft) in the item's column; how many were taken. */
export function importSavedGrades(book: Gradebook, itemId: string, saved: SavedGrades, programType: string, now: Date): { book: Gradebook; count: number } {
  const item = book.projects.find((candidate) => candidate.id === itemId);
  if (item === undefined) return { book, count: 0 };
  let next = book;
  let count = 0;
  for (const student of book.students) {
    const grade = saved.finalGrades[student.id] ?? saved.drafts[student.id];
    const entry = entryFromSavedGrade(item, grade, programType, now);
    if (entry === null) continue;
    next = withCell(next, student.id, itemId, entry);
    count += 1;
  }
  return { book: count === 0 ? book : touched(next, now), count };
}

/** The students whose marks in the item an import of saved grades would replace. */
export function savedGradesOverwrite(book: Gradebook, itemId: string, saved: SavedGrades): number {
  return book.students.filter((student) => {
    const grade = saved.finalGrades[student.id] ?? saved.drafts[student.id];
    const current = book.grades[student.id]?.[itemId];
    return grade?.totalScore !== undefined && hasRawScore(current);
  }).length;
}

// ---- Create from Class List ----

const DEFAULT_ITEM_COUNT = 4;


export function gradebookFromClassList(classList: ClassList, now: Date): Gradebook {
  const at = now.toISOString();
  const projects: GradeItem[] = Array.from({ length: DEFAULT_ITEM_COUNT }, (_unused, index) => ({
    id: `project_${index + 1}`,
    name: `Project ${index + 1}`,
    maxPoints: 100,
    weight: 25,
    created: at,
  }));
  const students: GradebookStudent[] = classList.students.map((student) => ({
    id: student.id,
    name: stringOf(student.name),
    email: stringOf(student.email),
    studentNumber: stringOf(student.studentNumber),
    program: stringOf(student.program),
  }));
  const course = classList.courseMetadata ?? {};
  const programType = stringOf(course.programType) === "" ? "degree" : stringOf(course.programType);
  return {
    projects,
    students,
    grades: {},
    metadata: {
      courseName: stringOf(course.courseName),
      courseCode: stringOf(course.courseCode),
      instructor: stringOf(course.instructor),
      term: String(now.getFullYear()),
      created: at,
      lastModified: at,
      programType,
      gradingPolicy: programType,
      sessionOnly: true,
    },
  };
}

/** The course program type written into the metadata, without touching `lastModified`. */
export function withProgramType(book: Gradebook, programType: string): Gradebook {
  return { ...book, metadata: { ...book.metadata, programType, gradingPolicy: programType } };
}

// ---- the bulk editor ----

export interface BulkItemRow {
  id: string;
  name: string;
  shortName: string;
  maxPoints: number | "";
  weight: number | "";
  bonus: boolean;
  canExceed: boolean;
  scheme: string;
  category: string;
}

export function bulkRowsOf(items: readonly GradeItem[]): BulkItemRow[] {
  return items.map((item) => ({
    id: item.id,
    name: stringOf(item.name),
    shortName: stringOf(item.shortName),
    maxPoints: numberOf(item.maxPoints) ?? 0,
    weight: numberOf(item.weight) ?? 0,
    bonus: item.bonus === true,
    canExceed: canExceed(item),
    scheme: schemeOf(item),
    category: stringOf(item.category),
  }));
}

/** Total weight of the rows that are not bonus rows, and of the bonus rows. */
export function bulkWeights(rows: readonly BulkItemRow[]): { total: number; bonus: number } {
  let total = 0;
  let bonus = 0;
  for (const row of rows) {
    const weight = numberOf(row.weight) ?? 0;
    if (row.bonus) bonus += weight;
    else total += weight;
  }
  return { total: Math.round(total * 100) / 100, bonus: Math.round(bonus * 100) / 100 };
}

export const MAX_POINTS_NEEDED = "Max points must be more than 0.";

export function validateBulkRows(rows: readonly BulkItemRow[]): string | null {
  return rows.some((row) => (numberOf(row.maxPoints) ?? 0) <= 0) ? MAX_POINTS_NEEDED : null;
}

/** The items in the rows' order and values; the marks of items whose maximum, capping or scheme changed worked out again. */
export function applyBulkEdit(book: Gradebook, rows: readonly BulkItemRow[], categories: readonly string[] | undefined, programType: string, now: Date): Gradebook {
  const byId = new Map(book.projects.map((item) => [item.id, item]));
  const changed: GradeItem[] = [];
  const projects = rows.flatMap((row): GradeItem[] => {
    const before = byId.get(row.id);
    if (before === undefined) return [];
    const item: GradeItem = {
      ...before,
      name: row.name.trim(),
      shortName: row.shortName.trim(),
      maxPoints: numberOf(row.maxPoints) ?? 0,
      weight: numberOf(row.weight) ?? 0,
      bonus: row.bonus,
      canExceed: row.canExceed,
      scheme: row.scheme === "" ? "default" : row.scheme,
      category: row.category,
    };
    if (item.maxPoints !== numberOf(before.maxPoints) || canExceed(item) !== canExceed(before) || schemeOf(item) !== schemeOf(before)) changed.push(item);
    return [item];
  });
  const metadata = categories === undefined ? book.metadata : { ...book.metadata, categories: [...categories] };
  return touched({ ...book, projects, metadata, grades: recomputeItemGrades(book.grades, changed, programType) }, now);
}
