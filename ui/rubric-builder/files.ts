// Files the Rubric Builder reads and offers: a chosen file read as JSON, the
// one message when it is not what was asked for, and downloads through the
// page's download bridge.

import { saveExport } from "../foundation/downloads/downloadBridge";
import { parseJsonText } from "../foundation/json/jsonValue";

export type ReadJson = { ok: true; value: unknown } | { ok: false; message: string };

const nameOf = (file: File): string => (file.name === "" ? "This file" : file.name);

/** The chosen file's JSON, or the message that says why nothing changes. */
export async function readJsonFile(file: File): Promise<ReadJson> {
  let text: string;
  try {
    text = await file.text();
  } catch {
    return { ok: false, message: `${nameOf(file)} could not be read, so nothing was changed.` };
  }
  const parsed = parseJsonText(text);
  if (!parsed.ok) return { ok: false, message: `${nameOf(file)} is not a JSON file, so nothing was changed.` };
  return { ok: true, value: parsed.value };
}

/** The message for a readable file that holds something else. */
export function notA(file: File, what: string): string {
  return `${nameOf(file)} does not hold ${what}, so nothing was changed.`;
}

/** Offers a text as a file through the save dialog; the saved path, or null when the user cancelled or it failed. */
export function offerDownload(text: string, fileName: string, type = "application/json"): Promise<string | null> {
  return saveExport(new Blob([text], { type }), fileName);
}
