// The grade book's JSON files: the whole grade book and one item's marks, out
// and in, with their file names and the checks an imported file must pass.
// Pure; the page reads and saves the files.

import { isRecord, numberOf, parseJsonText, stringOf, textOf } from "../../foundation/json/jsonValue";
import { letterGradeForPercent } from "../../foundation/policies/gradingPolicies";
import { roundHalfUp } from "../../foundation/rubric/roundHalfUp";
import { effectiveScore, hasRawScore } from "../../foundation/model/gradebook/gradeCells";
import { normalizeGradebook, shownLetter } from "./gradebookModel";
import type { GradeEntry, GradeItem, Gradebook, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";
import { jsonText } from "../../foundation/json/unknownMembers";

export const JSON_TYPE = "application/json";
export const EXPORT_VERSION = "1.0";
export const NO_GRADEBOOK_TO_EXPORT = "No gradebook data to export. Please import or set up a gradebook first.";
export const NO_ITEM_DATA_TO_EXPORT = "No gradebook data to export.";
export const SESSION_ONLY_NOTE = "\u26a0\ufe0f Data will be cleared after 1 hour or when application restarts.";

/** A message about a grade book put in the session; it warns of clearing only while the session timer runs. */
export const withSessionNote = (message: string, timerOn: boolean): string => (timerOn ? `${message}\n\n${SESSION_ONLY_NOTE}` : message);

/** The date of a file name: today in UTC as YYYY-MM-DD. */
export const dateStamp = (now: Date): string => now.toISOString().slice(0, 10);


export function gradebookFileName(book: Gradebook, extension: "json" | "xlsx" | "html", now: Date): string {
  const course = stringOf(book.metadata.courseCode) === "" ? "course" : stringOf(book.metadata.courseCode);
  return `gradebook_${course}_${dateStamp(now)}.${extension}`;
}

export function itemFileName(item: GradeItem, now: Date): string {
  return `project_${stringOf(item.name).replace(/[^A-Za-z0-9]/g, "_")}_${dateStamp(now)}.json`;
}

export const hasStudents = (book: Gradebook | null | undefined): book is Gradebook => book !== null && book !== undefined && book.students.length > 0;

// ---- exports ----

/** The whole grade book with the export's own keys after it, as the file's text. */
export function gradebookExportText(book: Gradebook, now: Date): string {
  const { projects, students, grades, metadata } = book;
  const file = { projects, students, grades, metadata, exportedAt: now.toISOString(), version: EXPORT_VERSION, sessionExport: true, privacyCompliant: true };
  return jsonText(file, 2);
}

/**
 * One student's mark in a column file. A late-adjusted score goes with it, or
 * an import would give the student the points before the penalty.
 */
function gradeRecord(item: GradeItem, entry: GradeEntry, programType: string): Record<string, unknown> {
  return {
    rawScore: entry.rawScore,
    adjustedScore: numberOf(entry.adjustedScore) ?? undefined,
    percentage: entry.percentage,
    letterGrade: shownLetter(item, entry, programType),
    lastModified: entry.lastModified ?? null,
  };
}

export function itemExportText(book: Gradebook, item: GradeItem, programType: string, now: Date): string {
  const studentGrades = book.students.map((student) => {
    const entry = book.grades[student.id]?.[item.id];
    return {
      studentId: student.id,
      studentNumber: stringOf(student.studentNumber),
      name: student.name,
      email: stringOf(student.email),
      grade: isRecord(entry) ? gradeRecord(item, entry, programType) : null,
    };
  });
  const file = {
    projectTitle: item.name,
    projectId: item.id,
    maxPoints: item.maxPoints,
    weight: item.weight,
    exportedAt: now.toISOString(),
    version: EXPORT_VERSION,
    courseCode: stringOf(book.metadata.courseCode),
    courseName: stringOf(book.metadata.courseName),
    studentGrades,
  };
  return jsonText(file, 2);
}

// ---- importing a grade book ----

export type Read<T> = { ok: true; value: T } | { ok: false; reason: string };

const refuse = <T>(reason: string): Read<T> => ({ ok: false, reason });

/** Null, false, 0, NaN and the empty text count as absent, as they always have in these files. */
const given = (value: unknown): boolean => value !== undefined && value !== null && value !== false && value !== 0 && value !== "" && !Number.isNaN(value);

export function parseJson(textContent: string): Read<unknown> {
  const parsed = parseJsonText(textContent);
  return parsed.ok ? parsed : refuse(parsed.error);
}

function studentsHaveIds(students: readonly unknown[]): boolean {
  const seen = new Set<string>();
  for (const student of students) {
    if (!isRecord(student)) return false;
    const key = textOf(student.id);
    if (key === "" || seen.has(key)) return false;
    seen.add(key);
  }
  return true;
}

export interface ImportedGradebook {
  book: Gradebook;
  studentCount: number;
  itemCount: number;
}

/** A grade book file (an export or a bare grade book) checked and normalised, marked as imported now. */
export function readGradebookFile(textContent: string, now: Date): Read<ImportedGradebook> {
  const parsed = parseJson(textContent);
  if (!parsed.ok) return parsed;
  const file = parsed.value;
  if (!isRecord(file) || !given(file.projects) || !given(file.students) || !given(file.grades)) {
    return refuse("Invalid gradebook file format. Missing required fields.");
  }
  if (!Array.isArray(file.projects)) return refuse("Invalid projects data structure.");
  if (!Array.isArray(file.students) || !studentsHaveIds(file.students)) return refuse("Invalid students data structure.");
  const metadata = { ...(isRecord(file.metadata) ? file.metadata : {}), sessionOnly: true, importedAt: now.toISOString() };
  const book = normalizeGradebook({ ...file, metadata });
  return { ok: true, value: { book, studentCount: file.students.length, itemCount: file.projects.length } };
}

export function gradebookImportedMessage({ studentCount, itemCount }: ImportedGradebook, timerOn: boolean): string {
  return withSessionNote(`Gradebook imported successfully!\n${studentCount} students, ${itemCount} projects`, timerOn);
}

// ---- importing one item's marks ----

interface ColumnRecord {
  grade: Record<string, unknown> | null;
}

export interface ColumnFile {
  projectTitle: string;
  /** The id of the item the file was exported from; empty when it names none. */
  projectId: string;
  maxPoints: number | null;
  records: Record<string, unknown>[];
}

export function readColumnFile(textContent: string): Read<ColumnFile> {
  const parsed = parseJson(textContent);
  if (!parsed.ok) return parsed;
  const file = parsed.value;
  if (!isRecord(file) || !given(file.projectTitle) || !Array.isArray(file.studentGrades)) {
    return refuse("Invalid project export file. Missing projectTitle or studentGrades.");
  }
  const records = file.studentGrades.filter(isRecord);
  return { ok: true, value: { projectTitle: String(file.projectTitle), projectId: textOf(file.projectId), maxPoints: numberOf(file.maxPoints), records } };
}

const nameKey = (value: unknown): string => (typeof value === "string" && value !== "" ? `name:${value.toLowerCase()}` : "");

function countBy(keys: readonly string[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const key of keys) if (key !== "") counts.set(key, (counts.get(key) ?? 0) + 1);
  return counts;
}

export interface ColumnImportPlan {
  /** The cells to write, by student id. */
  cells: Map<string, GradeEntry>;
  /** Students whose mark the item's own file gives as it stands: their cells are left as they are. */
  unchanged: number;
  /** Students whose mark in the item the import replaces with another. */
  overwrites: number;
  /** Students left unmatched because their name occurs more than once in the file or the book. */
  ambiguousNames: number;
  /** The file's maximum, when it differs from the item's. */
  otherMaximum: number | null;
  /** The title question: none, retitle without asking, or ask. */
  title: "same" | "retitle" | "ask";
}

/**
 * Which student takes which record: by student number, else by id, else by
 * name in any letter case, but never by a name that occurs more than once in
 * the file or among the grade book's students.
 */
export function planColumnImport(book: Gradebook, item: GradeItem, file: ColumnFile, programType: string, now: Date): ColumnImportPlan {
  const fileNames = countBy(file.records.map((record) => nameKey(record.name)));
  const bookNames = countBy(book.students.map((student) => nameKey(student.name)));
  const index = new Map<string, ColumnRecord & Record<string, unknown>>();
  for (const record of file.records) {
    const entry = { ...record, grade: isRecord(record.grade) ? record.grade : null };
    const number = textOf(record.studentNumber);
    if (number !== "") index.set(number, entry);
    const id = textOf(record.studentId);
    if (id !== "") index.set(`id:${id}`, entry);
    const name = nameKey(record.name);
    if (name !== "" && fileNames.get(name) === 1) index.set(name, entry);
  }

  const itemMaximum = numberOf(item.maxPoints);
  const maximum = file.maxPoints !== null && file.maxPoints !== 0 ? file.maxPoints : itemMaximum;
  const own = isOwnFile(file, item.id, itemMaximum);
  const cells = new Map<string, GradeEntry>();
  let unchanged = 0;
  let overwrites = 0;
  let ambiguousNames = 0;
  for (const student of book.students) {
    const match = matchFor(student, index, bookNames);
    if (match === undefined) {
      const name = nameKey(student.name);
      const named = name !== "" && (fileNames.get(name) ?? 0) > 0;
      if (named && ((fileNames.get(name) ?? 0) > 1 || (bookNames.get(name) ?? 0) > 1)) ambiguousNames += 1;
      continue;
    }
    const { grade } = match;
    const mark = grade === null ? null : recordMark(grade);
    if (grade === null || mark === null) continue;
    const current = book.grades[student.id]?.[item.id];
    if (own && isSameMark(current, mark)) {
      unchanged += 1;
      continue;
    }
    if (hasRawScore(current)) overwrites += 1;
    cells.set(student.id, importedEntry(mark, grade, maximum, programType, now));
  }

  const otherMaximum = file.maxPoints !== null && file.maxPoints > 0 && file.maxPoints !== itemMaximum ? file.maxPoints : null;
  const sameTitle = file.projectTitle === item.name;
  const title = sameTitle ? "same" : /^Project \d+$/.test(stringOf(item.name)) ? "retitle" : "ask";
  return { cells, unchanged, overwrites, ambiguousNames, otherMaximum, title };
}

/**
 * Whether the file is the item's own: exported from it, or out of the same
 * maximum. Only then can a mark it gives be the mark the cell stands for; in
 * another item's file equal points are out of another maximum.
 */
function isOwnFile(file: ColumnFile, itemId: string, itemMaximum: number | null): boolean {
  return (file.projectId !== "" && file.projectId === itemId) || (file.maxPoints !== null && file.maxPoints === itemMaximum);
}

function matchFor(student: GradebookStudent, index: ReadonlyMap<string, ColumnRecord>, bookNames: ReadonlyMap<string, number>): ColumnRecord | undefined {
  const number = textOf(student.studentNumber);
  const byNumber = number === "" ? undefined : index.get(number);
  if (byNumber !== undefined) return byNumber;
  const byId = index.get(`id:${student.id}`);
  if (byId !== undefined) return byId;
  const name = nameKey(student.name);
  return name === "" || bookNames.get(name) !== 1 ? undefined : index.get(name);
}

interface RecordMark {
  raw: number;
  /** The late-adjusted score the record gives, null when none differs from the raw one. */
  adjusted: number | null;
}

function recordMark(grade: Record<string, unknown>): RecordMark | null {
  const raw = numberOf(grade.rawScore);
  if (raw === null) return null;
  const stated = numberOf(grade.adjustedScore);
  return { raw, adjusted: stated !== null && stated !== raw ? stated : null };
}

/**
 * Whether the cell already holds the record's mark: the same raw score and
 * the same points counted. Such a cell keeps every field it has: a synced
 * grade's percentage is the rubric's, not the item maximum's, and its
 * adjusted score and penalty flag are the sync's.
 */
function isSameMark(current: GradeEntry | null | undefined, { raw, adjusted }: RecordMark): boolean {
  return hasRawScore(current) && numberOf(current.rawScore) === raw && effectiveScore(current) === (adjusted ?? raw);
}

function importedEntry({ raw, adjusted }: RecordMark, grade: Record<string, unknown>, maximum: number | null, programType: string, now: Date): GradeEntry {
  // A record with a late-adjusted score counts that score, as the cell it came from did.
  const points = adjusted ?? raw;
  const percentage = maximum !== null && maximum > 0 ? roundHalfUp((points / maximum) * 100) : (numberOf(grade.percentage) ?? 0);
  const letterGrade = letterGradeForPercent({ programType, percent: percentage }).letter;
  if (adjusted === null) return { rawScore: raw, percentage, letterGrade, lastModified: now.toISOString() };
  return { rawScore: raw, adjustedScore: adjusted, percentage, letterGrade, penaltyCounted: true, lastModified: now.toISOString() };
}

/** The planned cells written into the item, renamed when asked, stamped with the time. */
export function applyColumnImport(book: Gradebook, itemId: string, plan: ColumnImportPlan, newTitle: string | null, now: Date): Gradebook {
  const grades = { ...book.grades };
  for (const [studentId, entry] of plan.cells) grades[studentId] = { ...grades[studentId], [itemId]: entry };
  const projects = newTitle === null ? book.projects : book.projects.map((item) => (item.id === itemId ? { ...item, name: newTitle } : item));
  return { ...book, projects, grades, metadata: { ...book.metadata, lastModified: now.toISOString() } };
}

export function columnImportMessage(plan: ColumnImportPlan, title: string, itemMaximum: unknown): string {
  const lines = [`Imported grades for ${plan.cells.size + plan.unchanged} student(s) into "${title}".`];
  if (plan.otherMaximum !== null && plan.cells.size > 0) {
    const worked = plan.unchanged === 0 ? "their percentages are" : `the percentages of the ${plan.cells.size} mark(s) it changes are`;
    lines.push(`The file's scores are out of ${plan.otherMaximum} points, not this item's ${textOf(itemMaximum) || 0}; ${worked} worked out on ${plan.otherMaximum}.`);
  }
  if (plan.ambiguousNames > 0) {
    lines.push(`${plan.ambiguousNames} student(s) were not matched: their name occurs more than once, and the file gives no student number or ID for them.`);
  }
  return lines.join("\n\n");
}
