// Opens a workbook and turns its first sheet into rows. Runs inside the
// workbook worker: crafted files are known to trouble the spreadsheet library,
// so it never runs on the page itself, and what the file declares is checked
// before the library unpacks anything.

import * as XLSX from "@e965/xlsx";

import type { CellPlace, SheetCell, SheetRead, WorkbookAnswer } from "./workbookAnswer";
import { checkWorkbookBytes, CLASS_LIST_LIMITS, count, overLimitText, WorkbookRefused, type ClassListLimits } from "./workbookChecks";
import { workbookText } from "./workbookText";
import { looksLikeZip } from "./zipDirectory";

function asCell(value: unknown): SheetCell {
  if (typeof value === "string" || typeof value === "number" || typeof value === "boolean") return value;
  if (value === null || value === undefined) return "";
  if (value instanceof Date) return value.toISOString();
  return JSON.stringify(value) ?? "";
}

/** The cells' true extent: a sheet's declared dimension may be far larger than what it holds. */
function usedRange(sheet: XLSX.WorkSheet): XLSX.Range | null {
  let range: XLSX.Range | null = null;
  for (const key of Object.keys(sheet)) {
    if (key.startsWith("!")) continue;
    const cell = XLSX.utils.decode_cell(key);
    if (range === null) range = { s: { ...cell }, e: { ...cell } };
    else {
      range.s.r = Math.min(range.s.r, cell.r);
      range.s.c = Math.min(range.s.c, cell.c);
      range.e.r = Math.max(range.e.r, cell.r);
      range.e.c = Math.max(range.e.c, cell.c);
    }
  }
  return range;
}

/** Keeps the rows to turn into lists within the bounds; refuses a sheet past them. */
function boundSheet(sheet: XLSX.WorkSheet, limits: ClassListLimits): void {
  // The library stops reading at `sheetRows` and keeps the whole extent as !fullref.
  const full = (sheet["!fullref"] as string | undefined) ?? sheet["!ref"];
  if (full !== undefined && XLSX.utils.decode_range(full).e.r + 1 > limits.rows) throw new WorkbookRefused(overLimitText(`its first sheet has more than ${count(limits.rows)} rows`));
  const declared = sheet["!ref"];
  if (declared === undefined) return;
  const range = XLSX.utils.decode_range(declared);
  if (range.e.c - range.s.c + 1 <= limits.columns) return;
  const used = usedRange(sheet);
  if (used !== null && used.e.c - used.s.c + 1 > limits.columns) throw new WorkbookRefused(overLimitText(`its first sheet has more than ${count(limits.columns)} columns`));
  if (used === null) delete sheet["!ref"];
  else sheet["!ref"] = XLSX.utils.encode_range(used);
}

// Stands for a cell whose formula has no stored value until the rows are made;
// no sheet holds it, since XML and text may not hold a zero character.
const UNSTORED = "\u0000unstored formula\u0000";

/**
 * A zipped workbook's formulas are read, and its empty cells kept, only to
 * find the cells whose formula has no stored value (scripts write them so,
 * and the library would leave them out as if empty). An old .xls stores every
 * formula's value, and text holds no formulas.
 */
function openWorkbook(bytes: Uint8Array, limits: ClassListLimits): XLSX.WorkBook {
  const options = { sheets: 0, sheetRows: limits.rows + 1, cellFormula: false, cellHTML: false, cellStyles: false };
  if (looksLikeZip(bytes)) return XLSX.read(bytes, { ...options, type: "array", cellFormula: true, sheetStubs: true });
  const text = workbookText(bytes);
  return text === null ? XLSX.read(bytes, { ...options, type: "array" }) : XLSX.read(text, { ...options, type: "string" });
}

/** Marks each cell whose formula has no stored value, and drops the other empty cells. */
function markUnstored(sheet: XLSX.WorkSheet): void {
  for (const key of Object.keys(sheet)) {
    if (key.startsWith("!")) continue;
    const cell = sheet[key] as XLSX.CellObject;
    if (cell.t !== "z") continue;
    if (cell.f === undefined && cell.F === undefined) delete sheet[key];
    else sheet[key] = { t: "s", v: UNSTORED };
  }
}

/** The first sheet's rows over its used columns: empty cells as "", rows without any value left out. */
export function firstSheetRows(bytes: Uint8Array, limits = CLASS_LIST_LIMITS): SheetRead {
  const workbook = openWorkbook(bytes, limits);
  const name = workbook.SheetNames[0];
  const sheet = name === undefined ? undefined : workbook.Sheets[name];
  if (sheet === undefined) throw new Error("The workbook has no sheets.");
  markUnstored(sheet);
  boundSheet(sheet, limits);
  const unstored: CellPlace[] = [];
  const rows = XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: "", blankrows: false }).map((row, rowIndex) =>
    (Array.isArray(row) ? row : []).map((value, column) => {
      if (value !== UNSTORED) return asCell(value);
      unstored.push([rowIndex, column]);
      return "";
    }),
  );
  return { rows, unstored };
}

/** Checks the file, then reads its first sheet's rows; a refusal is a `WorkbookRefused`. */
export async function readFirstSheet(bytes: Uint8Array, limits = CLASS_LIST_LIMITS): Promise<SheetRead> {
  await checkWorkbookBytes(bytes, limits);
  return firstSheetRows(bytes, limits);
}

/** The worker's answer for one file: its rows, a refusal in a sentence of its own, or the library's reason. */
export function answerFor(bytes: Uint8Array, limits = CLASS_LIST_LIMITS): Promise<WorkbookAnswer> {
  return readFirstSheet(bytes, limits).then(
    (read): WorkbookAnswer => ({ ok: true, ...read }),
    (error: unknown): WorkbookAnswer =>
      error instanceof WorkbookRefused ? { ok: false, refused: error.message } : { ok: false, error: error instanceof Error ? error.message : String(error) },
  );
}
