// What the workbook worker answers, and how the page reads an answer.

import { unreadableText } from "./workbookChecks";

export type SheetCell = string | number | boolean;

/** A cell of the rows: [row, column], both counted from 0 in the rows as answered. */
export type CellPlace = readonly [row: number, column: number];

/** The first sheet's rows, and the cells among them whose formula has no stored value (read as ""). */
export interface SheetRead {
  rows: SheetCell[][];
  unstored: CellPlace[];
}

/** `refused` is a whole sentence of its own; `error` is the spreadsheet library's reason. */
export type WorkbookAnswer = ({ ok: true } & SheetRead) | { ok: false; refused: string } | { ok: false; error: string };

/** The rows of an answer, or its failure as one sentence. */
export function rowsOf(answer: WorkbookAnswer): SheetRead {
  if (answer.ok) return { rows: answer.rows, unstored: answer.unstored };
  throw new Error("refused" in answer ? answer.refused : unreadableText(answer.error));
}
