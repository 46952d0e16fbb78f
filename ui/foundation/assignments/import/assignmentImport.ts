// Assignment descriptions read from a file the user picks, without the host:
// Assignment Details and Quillmap JSON, saved sessions, Word, web pages and
// text. Nothing is written; the caller shows a refusal's message.

import { readAssignmentDetails, type AssignmentDetails } from "../../model/assignmentDetails";
import { sanitizeEditorHtml } from "../../editor/editorHtml";
import { isRecord, nonBlankText } from "../../json/jsonValue";
import { readDocxInWorker } from "./docxClient";
import { cleanFileName, htmlToAssignment, textToHtml } from "./importHtml";
import { QUILLMAP_KIND, quillmapToDetails } from "./quillmapReader";
import { wordDocumentToHtml } from "./wordDocument";

export const ASSIGNMENT_IMPORT_TYPES = ".json,.scoreharbour,.docx,.html,.htm,.txt,.md";

export type ImportSource = "details" | "quillmap" | "session" | "word" | "html" | "text";

export const IMPORT_SOURCE_LABELS: Readonly<Record<ImportSource, string>> = Object.freeze({
  details: "ScoreHarbour Assignment Details",
  quillmap: "Quillmap assignment",
  session: "saved grading session",
  word: "Word document",
  html: "web page",
  text: "text file",
});

export interface AssignmentImport {
  details: Partial<AssignmentDetails>;
  source: ImportSource;
  savedDate?: unknown;
}

/** What `readAssignmentFile` needs of a picked file. */
export interface PickedFile {
  name: string;
  text(): Promise<string>;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export interface ReadOptions {
  /** Reads the document part of a .docx (a worker in the window). */
  readDocx?: (bytes: Uint8Array) => Promise<string>;
}

const shaped = (value: unknown): Partial<AssignmentDetails> => readAssignmentDetails(value) ?? {};

/** The assignment in a parsed JSON file: Assignment Details, a Quillmap assignment or a saved session. */
export function detectAssignmentDetails(value: unknown): AssignmentImport | null {
  if (!isRecord(value) || Array.isArray(value)) return null;
  if (nonBlankText(value.assignmentTitle) !== null) {
    const rest: Record<string, unknown> = { ...value };
    const savedDate = rest.savedDate;
    delete rest.savedDate;
    delete rest.version;
    delete rest._IMPORTANT_AI_INSTRUCTIONS;
    return { details: shaped(rest), source: "details", savedDate };
  }
  if (value.kind === QUILLMAP_KIND) {
    const details = quillmapToDetails(value);
    return details === null ? null : { details: shaped(details), source: "quillmap" };
  }
  const session = value.format && value.session ? value.session : value;
  const form = isRecord(session) ? session.assignmentPromptFormData : undefined;
  if (isRecord(form) && nonBlankText(form.assignmentTitle) !== null) return { details: shaped({ ...form }), source: "session" };
  return null;
}

export interface SplitTitle {
  code: string;
  name: string;
}

const WORD_CODE = /^(?:assignment|project|lab|exercise)\s*(\d+)\s*[-:.\u2013\u2014]\s*(.+)$/iu;
// The digits are taken whole: "Lab 12" has no name after its code, not the code LAB1 and the name "2".
const LETTER_CODE = /^([A-Za-z]{1,3}) ?(\d+)(?!\d)\s*[-:.\u2013\u2014_]?\s*(.+)$/u;

/** A title read as an optional code (A3, LAB12) and a name. */
export function splitAssignmentTitle(title: string): SplitTitle {
  const text = title.replace(/\s+/gu, " ").trim();
  const word = WORD_CODE.exec(text);
  if (word !== null) return { code: `A${word[1] ?? ""}`, name: (word[2] ?? "").trim() };
  const letters = LETTER_CODE.exec(text);
  if (letters !== null) return { code: `${(letters[1] ?? "").toUpperCase()}${letters[2] ?? ""}`, name: (letters[3] ?? "").trim() };
  return { code: "", name: text };
}

function fromTitle(title: string, description: string, source: ImportSource): AssignmentImport {
  const { code, name } = splitAssignmentTitle(title);
  const details: Partial<AssignmentDetails> = { assignmentTitle: name === "" ? title : name };
  if (code !== "") details.assignmentNumber = code;
  // What came from the file goes through the editor's one allow-list before it is kept.
  details.assignmentDescription = sanitizeEditorHtml(description);
  return { details, source };
}

const HASH_HEADING = /^#\s+/u;

function fromText(text: string, fileName: string): AssignmentImport {
  const lines = text.replace(/\r\n?/g, "\n").split("\n");
  const first = lines.findIndex((line) => line.trim() !== "");
  const firstLine = first < 0 ? "" : (lines[first] ?? "").trim();
  if (HASH_HEADING.test(firstLine)) {
    const title = firstLine.replace(HASH_HEADING, "").trim();
    return fromTitle(title, textToHtml(lines.slice(first + 1).join("\n")), "text");
  }
  return fromTitle(cleanFileName(fileName), textToHtml(text), "text");
}

const withoutBom = (text: string): string => (text.charCodeAt(0) === 0xfeff ? text.slice(1) : text);

/** One picked file as an assignment; rejects with the message to show. */
export async function readAssignmentFile(file: PickedFile, options: ReadOptions = {}): Promise<AssignmentImport> {
  const name = file.name;
  const dot = name.lastIndexOf(".");
  const extension = dot < 0 ? "" : name.slice(dot + 1).toLowerCase();
  switch (extension) {
    case "json":
    case "scoreharbour": {
      let value: unknown;
      try {
        value = JSON.parse(withoutBom(await file.text()));
      } catch {
        throw new Error(`${name} is not valid JSON.`);
      }
      const found = detectAssignmentDetails(value);
      if (found === null) {
        throw new Error(`${name} has no assignment in it. ScoreHarbour reads Assignment Details files, assignments from Quillmap, and saved grading sessions.`);
      }
      return { details: found.details, source: found.source };
    }
    case "docx": {
      const read = options.readDocx ?? readDocxInWorker;
      const xml = await read(new Uint8Array(await file.arrayBuffer()));
      const { title, description } = htmlToAssignment(wordDocumentToHtml(xml), name);
      return fromTitle(title, description, "word");
    }
    case "html":
    case "htm": {
      const { title, description } = htmlToAssignment(await file.text(), name);
      return fromTitle(title, description, "html");
    }
    case "txt":
    case "md":
      return fromText(await file.text(), name);
    case "doc":
      throw new Error("Older Word files (.doc) cannot be read. Open it in Word and save it as .docx, then import that.");
    case "pdf":
      throw new Error("PDFs cannot be turned into an assignment. Import the Word or HTML version, or start empty and paste the text in.");
    default:
      throw new Error(`${name} is not a file ScoreHarbour can import (JSON, Word .docx, HTML or text).`);
  }
}
