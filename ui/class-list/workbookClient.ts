// The page's side of the workbook worker: hands it the bytes and waits for
// the rows. A worker that does not answer in time is stopped.

export type SheetCell = string | number | boolean;

export type WorkbookAnswer = { ok: true; rows: SheetCell[][] } | { ok: false; error: string };

export const WORKBOOK_TIMEOUT_MS = 60_000;

export function unreadableText(reason: string): string {
  return `The file could not be read as an Excel workbook (${reason}).`;
}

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
      const answer = event.data;
      if (answer.ok) resolve(answer.rows);
      else reject(new Error(unreadableText(answer.error)));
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
