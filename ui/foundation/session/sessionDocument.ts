// The .scoreharbour session document that wraps a snapshot, and how the text
// of an opened file is recognised as a document, a gradebook or a bare session.

import { parseJsonText, type JsonObject, type JsonValue } from "../json/jsonValue";
import { isGradebookShape } from "../model/gradebook/readGradebook";
import { hasSnapshotMember, type SessionSnapshot } from "./sessionSnapshot";
import { jsonText } from "../json/unknownMembers";

export { isGradebookShape };

export interface SessionDocument {
  format: "ScoreHarbour";
  formatVersion: 1;
  savedAt: string;
  session: SessionSnapshot;
}

export function wrapDocument(snapshot: SessionSnapshot, savedAt: string = new Date().toISOString()): SessionDocument {
  return { format: "ScoreHarbour", formatVersion: 1, savedAt, session: snapshot };
}

/** The text of every document the interface saves. */
export function documentText(snapshot: SessionSnapshot, savedAt?: string): string {
  return jsonText(wrapDocument(snapshot, savedAt), 2);
}

/** A JSON object or list: what a file may hold as a session. */
export type JsonContainer = JsonObject | JsonValue[];

export type DocumentFileReading =
  | { kind: "document"; session: JsonContainer }
  | { kind: "gradebook"; gradebook: JsonObject }
  | { kind: "sessionJson"; session: JsonContainer }
  | { kind: "invalid"; message: string };

export const NOT_A_DOCUMENT_MESSAGE = "This file is not a ScoreHarbour document or session file.";
export const NEWER_VERSION_MESSAGE =
  "This document was saved by a newer version of ScoreHarbour. Please update ScoreHarbour to open it.";
export const DAMAGED_DOCUMENT_MESSAGE = "This ScoreHarbour document is damaged: it has no session data.";

const isContainer = (value: unknown): value is JsonContainer => typeof value === "object" && value !== null;

/** What an opened file's text holds; `invalid` carries the message to show. */
export function parseDocumentFile(text: string): DocumentFileReading {
  const parsed = parseJsonText(text);
  if (!parsed.ok || !isContainer(parsed.value)) return { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE };
  const value = parsed.value;
  if (!Array.isArray(value) && value.format === "ScoreHarbour") {
    const { formatVersion, session } = value;
    if (typeof formatVersion !== "number" || formatVersion > 1) return { kind: "invalid", message: NEWER_VERSION_MESSAGE };
    if (!isContainer(session)) return { kind: "invalid", message: DAMAGED_DOCUMENT_MESSAGE };
    return { kind: "document", session };
  }
  if (!Array.isArray(value) && isGradebookShape(value)) return { kind: "gradebook", gradebook: value };
  // An object or a list with no session member at all would open as an empty session in place of the user's.
  if (!hasSnapshotMember(value)) return { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE };
  return { kind: "sessionJson", session: value };
}
