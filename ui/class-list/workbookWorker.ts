// The workbook worker: one request, one answer of plain rows.

import { firstSheetRows } from "./workbookRows";
import type { WorkbookAnswer } from "./workbookClient";

interface WorkerScope {
  onmessage: ((event: MessageEvent<Uint8Array>) => void) | null;
  postMessage(message: WorkbookAnswer): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = (event) => {
  try {
    scope.postMessage({ ok: true, rows: firstSheetRows(event.data) });
  } catch (error) {
    scope.postMessage({ ok: false, error: error instanceof Error ? error.message : String(error) });
  }
};
