// What the workbook worker answers, and how the page reads an answer.

import { unreadableText } from "./workbookChecks";

export type SheetCell = string | number | boolean;

/** `refused` is a whole sentence of its own; `error` is the spreadsheet library's reason. */
export type WorkbookAnswer = { ok: true; rows: SheetCell[][] } | { ok: false; refused: string } | { ok: false; error: string };

/** The rows of an answer, or its failure as one sentence. */
export function rowsOf(answer: WorkbookAnswer): SheetCell[][] {
  if (answer.ok) return answer.rows;
  throw new Error("refused" in answer ? answer.refused : unreadableText(answer.error));
}
