// The session's details and the session code that names documents, versions
// and the session card: "<Letter><Number> - <name> - v<NNN>".

import { finiteOr, isRecord, textOr } from "../json/jsonValue";

export interface SessionMetadata {
  assignmentLetter: string;
  assignmentNumber: number;
  sessionName: string;
  version: string;
}

export const DEFAULT_SESSION_METADATA: Readonly<SessionMetadata> = Object.freeze({
  assignmentLetter: "A",
  assignmentNumber: 1,
  sessionName: "",
  version: "001",
});

/** The whole decimal number at the start of the value (so "7b" reads 7), or NaN. */
function leadingInteger(value: unknown): number {
  if (typeof value === "number") return Number.isFinite(value) ? Math.trunc(value) : Number.NaN;
  if (typeof value !== "string") return Number.NaN;
  return Number.parseInt(value, 10);
}

/** The version as text of at least three digits; "001" when it does not read as a number of at least 0. */
export function padVersion(value: unknown): string {
  const number = leadingInteger(value);
  if (Number.isNaN(number) || number < 0) return "001";
  return String(number).padStart(3, "0");
}

/** The version after this one; "002" when the value does not read as a number of at least 0. */
export function nextVersion(value: unknown): string {
  const number = leadingInteger(value);
  if (Number.isNaN(number) || number < 0) return "002";
  return padVersion(number + 1);
}

function codeLetter(letter: string): string {
  return letter.trim() === "" ? "A" : letter;
}

function codeNumber(number: unknown): number {
  return typeof number === "number" && Number.isFinite(number) ? number : 1;
}

/** "<letter><number> - <name> - v<NNN>", with "A", 1 and "Untitled" for what is missing. */
export function sessionCode(metadata: Partial<SessionMetadata>): string {
  const letter = codeLetter(metadata.assignmentLetter ?? "");
  const number = codeNumber(metadata.assignmentNumber);
  const name = (metadata.sessionName ?? "").trim() === "" ? "Untitled" : (metadata.sessionName ?? "");
  return `${letter}${number} - ${name} - v${padVersion(metadata.version)}`;
}

const SESSION_CODE = /^([a-j])(\d+)\s*-\s*(.+?)\s*-\s*v(\d{1,3})$/i;

/** The details of a whole session code, or null when the text is not one. */
export function parseSessionCode(text: unknown): SessionMetadata | null {
  if (typeof text !== "string" || text === "") return null;
  const match = SESSION_CODE.exec(text);
  if (match === null) return null;
  const [, letter = "", digits = "", name = "", version = ""] = match;
  return {
    assignmentLetter: letter.toUpperCase(),
    assignmentNumber: Number.parseInt(digits, 10),
    sessionName: name.trim(),
    version: padVersion(version),
  };
}

const DOCUMENT_NAME = /^([a-j])(\d+)\s*[-:]\s*(.*?)(?:\s*-?\s*v(\d{1,3}))?$/i;

/**
 * The details a document's file name gives a session that has no name yet.
 * A session with a name is answered unchanged (the very same object).
 */
export function metadataFromDocumentName(metadata: SessionMetadata, name: string): SessionMetadata {
  if (metadata.sessionName.trim() !== "") return metadata;
  const trimmed = name.trim();
  if (trimmed === "" || trimmed.toLowerCase() === "untitled") return metadata;
  const match = DOCUMENT_NAME.exec(trimmed);
  if (match === null) return { ...metadata, sessionName: trimmed };
  const [, letter = "", digits = "", sessionName = "", version] = match;
  return {
    ...metadata,
    assignmentLetter: letter.toUpperCase(),
    assignmentNumber: Number.parseInt(digits, 10),
    sessionName: sessionName.trim(),
    ...(version === undefined ? {} : { version: padVersion(version) }),
  };
}

/** Session details read from anywhere: each missing or mistyped field takes its default. */
export function normalizeSessionMetadata(value: unknown): SessionMetadata {
  const record = isRecord(value) ? value : {};
  const letter = textOr(record.assignmentLetter, "").trim();
  return {
    assignmentLetter: letter === "" ? "A" : letter.toUpperCase(),
    assignmentNumber: finiteOr(record.assignmentNumber, 1),
    sessionName: textOr(record.sessionName, ""),
    version: padVersion(record.version),
  };
}
