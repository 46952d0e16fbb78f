// The workbook worker: one request, one answer of plain rows.

import type { WorkbookAnswer } from "./workbookAnswer";
import { answerFor } from "./workbookRows";

interface WorkerScope {
  onmessage: ((event: MessageEvent<Uint8Array>) => void) | null;
  postMessage(message: WorkbookAnswer): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = (event) => {
  void answerFor(event.data).then((answer) => scope.postMessage(answer));
};
