// The grade book's arithmetic and its normaliser: an item's percentage and
// letter, the late-penalty recount, the weighted course grade with bonus
// items, and the one shape the Grade Book gives every grade book before it
// is shown or written. Pure; letters come from the grading policies.
//
// Normalising keeps every row, item and student object that needs no change,
// so a page that compares rows by identity re-renders only what changed.

import { isRecord, numberOf } from "../../foundation/json/jsonValue";
import { effectiveScore, entryPercent, hasRawScore, isPenalised } from "../../foundation/model/gradebook/gradeCells";
import { NO_FINAL_GRADE, type FinalGrade, type GradeEntry, type GradeItem, type GradeRow, type GradeRows, type Gradebook, type GradebookMetadata } from "../../foundation/model/gradebook/gradebookTypes";
import { readGradebook } from "../../foundation/model/gradebook/readGradebook";
import { rescaledPercent } from "../../foundation/model/gradebook/savedGradeEntry";
import { normalizeProgramType } from "../../foundation/policies/gradingScales";
import { letterGradeForPercent } from "../../foundation/policies/gradingPolicies";
import { roundHalfUp } from "../../foundation/rubric/roundHalfUp";

export const DEFAULT_PROGRAM_TYPE = "Degree";

// ---- items ----

export const canExceed = (item: GradeItem): boolean => item.canExceed !== false;
export const schemeOf = (item: GradeItem): string => (typeof item.scheme === "string" && item.scheme !== "" ? item.scheme : "default");

/** The percentage of a score on an item, rounded half up; capped at 100 only when the item says so. */
export function itemPercent(item: GradeItem, score: unknown): number {
  const max = numberOf(item.maxPoints);
  const points = numberOf(score);
  if (max === null || points === null || max <= 0) return 0;
  const percent = roundHalfUp((points / max) * 100);
  return canExceed(item) ? percent : Math.min(percent, 100);
}


export function letterForItem(item: GradeItem, percent: number, programType: string): string {
  const scheme = schemeOf(item);
  if (scheme === "percentage") return "";
  return letterGradeForPercent({ programType: scheme === "default" ? programType : scheme, percent }).letter;
}

/** The letter a cell shows: worked out again from its percentage, else the letter stored with it. */
export function shownLetter(item: GradeItem, entry: GradeEntry | null | undefined, programType: string): string {
  const percent = entryPercent(entry);
  if (percent !== null) return letterForItem(item, percent, programType);
  return isRecord(entry) && typeof entry.letterGrade === "string" ? entry.letterGrade : "";
}

// ---- the course grade ----

/** The program type letters and the final grade are worked out under: the class list's, else the grade book's, else Degree. */
export function courseProgramType(classListProgramType: unknown, metadata: GradebookMetadata | null | undefined): string {
  const fromClass = typeof classListProgramType === "string" ? normalizeProgramType(classListProgramType) : null;
  if (fromClass !== null) return fromClass;
  const stored = metadata?.programType !== undefined && metadata.programType !== "" ? metadata.programType : metadata?.gradingPolicy;
  return (stored === undefined ? null : normalizeProgramType(stored)) ?? DEFAULT_PROGRAM_TYPE;
}

/** The weights of the items that are not bonus items, added up. */
export function totalItemWeight(items: readonly Pick<GradeItem, "weight" | "bonus">[]): number {
  return items.reduce((total, item) => (item.bonus === true ? total : total + (numberOf(item.weight) ?? 0)), 0);
}

/** The weighted average of the graded items plus the bonus points; null when nothing counts. */
export function coursePercent(items: readonly GradeItem[], row: GradeRow | null | undefined): number | null {
  let earned = 0;
  let weights = 0;
  let bonus = 0;
  for (const item of items) {
    const entry = row?.[item.id];
    if (!isRecord(entry) || entry.percentage === null || entry.percentage === undefined) continue;
    const stored = numberOf(entry.percentage);
    if (stored === null) continue;
    const weight = numberOf(item.weight) ?? 0;
    const counted = canExceed(item) ? stored : Math.min(stored, 100);
    if (item.bonus === true) bonus += (counted * weight) / 100;
    else {
      earned += (counted * weight) / 100;
      weights += weight;
    }
  }
  if (weights === 0) return bonus === 0 ? null : roundHalfUp(bonus);
  return roundHalfUp((earned / weights) * 100 + bonus);
}

export function finalGradeOf(items: readonly GradeItem[], row: GradeRow | null | undefined, programType: string): FinalGrade {
  if (totalItemWeight(items) === 0) return { ...NO_FINAL_GRADE };
  const percentage = coursePercent(items, row);
  if (percentage === null) return { ...NO_FINAL_GRADE };
  return { percentage, letter: letterGradeForPercent({ programType, percent: percentage }).letter };
}

export function courseFinalGrade(gradebook: Gradebook, studentId: string, programType: string): FinalGrade {
  return finalGradeOf(gradebook.projects, gradebook.grades[studentId], programType);
}

/** Every student's final grade, by student id. */
export function finalGradesOf(gradebook: Gradebook, programType: string): Map<string, FinalGrade> {
  const grades = new Map<string, FinalGrade>();
  for (const student of gradebook.students) grades.set(student.id, courseFinalGrade(gradebook, student.id, programType));
  return grades;
}

/**
 * Final grades worked out again only for the rows that changed: grade rows
 * are kept by identity while they do not change, so a typed mark costs one
 * row. A cache holds for one item list and one program type.
 */
export function createFinalGrades(): (gradebook: Gradebook, programType: string, scale: string) => Map<string, FinalGrade> {
  let key: { items: readonly GradeItem[]; programType: string; scale: string } | null = null;
  let byRow = new WeakMap<GradeRow, FinalGrade>();
  return (gradebook, programType, scale) => {
    if (key === null || key.items !== gradebook.projects || key.programType !== programType || key.scale !== scale) {
      key = { items: gradebook.projects, programType, scale };
      byRow = new WeakMap();
    }
    const grades = new Map<string, FinalGrade>();
    for (const student of gradebook.students) {
      const row = gradebook.grades[student.id];
      let final = row === undefined ? undefined : byRow.get(row);
      if (final === undefined) {
        final = finalGradeOf(gradebook.projects, row, programType);
        if (row !== undefined) byRow.set(row, final);
      }
      grades.set(student.id, final);
    }
    return grades;
  };
}

// ---- recounts ----

function mapRows(grades: GradeRows, change: (row: GradeRow) => GradeRow): GradeRows {
  const next: GradeRows = {};
  for (const [id, row] of Object.entries(grades)) next[id] = change(row);
  return next;
}

/** The cells of the changed items worked out again from their effective scores. */
export function recomputeItemGrades(grades: GradeRows, changedItems: readonly GradeItem[], programType: string): GradeRows {
  if (changedItems.length === 0) return grades;
  return mapRows(grades, (row) => {
    let next: GradeRow | null = null;
    for (const item of changedItems) {
      const entry = row[item.id];
      if (!hasRawScore(entry)) continue;
      const percentage = itemPercent(item, effectiveScore(entry));
      next ??= { ...row };
      next[item.id] = { ...entry, percentage, letterGrade: letterForItem(item, percentage, programType), penaltyCounted: true };
    }
    return next ?? row;
  });
}

/** One cell after the late-penalty recount; the same object when nothing changes. */
function recountCell(entry: unknown, item: GradeItem | undefined, programType: string): GradeEntry | null {
  if (!isRecord(entry) || !hasRawScore(entry)) return null;
  const cell: GradeEntry = entry;
  if (!isPenalised(cell) || cell.penaltyCounted === true) return cell;
  const effective = effectiveScore(cell);
  if (item !== undefined) {
    const percentage = itemPercent(item, effective);
    return { ...cell, penaltyCounted: true, percentage, letterGrade: letterForItem(item, percentage, programType) };
  }
  const stored = numberOf(cell.percentage);
  if (stored === null) return { ...cell, penaltyCounted: true };
  return { ...cell, penaltyCounted: true, percentage: rescaledPercent(stored, cell.rawScore, effective) };
}

function recountRow(row: unknown, itemsById: ReadonlyMap<string, GradeItem>, programType: string): GradeRow {
  if (!isRecord(row)) return {};
  // Copied only from the first cell that changes: most rows come back as they were.
  let next: GradeRow | null = null;
  for (const id in row) {
    if (!Object.hasOwn(row, id)) continue;
    const entry = row[id];
    const cell = recountCell(entry, itemsById.get(id), programType);
    if (cell === entry) continue;
    next ??= { ...(row as GradeRow) };
    next[id] = cell;
  }
  return next ?? (row as GradeRow);
}

/** Cells without a mark become null; a late-penalised cell whose percentage still stands for the raw score is worked out again. */
export function countLatePenalties(grades: Record<string, unknown>, items: readonly GradeItem[], programType: string): GradeRows {
  const itemsById = new Map(items.map((item) => [item.id, item]));
  const next: GradeRows = {};
  for (const [id, row] of Object.entries(grades)) next[id] = recountRow(row, itemsById, programType);
  return next;
}

// ---- normalisation ----

function withEveryItem(row: GradeRow, items: readonly GradeItem[]): GradeRow {
  const missing = items.filter((item) => !Object.hasOwn(row, item.id));
  if (missing.length === 0) return row;
  const next = { ...row };
  for (const item of missing) next[item.id] = null;
  return next;
}

/** The stored program type, as stored: the one the late-penalty recount letters by. */
function storedProgramType(metadata: GradebookMetadata): string {
  const { programType, gradingPolicy } = metadata;
  if (programType !== undefined && programType !== "") return programType;
  return gradingPolicy ?? "";
}

/**
 * The one shape the Grade Book works on: the grade book as read, with the
 * late penalties counted, a row with a cell per item for every student, and
 * nothing else. Given the normalised grade book the value was made from,
 * rows it kept unchanged are taken as they are, so one changed cell costs
 * one row, not the whole class.
 */
export function normalizeGradebook(value: unknown, previous?: Gradebook): Gradebook {
  const read = readGradebook(value);
  const { projects, students, grades: stored } = read;
  const metadata: GradebookMetadata = { ...read.metadata };
  const itemsById = new Map(projects.map((item) => [item.id, item]));
  const programType = storedProgramType(metadata);
  const reusable = previous !== undefined && previous.projects === projects && storedProgramType(previous.metadata) === programType ? previous.grades : null;
  const grades: GradeRows = {};
  for (const student of students) {
    if (Object.hasOwn(grades, student.id)) continue;
    const row = Object.hasOwn(stored, student.id) ? stored[student.id] : undefined;
    const known = reusable !== null && Object.hasOwn(reusable, student.id) ? reusable[student.id] : undefined;
    grades[student.id] = known !== undefined && known === row ? known : withEveryItem(recountRow(row, itemsById, programType), projects);
  }
  return { projects, students, grades, metadata };
}

/** What the Grade Book works on before any grade book is loaded. */
export function emptyGradebook(classListProgramType?: unknown): Gradebook {
  const programType = typeof classListProgramType === "string" && classListProgramType !== "" ? classListProgramType : "degree";
  return {
    projects: [],
    students: [],
    grades: {},
    metadata: { courseName: "", courseCode: "", instructor: "", term: "", created: null, lastModified: null, programType, gradingPolicy: programType },
  };
}

/** True when any student has a mark on any item (or on the one item given). */
export function hasAnyMark(gradebook: Gradebook | null | undefined, itemId?: string): boolean {
  if (gradebook === null || gradebook === undefined) return false;
  return gradebook.students.some((student) => {
    const row = gradebook.grades[student.id];
    if (row === undefined) return false;
    if (itemId !== undefined) return hasRawScore(row[itemId]);
    return gradebook.projects.some((item) => hasRawScore(row[item.id]));
  });
}
