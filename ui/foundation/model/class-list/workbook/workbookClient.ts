// The page's side of the workbook worker: hands it the bytes and waits for
// the rows. A worker that does not answer in time is stopped.

import { rowsOf, type SheetCell, type WorkbookAnswer } from "./workbookAnswer";
import { unreadableText } from "./workbookChecks";

export type { SheetCell, WorkbookAnswer } from "./workbookAnswer";

export const WORKBOOK_TIMEOUT_MS = 60_000;

/** The first sheet's rows, parsed in a worker of its own. */
export function readWorkbookRows(bytes: Uint8Array): Promise<SheetCell[][]> {
  if (typeof Worker === "undefined") return Promise.reject(new Error("Excel workbooks cannot be read in this window."));
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL("./workbookWorker.ts", import.meta.url), { type: "module" });
    const finish = (): void => {
      clearTimeout(timer);
      worker.terminate();
    };
    const timer = setTimeout(() => {
      finish();
      reject(new Error("The workbook took too long to read."));
    }, WORKBOOK_TIMEOUT_MS);
    worker.onmessage = (event: MessageEvent<WorkbookAnswer>) => {
      finish();
      try {
        resolve(rowsOf(event.data));
      } catch (error) {
        reject(error instanceof Error ? error : new Error(String(error)));
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      finish();
      reject(new Error(unreadableText(event.message || "the reader stopped")));
    };
    // A copy goes over, so the caller's bytes stay usable.
    const copy = bytes.slice();
    worker.postMessage(copy, [copy.buffer]);
  });
}
