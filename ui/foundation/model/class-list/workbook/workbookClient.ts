// The page's side of the workbook worker: hands it the bytes and waits for
// the rows.

import { askWorker } from "../../../workers/askWorker";
import { rowsOf, type SheetRead, type WorkbookAnswer } from "./workbookAnswer";
import { unreadableText } from "./workbookChecks";

export type { CellPlace, SheetCell, SheetRead, WorkbookAnswer } from "./workbookAnswer";

export const WORKBOOK_TIMEOUT_MS = 60_000;

/** The first sheet's rows, parsed in a worker of its own. */
export function readWorkbookRows(bytes: Uint8Array): Promise<SheetRead> {
  if (typeof Worker === "undefined") return Promise.reject(new Error("Excel workbooks cannot be read in this window."));
  return askWorker(
    () => new Worker(new URL("./workbookWorker.ts", import.meta.url), { type: "module" }),
    bytes,
    WORKBOOK_TIMEOUT_MS,
    { tooLong: "The workbook took too long to read.", stopped: (message) => unreadableText(message || "the reader stopped") },
    (answer: WorkbookAnswer) => rowsOf(answer),
  );
}
