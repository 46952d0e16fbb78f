// The grade-book column a final grade goes to ("Grade Book Project") and the
// sync that writes it there. The entry is made by the Grade Book's own import
// rule, so a grade reaches the column the same way by either route. The
// session holds its grade book as read, so ids here are texts.

import { fieldsOf } from "../../json/jsonValue";
import type { GradeItem, Gradebook } from "../gradebook/gradebookTypes";
import type { SavedGrade } from "./gradingRecordTypes";
import { entryFromSavedGrade, touched } from "../gradebook/savedGradeEntry";

/**
 * The explicit choice of no column: nothing is synced. The grade book keeps
 * it as its selection, so the choice travels with the session (a restart, a
 * document opened) and every Finalize reads it there.
 */
export const NO_SYNC = "na";

/** A column id, `NO_SYNC`, or null while nothing was chosen (the column is then found by name). */
export type ColumnChoice = string | null;

const itemsOf = (book: Gradebook | null | undefined): readonly GradeItem[] => book?.projects ?? [];
const hasItem = (book: Gradebook | null | undefined, id: string | null | undefined): id is string =>
  typeof id === "string" && id !== "" && itemsOf(book).some((item) => item.id === id);
const selectedOf = (book: Gradebook | null | undefined): string | null => {
  const id = book?.metadata.selectedProjectId;
  return typeof id === "string" && id !== "" ? id : null;
};

export function normalForm(text: unknown): string {
  return typeof text === "string" ? text.replace(/[^A-Za-z0-9]/g, "").toLowerCase() : "";
}

/**
 * The column chosen: the grade book's selection (`NO_SYNC` included), else
 * the stored one, when the item exists. What the selector shows and every
 * Finalize writes into follow from it.
 */
export function initialColumn(book: Gradebook | null | undefined, stored: string | null): ColumnChoice {
  const selected = selectedOf(book);
  if (selected === NO_SYNC && !hasItem(book, NO_SYNC)) return NO_SYNC;
  if (hasItem(book, selected)) return selected;
  return hasItem(book, stored) ? stored : null;
}

export interface ColumnFollow {
  choice: ColumnChoice;
  /** The setting to write: a column id, null to remove it, undefined to leave it. */
  setting?: string | null;
  /** The grade book with its selection brought in step, when that changed. */
  book?: Gradebook;
}

/** The choice after the grade book changed: a vanished column is dropped everywhere, a live one written everywhere. */
export function followGradebook(book: Gradebook | null | undefined, choice: ColumnChoice, stored: string | null): ColumnFollow {
  if (book === null || book === undefined || itemsOf(book).length === 0) return { choice };
  const selected = selectedOf(book);
  if (selected === NO_SYNC && !hasItem(book, NO_SYNC)) return { choice: NO_SYNC };
  const current = choice === NO_SYNC ? null : choice;
  const wanted = selected ?? current ?? stored;
  if (wanted === null) return { choice };
  if (!hasItem(book, wanted)) {
    const follow: ColumnFollow = { choice: null, setting: null };
    if (selected !== null) follow.book = { ...book, metadata: { ...book.metadata, selectedProjectId: null } };
    return follow;
  }
  // An explicit "no sync" stays until the grade book names a column of its own.
  if (choice === NO_SYNC && selected === null) return { choice };
  const follow: ColumnFollow = { choice: wanted, setting: wanted };
  if (selected !== wanted) follow.book = { ...book, metadata: { ...book.metadata, selectedProjectId: wanted } };
  return follow;
}

/** The option chosen in the selector: the choice, the setting and the grade book's selection. */
export function chooseColumn(book: Gradebook | null | undefined, option: string): Required<Pick<ColumnFollow, "choice" | "setting">> & { book?: Gradebook } {
  const id = option === NO_SYNC || option === "" ? null : option;
  const result: Required<Pick<ColumnFollow, "choice" | "setting">> & { book?: Gradebook } = {
    choice: id ?? NO_SYNC,
    setting: id,
  };
  if (book !== null && book !== undefined) result.book = { ...book, metadata: { ...book.metadata, selectedProjectId: id ?? NO_SYNC } };
  return result;
}

/**
 * The column by the assignment's title: the item whose normal-form name is
 * the title's, else the only item whose name holds it or is held by it.
 * An empty normal form never matches.
 */
export function columnByTitle(book: Gradebook | null | undefined, title: string): GradeItem | null {
  const wanted = normalForm(title);
  if (wanted === "") return null;
  const items = itemsOf(book).map((item) => ({ item, name: normalForm(item.name) })).filter(({ name }) => name !== "");
  const exact = items.find(({ name }) => name === wanted);
  if (exact !== undefined) return exact.item;
  const near = items.filter(({ name }) => name.includes(wanted) || wanted.includes(name));
  return near.length === 1 ? (near[0]?.item ?? null) : null;
}

/** The column a final grade goes to: the chosen one, else the one named like the assignment; none under `NO_SYNC`. */
export function columnFor(book: Gradebook | null | undefined, choice: ColumnChoice, title: string): GradeItem | null {
  if (choice === NO_SYNC) return null;
  const chosen = itemsOf(book).find((item) => item.id === choice);
  return chosen ?? columnByTitle(book, title);
}

/** The assignment title a column is found by. */
export function assignmentTitle(...candidates: unknown[]): string {
  for (const value of candidates) if (typeof value === "string" && value.trim() !== "") return value.trim();
  return "";
}

/**
 * The title a final grade's column is found by: the session's assignment,
 * then the rubric's title, then the record's, then the rubric's name. A
 * rubric from an older session file may lack its assignment details.
 */
export function finalGradeTitle(details: { assignment?: unknown } | null | undefined, rubric: { assignmentInfo?: unknown } | null | undefined, record: { assignment?: unknown }): string {
  const shared = fieldsOf(details?.assignment);
  const info = fieldsOf(rubric?.assignmentInfo);
  const own = fieldsOf(record.assignment);
  return assignmentTitle(shared.title, shared.name, info.title, own.title, own.name, info.name);
}

/** What the column the session grades into follows from. */
export interface GradingColumnSource {
  gradeBook: Gradebook | null | undefined;
  sharedCourseDetails: { assignment?: unknown } | null | undefined;
  sharedRubric: { assignmentInfo?: unknown } | null | undefined;
  /** The record graded: the one shown, or the one being finalized. */
  gradingData: { assignment?: unknown };
}

export interface GradingColumn {
  choice: ColumnChoice;
  /** The assignment title the column is found by while none is chosen. */
  title: string;
  /** The grade item a final grade goes to; null under N/A or when none is chosen or named so. */
  item: GradeItem | null;
}

/**
 * The column the session grades into: the one chosen (the grade book's
 * mark, else the stored setting), else the one named like the assignment;
 * none under N/A. The selector shows it, Finalize writes into it and the
 * Grade Book opens its cells for grading, all from here.
 */
export function gradingColumn(source: GradingColumnSource, stored: string | null): GradingColumn {
  const choice = initialColumn(source.gradeBook, stored);
  const title = finalGradeTitle(source.sharedCourseDetails, source.sharedRubric, source.gradingData);
  return { choice, title, item: columnFor(source.gradeBook, choice, title) };
}

export interface SyncInput {
  book: Gradebook | null | undefined;
  studentId: string;
  totalScore: SavedGrade["totalScore"] | Record<string, unknown>;
  choice: ColumnChoice;
  title: string;
  programType: string;
  now: Date;
}

export type SyncResult = { book: Gradebook; itemId: string } | { book: null; reason: string };

/** The grade book with the final grade in its column, or why it stays as it is. */
export function syncFinalGrade({ book, studentId, totalScore, choice, title, programType, now }: SyncInput): SyncResult {
  if (book === null || book === undefined || book.projects.length === 0 || book.students.length === 0) return { book: null, reason: "no grade book" };
  if (choice === NO_SYNC) return { book: null, reason: "no column chosen" };
  // A column chosen needs no title; the title only finds one while none is chosen.
  const item = columnFor(book, choice, title);
  if (item === null) return { book: null, reason: title === "" ? "no assignment title" : `no grade book column for "${title}"` };
  if (!book.students.some((student) => student.id === studentId)) {
    return { book: null, reason: `student ${studentId} is not in the grade book` };
  }
  const entry = entryFromSavedGrade(item, { totalScore } as unknown as SavedGrade, programType, now);
  if (entry === null) return { book: null, reason: "no total score" };
  const row = book.grades[studentId] ?? {};
  return { book: touched({ ...book, grades: { ...book.grades, [studentId]: { ...row, [item.id]: entry } } }, now), itemId: item.id };
}
