// The Grade Book's acts, each one change of the session's work: made on the
// grade book the page shows (normalised, under the class list's program type)
// and written back whole, stamped by the edit, in one write; an act the user
// is told about gives the message with the work. Pure but for a memo of the
// grade books already normalised, so a typed mark reworks one row, not the
// class. Each act the page starts is declared at the end for the act runner.

import { declareAct, whileSessionActive } from "../../foundation/assessment/actRunner";
import { told, type Outcome } from "../../foundation/assessment/outcome";
import type { AssessmentWork } from "../../foundation/assessment/sessionWork";
import { stringOf } from "../../foundation/json/jsonValue";
import { hasRawScore } from "../../foundation/model/gradebook/gradeCells";
import type { GradeItem, Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import * as edits from "./gradebookEdits";
import {
  applyColumnImport,
  columnImportMessage,
  gradebookImportedMessage,
  planColumnImport,
  readColumnFile,
  withSessionNote,
  type ColumnFile,
  type ColumnImportPlan,
  type ImportedGradebook,
  type Read,
} from "./gradebookFiles";
import { courseProgramType, emptyGradebook, normalizeGradebook } from "./gradebookModel";
import type { HeaderField } from "./GradebookTable";

import { SESSION_EXPIRED_MESSAGE } from "./useSessionGuard";

export type BookWork = Pick<AssessmentWork, "gradeBook" | "classList">;

/** What an act the user is told about gives back: the work after it, its answer, and the message shown. */
export type Told<T> = Outcome<T>;

interface Shown {
  /** The session's grade book normalised, under its own program type. */
  normalized: Gradebook;
  classProgram: string | null;
  book: Gradebook;
}

// By the session's grade book: the one the page shows for it, under the class program it was made for.
const shownBooks = new WeakMap<Gradebook, Shown>();

/** The program type the class list names, as the grade book stores it; null when it names none. */
function classProgramOf(work: BookWork): string | null {
  const type = work.classList?.courseMetadata?.programType;
  return typeof type === "string" && type.trim() !== "" ? courseProgramType(type, null) : null;
}

/** The grade book under the class list's program type, normalised again when that changes its stored one. */
function underClassProgram(book: Gradebook, classProgram: string | null): Gradebook {
  if (classProgram === null || classProgram === book.metadata.programType) return book;
  return normalizeGradebook(edits.withProgramType(book, classProgram), book);
}

/** The grade book the page shows and edits: the session's, normalised, with the class list's program type. */
export function shownGradebook(work: BookWork): Gradebook {
  const stored = work.gradeBook;
  if (stored === null) return emptyGradebook(work.classList?.courseMetadata?.programType);
  const classProgram = classProgramOf(work);
  const known = shownBooks.get(stored);
  if (known !== undefined && known.classProgram === classProgram) return known.book;
  const normalized = known?.normalized ?? normalizeGradebook(stored);
  const book = underClassProgram(normalized, classProgram);
  shownBooks.set(stored, { normalized, classProgram, book });
  return book;
}

/** The program type letters and final grades are worked out under. */
export function programTypeOf(work: BookWork): string {
  return courseProgramType(work.classList?.courseMetadata?.programType, shownGradebook(work).metadata);
}

/** The work with `book`, already as shown, as its grade book. */
function withShown(work: AssessmentWork, book: Gradebook): AssessmentWork {
  shownBooks.set(book, { normalized: book, classProgram: classProgramOf(work), book });
  return { ...work, gradeBook: book };
}

/** The work after `edit` of the shown grade book; the same work when the edit keeps the book. */
function edited(work: AssessmentWork, edit: (book: Gradebook, programType: string) => Gradebook): AssessmentWork {
  const shown = shownGradebook(work);
  const next = edit(shown, programTypeOf(work));
  return next === shown ? work : withShown(work, normalizeGradebook(next, shown));
}

// ---- the imports ----

/** A grade book read from a file or made here, in place of the session's. */
export function replaceGradebook(work: AssessmentWork, book: Gradebook): AssessmentWork {
  return withShown(work, underClassProgram(normalizeGradebook(book), classProgramOf(work)));
}

/** A grade book file read in place of the session's. */
export function importGradebookFile(work: AssessmentWork, read: ImportedGradebook): Told<void> {
  return told(replaceGradebook(work, read.book), undefined, gradebookImportedMessage(read, work.sessionExpirationEnabled));
}

/** A new grade book of the class list's students; answers it, or null without a class list. */
export function createFromClassList(work: AssessmentWork, now: Date): Told<Gradebook | null> {
  if (work.classList === null) return told(work, null);
  const next = replaceGradebook(work, edits.gradebookFromClassList(work.classList, now));
  const made = next.gradeBook as Gradebook;
  return told(next, made, withSessionNote(`Gradebook initialized with ${made.students.length} students and 4 default projects.`, work.sessionExpirationEnabled));
}

export const savedGradesOf = (work: AssessmentWork): edits.SavedGrades => ({ finalGrades: work.finalGrades, drafts: work.drafts });

/** The Grading Tool's saved grades in the item's column; answers how many students got one. */
export function importSavedGrades(work: AssessmentWork, itemId: string, now: Date): Told<number> {
  const { book, count } = edits.importSavedGrades(shownGradebook(work), itemId, savedGradesOf(work), programTypeOf(work), now);
  const message = count === 0 ? "No matching student grades found in the Grading Tool's saved data." : `Successfully imported grades for ${count} students.`;
  return told(edited(work, () => book), count, message);
}

const ITEM_GONE = "Target project not found in gradebook.";

export interface ColumnChoice {
  item: GradeItem;
  file: ColumnFile;
  plan: ColumnImportPlan;
}

/** What an item's marks file would import into the item, its records matched to the students; the reason when it cannot. */
export function planColumn(work: AssessmentWork, itemId: string, content: string, now: Date): Read<ColumnChoice> {
  const read = readColumnFile(content);
  if (!read.ok) return read;
  const book = shownGradebook(work);
  const item = book.projects.find((candidate) => candidate.id === itemId);
  if (item === undefined) return { ok: false, reason: ITEM_GONE };
  return { ok: true, value: { item, file: read.value, plan: planColumnImport(book, item, read.value, programTypeOf(work), now) } };
}

export interface ColumnImport {
  itemId: string;
  plan: ColumnImportPlan;
  /** The item's name from the file, when the user took it. */
  newTitle: string | null;
}

/** The planned marks into the item; none when the item went while the user was asked. */
export function importColumn(work: AssessmentWork, { itemId, plan, newTitle }: ColumnImport, now: Date): Told<void> {
  const item = shownGradebook(work).projects.find((candidate) => candidate.id === itemId);
  if (item === undefined) return told(work, undefined, `Error importing project grades: ${ITEM_GONE}`);
  const next = edited(work, (book) => applyColumnImport(book, itemId, plan, newTitle, now));
  return told(next, undefined, columnImportMessage(plan, newTitle ?? stringOf(item.name), item.maxPoints));
}

// ---- the cells and the headers ----

export interface TypedMark {
  studentId: string;
  itemId: string;
  typed: string;
  /** The field held no number the browser could read. */
  unreadable: boolean;
}

/** A mark typed into a cell: an empty field clears a mark that is there, a text without a number changes nothing. */
export function typeMark(work: AssessmentWork, { studentId, itemId, typed, unreadable }: TypedMark, now: Date): AssessmentWork {
  return edited(work, (book, programType) => {
    const input = unreadable ? ({ kind: "none" } as const) : edits.readMarkInput(typed, hasRawScore(book.grades[studentId]?.[itemId]));
    return edits.enterMark(book, studentId, itemId, input, programType, now);
  });
}

export interface HeaderEdit {
  itemId: string;
  field: HeaderField;
  typed: string;
}

export function editHeader(work: AssessmentWork, { itemId, field, typed }: HeaderEdit, now: Date): AssessmentWork {
  return edited(work, (book, programType) => {
    if (field === "name") return edits.renameItem(book, itemId, typed, now);
    if (field === "maxPoints") return edits.setItemMaximum(book, itemId, typed, programType, now);
    return edits.setItemWeight(book, itemId, typed, now);
  });
}

export interface BulkEdit {
  rows: edits.BulkItemRow[];
  categories: string[] | undefined;
}

export function bulkEdit(work: AssessmentWork, { rows, categories }: BulkEdit, now: Date): AssessmentWork {
  return edited(work, (book, programType) => edits.applyBulkEdit(book, rows, categories, programType, now));
}

// ---- items and students ----

/** A new item after the others; answers it. */
export function addItem(work: AssessmentWork, now: Date): Told<GradeItem> {
  const { book, item } = edits.addItem(shownGradebook(work), now);
  const message = `\u2705\n\n"${item.name}" has been added successfully!\n\nMax Points: ${item.maxPoints}\nWeight: ${item.weight}%\n\nYou can now enter grades for this project.`;
  return told(edited(work, () => book), item, message);
}

export function removeItem(work: AssessmentWork, itemId: string, now: Date): AssessmentWork {
  return edited(work, (book) => edits.removeItem(book, itemId, now));
}

export interface NewStudent extends edits.NewStudent {
  id: string;
}

/** A student added with an empty row; answers false, and nothing is added, without a name. */
export function addStudent(work: AssessmentWork, { id, ...fields }: NewStudent, now: Date): Told<boolean> {
  if (fields.name.trim() === "") return told(work, false, "Student name is required.");
  return told(edited(work, (book) => edits.addStudent(book, fields, id, now)), true);
}

export function removeStudent(work: AssessmentWork, studentId: string, now: Date): AssessmentWork {
  return edited(work, (book) => edits.removeStudent(book, studentId, now));
}

// ---- the acts, as the page starts them ----

export const importGradebookFileAct = declareAct<ImportedGradebook>({ change: (work, read) => importGradebookFile(work, read) });
export const createFromClassListAct = declareAct<void, Gradebook | null>({ change: (work, _input, { now }) => createFromClassList(work, now) });
export const importSavedGradesAct = declareAct<string, number>({ change: (work, itemId, { now }) => importSavedGrades(work, itemId, now) });
export const importColumnAct = declareAct<ColumnImport>({ change: (work, given, { now }) => importColumn(work, given, now) });
export const typeMarkAct = declareAct<TypedMark>({ change: (work, mark, { now }) => typeMark(work, mark, now) });
export const editHeaderAct = declareAct<HeaderEdit>({ change: (work, edit, { now }) => editHeader(work, edit, now) });
export const bulkEditAct = declareAct<BulkEdit>({ change: (work, edit, { now }) => bulkEdit(work, edit, now) });
export const addItemAct = declareAct<void, GradeItem>({
  guard: whileSessionActive(SESSION_EXPIRED_MESSAGE),
  change: (work, _input, { now }) => addItem(work, now),
});
export const removeItemAct = declareAct<string>({ change: (work, itemId, { now }) => removeItem(work, itemId, now) });
/** A student added from the dialog's fields, with a new id; answers whether one was. */
export const addStudentAct = declareAct<edits.NewStudent, boolean>({
  change: (work, fields, { now }) => addStudent(work, { ...fields, id: edits.newStudentId(now) }, now),
});
export const removeStudentAct = declareAct<string>({ change: (work, studentId, { now }) => removeStudent(work, studentId, now) });
