// Opens a workbook and turns its first sheet into rows. Runs inside the
// workbook worker: crafted files are known to trouble the spreadsheet library,
// so it never runs on the page itself.

import * as XLSX from "@e965/xlsx";

import type { SheetCell } from "./workbookClient";

function asCell(value: unknown): SheetCell {
  if (typeof value === "string" || typeof value === "number" || typeof value === "boolean") return value;
  if (value === null || value === undefined) return "";
  if (value instanceof Date) return value.toISOString();
  return JSON.stringify(value) ?? "";
}

/** The first sheet's rows over its used columns: empty cells as "", rows without any value left out. */
export function firstSheetRows(bytes: Uint8Array): SheetCell[][] {
  const workbook = XLSX.read(bytes, { type: "array", sheets: 0, cellFormula: false, cellHTML: false, cellStyles: false });
  const name = workbook.SheetNames[0];
  const sheet = name === undefined ? undefined : workbook.Sheets[name];
  if (sheet === undefined) throw new Error("The workbook has no sheets.");
  const rows = XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: "", blankrows: false });
  return rows.map((row) => (Array.isArray(row) ? row.map(asCell) : []));
}
