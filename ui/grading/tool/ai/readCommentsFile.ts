// The criterion comments file: the shape the Grading Tool writes, and the one
// reading of a file that comes back (a pick or a paste, usually after an AI
// assistant rewrote it). The reader is the only place that looks at the
// returned file's shape; the import takes what it answers as it is.

import { isRecord, textOf } from "../../../foundation/json/jsonValue";

export const COMMENTS_FILE_TYPE = "scoreharbour-criterion-comments";

export interface CommentsFileNote {
  id: string;
  frame: string;
  note: string;
}

/** The file as the Grading Tool writes it. */
export interface CriterionCommentsFile {
  type: typeof COMMENTS_FILE_TYPE;
  version: 1;
  instructions: string[];
  transferToken: string;
  assignment: { title: string; description: string; course: string };
  criterion: { id: string; name: string; description: string; maxPoints: string; levelAchieved: string; levelDescriptor: string; earnedPoints: string };
  comments: string;
  frameNotes: CommentsFileNote[];
}

/** A note of a returned file: its id as text ("" for none), its text, null when it holds none. */
export interface ReturnedFrameNote {
  id: string;
  note: string | null;
}

/** What an import takes from a returned file; whatever else it says is context the import does not use. */
export interface ReturnedCommentsFile {
  /** The tracking value; "" when the file has none. */
  transferToken: string;
  /** The criterion the file names, each "" when it names none. */
  criterion: { id: string; name: string };
  /** The comment's HTML; null when the file has no text there. */
  comments: string | null;
  /** The notes that are objects, in the file's order. */
  frameNotes: ReturnedFrameNote[];
}

const NO_FILE = "That does not look like a criterion comments file.";

/** The JSON of a comments file, also when it is pasted inside an answer's text (a code block, a line before it). */
function jsonIn(input: string): { value: unknown } | { error: string } {
  const trimmed = input.trim();
  if (trimmed === "") return { error: "There is nothing to import." };
  const start = trimmed.indexOf("{");
  const end = trimmed.lastIndexOf("}");
  if (start < 0 || end < start) return { error: "That does not look like a criterion comments file (no JSON found)." };
  try {
    return { value: JSON.parse(trimmed.slice(start, end + 1)) as unknown };
  } catch {
    return { error: "The JSON could not be read. Check that the whole file was copied and that it was not cut off." };
  }
}

function returnedNote(entry: Record<string, unknown>): ReturnedFrameNote {
  return { id: textOf(entry.id), note: typeof entry.note === "string" ? entry.note : null };
}

/** A returned comments file's text read, or the message that refuses it: it must be this program's file with comments or frame notes in it. */
export function readCommentsFile(input: string): { file: ReturnedCommentsFile } | { error: string } {
  const json = jsonIn(input);
  if ("error" in json) return json;
  const data = json.value;
  if (!isRecord(data)) return { error: NO_FILE };
  if (data.type !== COMMENTS_FILE_TYPE) return { error: "That is not a criterion comments file exported from the Grading Tool." };
  const comments = typeof data.comments === "string" ? data.comments : null;
  const notes = Array.isArray(data.frameNotes) ? (data.frameNotes as unknown[]) : null;
  if (comments === null && notes === null) return { error: "The file has no comments or frame notes in it." };
  const block = isRecord(data.criterion) ? data.criterion : {};
  return {
    file: {
      transferToken: textOf(data.transferToken),
      criterion: { id: textOf(block.id), name: textOf(block.name) },
      comments,
      frameNotes: (notes ?? []).filter(isRecord).map(returnedNote),
    },
  };
}
