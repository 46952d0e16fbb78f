// One criterion's comments and frame notes as a JSON file for an AI
// assistant to polish, and the file it returns read back. A tracking value
// tells when a returned file belongs to another student or criterion.

import { commentHtml, cutTrailingEmptyParagraphs, isCommentHtml, isEmptyComment, mapCommentText } from "../../../foundation/editor/commentHtml";
import { frameNotesOf, newId, type FrameNote } from "../../../foundation/model/grading-record/mediaRecords";
import { isRecord, textOf } from "../../../foundation/json/jsonValue";

export const COMMENTS_FILE_TYPE = "scoreharbour-criterion-comments";

export const COMMENTS_FILE_INSTRUCTIONS: readonly string[] = [
  "This file holds a college professor's feedback to one student for a single rubric criterion of an animation assignment.",
  "Your task: rewrite the feedback so it is clear, well written and free of spelling and grammar mistakes, then return this same JSON with the wording updated.",
  'Rewrite only two things: the "comments" value and the "note" value of each entry in "frameNotes".',
  "Keep the professor's meaning. Keep every point that was made, keep it specific, and do not add observations, praise or criticism that are not already there. Do not make it longer than it needs to be.",
  "Write as the professor speaking directly to the student (you, your animation), in a professional, supportive tone suited to a first-year college student.",
  "Do not add any person's name, a greeting or a sign-off.",
  "Names have been removed from the text: where it says the student or the instructor, a name used to be there. Rephrase so that the student is addressed as you.",
  '"comments" is HTML: keep the same HTML tags and structure (for example p, ul, ol, li, strong, em, u) and change only the text inside them. Do not convert it to Markdown.',
  'Each "note" is plain text (no HTML, no Markdown) about the frame given in its "frame" value. Keep any frame numbers mentioned in the text.',
  'Do not change, add, remove or reorder anything else: keep every "id", every "frame", "type", "version", "transferToken" and the "criterion" block exactly as they are, and keep the same number of frameNotes.',
  'Use the "criterion" and "assignment" blocks only as context for what is being assessed.',
  "Return the complete updated JSON as a downloadable .json file. If you cannot create a file, return it in a single code block containing only the JSON.",
];

export function newTransferToken(): string {
  return `ct-${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
}

export function criterionCommentsFileName(name: unknown): string {
  const slug = (textOf(name) || "criterion")
    .toLowerCase()
    .replace(/&/g, " and ")
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "")
    .slice(0, 60);
  return `criterion-comments-${slug || "criterion"}.json`;
}

export function hasCriterionComments(grading: unknown): boolean {
  const comment = isRecord(grading) ? grading.customComments : undefined;
  return !isEmptyComment(comment) || frameNotesOf(grading).some((note) => note.note.trim() !== "");
}

/**
 * The criterion's frame notes with ids of their own, when some stored note
 * has none (an older record) or repeats another's (a hand-made one): each
 * read gives a note without an id a new one, so the ids sent out must be kept
 * for a returned file to find its notes. Null when every note has its own id.
 */
export function frameNotesNeedingIds(grading: unknown): FrameNote[] | null {
  const stored = isRecord(grading) && Array.isArray(grading.frameNotes) ? grading.frameNotes : [];
  const seen = new Set<string>();
  const own = stored.filter(isRecord).every((entry) => {
    const id = entry.id;
    if (typeof id !== "string" || id === "" || seen.has(id)) return false;
    seen.add(id);
    return true;
  });
  if (own) return null;
  const taken = new Set<string>();
  return frameNotesOf(grading).map((note) => {
    const id = taken.has(note.id) ? newId("fn", 6) : note.id;
    taken.add(id);
    return id === note.id ? note : { ...note, id };
  });
}

export interface CommentsContext {
  levelName?: string;
  levelDescriptor?: string;
  earnedPoints?: string | number;
  assignmentTitle?: string;
  assignmentDescription?: string;
  courseCode?: string;
  courseName?: string;
}

/**
 * The sanitised comment, kept readable as HTML: when every tag was unwrapped
 * (a comment of divs) what is left is already escaped text, which read as
 * plain text would be escaped a second time ("&amp;" shown as typed).
 */
function safeCommentHtml(comment: unknown): string {
  const html = commentHtml(comment);
  return html === "" || isCommentHtml(html) ? html : `<p>${html}</p>`;
}

/** A sanitised comment without its pictures (compared with trailing empty paragraphs cut), and the pictures. */
function splitPictures(html: string): { wording: string; pictures: string[] } {
  const holder = document.createElement("template");
  holder.innerHTML = html;
  const pictures = [...holder.content.querySelectorAll("img")].map((image) => {
    const picture = image.outerHTML;
    image.remove();
    return picture;
  });
  return { wording: cutTrailingEmptyParagraphs(holder.innerHTML), pictures };
}

/** Pictures never leave with the file; link addresses go through `scrubLink`. */
function commentForAi(comment: unknown, scrub: (text: string) => string, scrubLink: (href: string) => string): string {
  if (isEmptyComment(comment)) return "";
  const html = cutTrailingEmptyParagraphs(mapCommentText(safeCommentHtml(comment), scrub));
  const holder = document.createElement("template");
  holder.innerHTML = html;
  for (const image of [...holder.content.querySelectorAll("img")]) image.remove();
  for (const link of [...holder.content.querySelectorAll("a[href]")]) link.setAttribute("href", scrubLink(link.getAttribute("href") ?? ""));
  return holder.innerHTML;
}

export function buildCriterionCommentsFile({
  criterion,
  grading,
  context = {},
  scrub = (value: string) => value,
  scrubLink = (href: string) => href,
  token,
}: {
  criterion: { id?: unknown; name?: unknown; description?: unknown; maxPoints?: unknown };
  grading: unknown;
  context?: CommentsContext;
  scrub?: (value: string) => string;
  scrubLink?: (href: string) => string;
  token: string;
}): Record<string, unknown> {
  const comment = isRecord(grading) ? grading.customComments : undefined;
  return {
    type: COMMENTS_FILE_TYPE,
    version: 1,
    instructions: [...COMMENTS_FILE_INSTRUCTIONS],
    transferToken: token,
    assignment: {
      title: textOf(context.assignmentTitle),
      description: textOf(context.assignmentDescription),
      course: [textOf(context.courseCode), textOf(context.courseName)].filter((part) => part !== "").join(" "),
    },
    criterion: {
      id: textOf(criterion.id),
      name: textOf(criterion.name),
      description: textOf(criterion.description),
      maxPoints: textOf(criterion.maxPoints),
      levelAchieved: textOf(context.levelName),
      levelDescriptor: textOf(context.levelDescriptor),
      earnedPoints: textOf(context.earnedPoints),
    },
    comments: commentForAi(comment, scrub, scrubLink),
    frameNotes: frameNotesOf(grading)
      .filter((note) => note.note.trim() !== "")
      .map((note) => ({ id: note.id, frame: note.frame, note: scrub(note.note.trim()) })),
  };
}

export function parseCriterionCommentsFile(input: string): { data: Record<string, unknown> } | { error: string } {
  const trimmed = input.trim();
  if (trimmed === "") return { error: "There is nothing to import." };
  const start = trimmed.indexOf("{");
  const end = trimmed.lastIndexOf("}");
  if (start < 0 || end < start) return { error: "That does not look like a criterion comments file (no JSON found)." };
  let data: unknown;
  try {
    data = JSON.parse(trimmed.slice(start, end + 1));
  } catch {
    return { error: "The JSON could not be read. Check that the whole file was copied and that it was not cut off." };
  }
  if (!isRecord(data)) return { error: "That does not look like a criterion comments file." };
  if (data.type !== COMMENTS_FILE_TYPE) return { error: "That is not a criterion comments file exported from the Grading Tool." };
  if (typeof data.comments !== "string" && !Array.isArray(data.frameNotes)) return { error: "The file has no comments or frame notes in it." };
  return { data };
}

export interface ImportCounts {
  commentUpdated: boolean;
  notesUpdated: number;
  notesUnmatched: number;
}

export interface CommentsPatch {
  customComments?: string;
  frameNotes?: FrameNote[];
}

export function mergeCriterionComments({
  criterion,
  grading,
  data,
}: {
  criterion: { id?: unknown; name?: unknown };
  grading: unknown;
  data: Record<string, unknown>;
}): { error: string } | { patch: CommentsPatch; summary: ImportCounts; tokenMatches: boolean } {
  const block = isRecord(data.criterion) ? data.criterion : {};
  const fileId = textOf(block.id);
  const ownId = textOf(criterion.id);
  if (fileId !== "" && fileId !== ownId) {
    return { error: `This file is for the criterion “${textOf(block.name) || fileId}”, not “${textOf(criterion.name) || ownId}”.` };
  }
  const patch: CommentsPatch = {};
  const summary: ImportCounts = { commentUpdated: false, notesUpdated: 0, notesUnmatched: 0 };
  const current = isRecord(grading) ? grading : {};
  if (typeof data.comments === "string" && !isEmptyComment(data.comments)) {
    const incoming = safeCommentHtml(data.comments);
    // The comment's pictures never went out with the file: they stay, after the new wording.
    const own = splitPictures(safeCommentHtml(current.customComments));
    if (cutTrailingEmptyParagraphs(incoming) !== own.wording) {
      patch.customComments = `${incoming}${own.pictures.map((picture) => `<p>${picture}</p>`).join("")}`;
      summary.commentUpdated = true;
    }
  }
  const notes = frameNotesOf(grading);
  const entries = (Array.isArray(data.frameNotes) ? data.frameNotes : []).filter(isRecord);
  const ids = new Set(notes.map((note) => note.id));
  summary.notesUnmatched = entries.filter((entry) => !ids.has(textOf(entry.id))).length;
  let changed = false;
  // Each entry answers one note: notes of a hand-made record may share an id, and then go by order.
  const unused = [...entries];
  const next = notes.map((note) => {
    const at = unused.findIndex((entry) => textOf(entry.id) === note.id);
    const match = at < 0 ? undefined : unused.splice(at, 1)[0];
    if (match === undefined || typeof match.note !== "string") return note;
    const value = match.note.replace(/<[^>]*>/g, "").trim();
    if (value === "" || value === note.note.trim()) return note;
    changed = true;
    summary.notesUpdated += 1;
    return { ...note, note: value };
  });
  if (changed) patch.frameNotes = next;
  const own = textOf(current.commentTransferToken);
  return { patch, summary, tokenMatches: own !== "" && textOf(data.transferToken) === own };
}

export function importSummary(summary: ImportCounts): string {
  const parts: string[] = [];
  if (summary.commentUpdated) parts.push("the comment");
  if (summary.notesUpdated > 0) parts.push(`${summary.notesUpdated} frame note${summary.notesUpdated === 1 ? "" : "s"}`);
  let out = parts.length === 0 ? "Nothing changed: the file matches what is already here." : `Updated ${parts.join(" and ")}.`;
  const skipped = summary.notesUnmatched;
  if (skipped > 0) out += ` ${skipped} frame note${skipped === 1 ? "" : "s"} in the file did not match a note here and ${skipped === 1 ? "was" : "were"} skipped.`;
  return out;
}

export const CONFIRM_IMPORT =
  "This file does not look like it was exported from this student’s criterion (it may be from another student, or the AI removed its tracking value). Importing will replace the wording here.";
