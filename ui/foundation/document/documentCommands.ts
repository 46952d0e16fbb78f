// The host's document, unsaved-changes and Open Recent commands, each answer
// read through its normaliser. Failures stay the host's sentence.

import { call, nothing, textOrNull } from "../bridge/call";
import { isRecord } from "../json/jsonValue";

export interface OpenedDocument {
  path: string;
  contents: string;
}

export type UnsavedChangesAnswer = "save" | "discard" | "cancel";

function openedDocument(answer: unknown): OpenedDocument | undefined {
  if (!isRecord(answer) || typeof answer.path !== "string" || typeof answer.contents !== "string") return undefined;
  return { path: answer.path, contents: answer.contents };
}

const openedOrNull = (answer: unknown): OpenedDocument | null | undefined => (answer === null ? null : openedDocument(answer));

export function readDocument(path: string): Promise<OpenedDocument> {
  return call("read_document", { path }, openedDocument);
}

/** The picked document, or null when the user cancelled; the dialog starts in the first folder that exists. */
export function openDocumentDialog(directories: readonly string[]): Promise<OpenedDocument | null> {
  return call("open_document_dialog", { directories: [...directories] }, openedOrNull);
}

export function saveDocument(path: string, contents: string): Promise<null> {
  return call("save_document", { path, contents }, nothing);
}

/** The chosen path, or null when the user cancelled. */
export function saveDocumentAs(contents: string, suggestedName: string, directory: string | null): Promise<string | null> {
  return call("save_document_as", { contents, suggestedName, directory }, textOrNull);
}

/** The new file beside the document, or null when that name is taken. */
export function saveDocumentVersion(path: string, fileName: string, contents: string): Promise<string | null> {
  return call("save_document_version", { path, fileName, contents }, textOrNull);
}

/** What the user wants done with unsaved changes; anything unexpected counts as cancel. */
export function askUnsavedChanges(name: string, action: string): Promise<UnsavedChangesAnswer> {
  return call("ask_unsaved_changes", { name, action }, (answer) => (answer === "save" || answer === "discard" ? answer : "cancel"));
}

export function setRecentFiles(paths: readonly string[]): Promise<null> {
  return call("set_recent_files", { paths: [...paths] }, nothing);
}

/** The document the program was started with, on the first call; null afterwards. */
export function takeLaunchFile(): Promise<string | null> {
  return call("take_launch_file", {}, textOrNull);
}
