// Small helpers the preparation pages share for the files they read and save.

import { saveExport } from "../../foundation/downloads/downloadBridge";

/** Saves a text the page made through the host's save dialog; the saved path, or null. */
export function saveText(text: string, fileName: string, type: string): Promise<string | null> {
  return saveExport(new Blob([text], { type }), fileName);
}

/** A picked file's text; the picker is emptied so the same file can be picked again. */
export async function takePickedFile(input: HTMLInputElement): Promise<{ name: string; text: string } | null> {
  const file = input.files?.[0];
  input.value = "";
  if (file === undefined) return null;
  return { name: file.name, text: await file.text() };
}
