// The page's side of the Word document worker: the zip archive is opened off
// the page's thread.

import { askWorker } from "../../workers/askWorker";
import { NOT_A_WORD_DOCUMENT } from "./wordDocument";

export type DocxAnswer = { ok: true; xml: string } | { ok: false; error: string };

export const DOCX_TIMEOUT_MS = 60_000;

/** The document part's text of a .docx file, read in a worker of its own. */
export function readDocxInWorker(bytes: Uint8Array): Promise<string> {
  if (typeof Worker === "undefined") return Promise.reject(new Error("Word documents cannot be read in this window."));
  return askWorker(
    () => new Worker(new URL("./docxWorker.ts", import.meta.url), { type: "module" }),
    bytes,
    DOCX_TIMEOUT_MS,
    { tooLong: "The Word document took too long to read.", stopped: () => NOT_A_WORD_DOCUMENT },
    (answer: DocxAnswer) => {
      if (!answer.ok) throw new Error(answer.error);
      return answer.xml;
    },
  );
}
