// The page's side of the Word document worker: the zip archive is opened off
// the page's thread, and a worker that does not answer in time is stopped.

import { NOT_A_WORD_DOCUMENT } from "./wordDocument";

export type DocxAnswer = { ok: true; xml: string } | { ok: false; error: string };

export const DOCX_TIMEOUT_MS = 60_000;

/** The document part's text of a .docx file, read in a worker of its own. */
export function readDocxInWorker(bytes: Uint8Array): Promise<string> {
  if (typeof Worker === "undefined") return Promise.reject(new Error("Word documents cannot be read in this window."));
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL("./docxWorker.ts", import.meta.url), { type: "module" });
    const finish = (): void => {
      clearTimeout(timer);
      worker.terminate();
    };
    const timer = setTimeout(() => {
      finish();
      reject(new Error("The Word document took too long to read."));
    }, DOCX_TIMEOUT_MS);
    worker.onmessage = (event: MessageEvent<DocxAnswer>) => {
      finish();
      const answer = event.data;
      if (answer.ok) resolve(answer.xml);
      else reject(new Error(answer.error));
    };
    worker.onerror = (event) => {
      event.preventDefault();
      finish();
      reject(new Error(NOT_A_WORD_DOCUMENT));
    };
    const copy = bytes.slice();
    worker.postMessage(copy, [copy.buffer]);
  });
}
