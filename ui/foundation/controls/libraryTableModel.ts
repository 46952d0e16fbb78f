// The rules of the library table: reading and comparing cell values, what
// counts as a change, what blocks saving, reordering, the bulk set, and
// renaming or removing a category across the rows. Pure: the component holds
// the state and calls these.

import { categoryKey } from "./categories";
import type { CellValue, LibraryColumn, LibraryRow, RowId } from "./libraryTypes";

export function cellOf<Row extends LibraryRow>(row: Row, column: LibraryColumn<Row>): unknown {
  return (row as unknown as Record<string, unknown>)[column.key];
}

export function withCell<Row extends LibraryRow>(row: Row, key: string, value: CellValue): Row {
  return { ...row, [key]: value };
}

function missingAsText(value: unknown): unknown {
  return value === undefined || value === null ? "" : value;
}

/**
 * Two cell values are the same once a missing value reads as the empty text,
 * or when the first is a number and the second, read as a number, equals it:
 * a cleared 0 ("" reads as 0) is no change, while a missing tick that becomes
 * an unticked box is one.
 */
export function valuesEqual(initial: unknown, next: unknown): boolean {
  const a = missingAsText(initial);
  const b = missingAsText(next);
  if (a === b) return true;
  return typeof a === "number" && Number(b) === a;
}

/** The value an input gives for a cell: a number cell keeps "" when cleared, else the number typed. */
export function readInput(type: LibraryColumn["type"], raw: string | boolean): CellValue {
  if (type === "checkbox") return raw === true;
  const text = typeof raw === "string" ? raw : "";
  if (type !== "number") return text;
  if (text.trim() === "") return "";
  const number = Number(text);
  return Number.isFinite(number) ? number : "";
}

export interface Baseline<Row extends LibraryRow> {
  rowsById: ReadonlyMap<RowId, { row: Row; index: number }>;
  categories: readonly string[] | null;
}

export function makeBaseline<Row extends LibraryRow>(rows: readonly Row[], categories: readonly string[] | null): Baseline<Row> {
  return { rowsById: new Map(rows.map((row, index) => [row.id, { row, index }])), categories };
}

export function cellChanged<Row extends LibraryRow>(baseline: Baseline<Row>, row: Row, column: LibraryColumn<Row>): boolean {
  const start = baseline.rowsById.get(row.id);
  if (start === undefined) return true;
  return !valuesEqual(cellOf(start.row, column), cellOf(row, column));
}

/** Rows that are new, stand elsewhere (when reorderable) or hold another value in any column. */
export function changedRowIds<Row extends LibraryRow>(baseline: Baseline<Row>, rows: readonly Row[], columns: readonly LibraryColumn<Row>[], reorderable: boolean): Row["id"][] {
  return rows
    .filter((row, index) => {
      const start = baseline.rowsById.get(row.id);
      if (start === undefined) return true;
      if (reorderable && start.index !== index) return true;
      return columns.some((column) => cellChanged(baseline, row, column));
    })
    .map((row) => row.id);
}

export function sameList(a: readonly string[] | null, b: readonly string[] | null): boolean {
  if (a === null || b === null) return a === b;
  return a.length === b.length && a.every((name, index) => name === b[index]);
}

/** The changed rows, plus one when the category list differs from the one given. */
export function changeCount(changedRows: number, startCategories: readonly string[] | null, categories: readonly string[] | null): number {
  return changedRows + (sameList(startCategories, categories) ? 0 : 1);
}

export function isBlank(value: unknown): boolean {
  return value === undefined || value === null || (typeof value === "string" && value.trim() === "");
}

/** The first required column blank on any row, else the caller's own check; null when nothing blocks saving. */
export function findProblem<Row extends LibraryRow>(
  rows: readonly Row[],
  columns: readonly LibraryColumn<Row>[],
  validate?: (rows: Row[]) => string | null | undefined | void,
): string | null {
  const blank = columns.find((column) => column.required === true && rows.some((row) => isBlank(cellOf(row, column))));
  if (blank !== undefined) return `${blank.label} is needed on every row.`;
  const problem = validate?.([...rows]);
  return typeof problem === "string" && problem !== "" ? problem : null;
}

export function changesText(count: number): string {
  if (count === 0) return "No changes yet";
  return `${count} ${count === 1 ? "change" : "changes"} not saved yet`;
}

/** The list with the item at `from` taken out and put in at `to`; the same list when either is out of range. */
export function moveItem<T>(items: readonly T[], from: number, to: number): T[] {
  if (from === to || from < 0 || to < 0 || from >= items.length || to >= items.length) return [...items];
  const next = [...items];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved as T);
  return next;
}

/** Where a dragged row would land relative to its target, for the drop marker. */
export function dropSide(from: number, to: number): "above" | "below" | null {
  if (from === to) return null;
  return to > from ? "below" : "above";
}

/** The columns the bulk bar can set: not text, not kept out. */
export function bulkColumns<Row extends LibraryRow>(columns: readonly LibraryColumn<Row>[]): LibraryColumn<Row>[] {
  return columns.filter((column) => column.type !== "text" && column.bulk !== false);
}

/** `value` written into the column of every ticked row that may edit it. */
export function applyBulk<Row extends LibraryRow>(rows: readonly Row[], ticked: ReadonlySet<RowId>, column: LibraryColumn<Row>, value: CellValue): Row[] {
  return rows.map((row) => (ticked.has(row.id) && column.readOnly?.(row) !== true ? withCell(row, column.key, value) : row));
}

function categoryColumns<Row extends LibraryRow>(columns: readonly LibraryColumn<Row>[]): LibraryColumn<Row>[] {
  return columns.filter((column) => column.type === "category");
}

function replaceCategory<Row extends LibraryRow>(rows: readonly Row[], columns: readonly LibraryColumn<Row>[], from: string, to: string): Row[] {
  const keys = categoryColumns(columns);
  return rows.map((row) => keys.reduce((current, column) => (cellOf(current, column) === from ? withCell(current, column.key, to) : current), row));
}

export type Rename<Row> = { ok: true; categories: string[]; rows: Row[] } | { ok: false };

/**
 * The category at `index` renamed to the trimmed name, and every row holding
 * exactly the old name moved with it; refused when the name is blank,
 * unchanged or another category's in any letter case.
 */
export function renameCategory<Row extends LibraryRow>(
  list: readonly string[],
  rows: readonly Row[],
  columns: readonly LibraryColumn<Row>[],
  index: number,
  name: string,
): Rename<Row> {
  const old = list[index];
  const trimmed = name.trim();
  if (old === undefined || trimmed === "" || trimmed === old) return { ok: false };
  if (list.some((existing, at) => at !== index && categoryKey(existing) === categoryKey(trimmed))) return { ok: false };
  return { ok: true, categories: list.map((existing, at) => (at === index ? trimmed : existing)), rows: replaceCategory(rows, columns, old, trimmed) };
}

/** The category taken out; its rows get the empty category. */
export function removeCategory<Row extends LibraryRow>(list: readonly string[], rows: readonly Row[], columns: readonly LibraryColumn<Row>[], index: number): { categories: string[]; rows: Row[] } {
  const old = list[index];
  if (old === undefined) return { categories: [...list], rows: [...rows] };
  return { categories: list.filter((_, at) => at !== index), rows: replaceCategory(rows, columns, old, "") };
}

/** The number of rows with exactly that name in a category column. */
export function categoryCount<Row extends LibraryRow>(rows: readonly Row[], columns: readonly LibraryColumn<Row>[], name: string): number {
  const keys = categoryColumns(columns);
  return rows.filter((row) => keys.some((column) => cellOf(row, column) === name)).length;
}
