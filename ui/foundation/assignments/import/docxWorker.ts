// The Word document worker: one file's bytes in, its document part's text out.

import type { DocxAnswer } from "./docxClient";
import { readDocxDocument } from "./wordDocument";

interface WorkerScope {
  onmessage: ((event: MessageEvent<Uint8Array>) => void) | null;
  postMessage(message: DocxAnswer): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = (event) => {
  try {
    scope.postMessage({ ok: true, xml: readDocxDocument(event.data) });
  } catch (error) {
    scope.postMessage({ ok: false, error: error instanceof Error ? error.message : String(error) });
  }
};
