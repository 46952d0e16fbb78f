// One criterion's comments and frame notes as a JSON file for an AI
// assistant to polish, and what the file it returns (read by
// `readCommentsFile`) changes. A tracking value tells when a returned file
// belongs to another student or criterion.

import { commentHtml, cutTrailingEmptyParagraphs, isCommentHtml, isEmptyComment, mapCommentText } from "../../../foundation/editor/commentHtml";
import { textOf } from "../../../foundation/json/jsonValue";
import type { CriterionGrading } from "../../../foundation/model/grading-record/gradingRecordTypes";
import { frameNotesOf, newId, type FrameNote } from "../../../foundation/model/grading-record/mediaRecords";
import type { Criterion } from "../../../foundation/model/rubric";
import { COMMENTS_FILE_TYPE, type CriterionCommentsFile, type ReturnedCommentsFile } from "./readCommentsFile";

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

export function criterionCommentsFileName(name: string): string {
  const slug = (name || "criterion")
    .toLowerCase()
    .replace(/&/g, " and ")
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "")
    .slice(0, 60);
  return `criterion-comments-${slug || "criterion"}.json`;
}

/** Whether the criterion has a comment or a frame note with text to send out. */
export function hasCriterionComments(grading: CriterionGrading | undefined): grading is CriterionGrading {
  return grading !== undefined && (!isEmptyComment(grading.customComments) || frameNotesOf(grading).some((note) => note.note.trim() !== ""));
}

/**
 * The criterion's frame notes with ids of their own, when some stored note
 * has none (an older record) or repeats another's (a hand-made one): each
 * read gives a note without an id a new one, so the ids sent out must be kept
 * for a returned file to find its notes. Null when every note has its own id.
 */
export function frameNotesNeedingIds(grading: CriterionGrading | undefined): FrameNote[] | null {
  const seen = new Set<string>();
  const own = (grading?.frameNotes ?? []).every(({ id }) => {
    if (id === undefined || id === "" || seen.has(id)) return false;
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
function safeCommentHtml(comment: string | undefined): string {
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
function commentForAi(comment: string | undefined, scrub: (text: string) => string, scrubLink: (href: string) => string): string {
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
  criterion: Pick<Criterion, "id" | "name" | "description" | "maxPoints">;
  grading: CriterionGrading | undefined;
  context?: CommentsContext;
  scrub?: (value: string) => string;
  scrubLink?: (href: string) => string;
  token: string;
}): CriterionCommentsFile {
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
      id: criterion.id,
      name: criterion.name,
      description: criterion.description ?? "",
      maxPoints: textOf(criterion.maxPoints),
      levelAchieved: textOf(context.levelName),
      levelDescriptor: textOf(context.levelDescriptor),
      earnedPoints: textOf(context.earnedPoints),
    },
    comments: commentForAi(grading?.customComments, scrub, scrubLink),
    frameNotes: frameNotesOf(grading)
      .filter((note) => note.note.trim() !== "")
      .map((note) => ({ id: note.id, frame: note.frame, note: scrub(note.note.trim()) })),
  };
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
  file,
}: {
  criterion: Pick<Criterion, "id" | "name">;
  grading: CriterionGrading | undefined;
  file: ReturnedCommentsFile;
}): { error: string } | { patch: CommentsPatch; summary: ImportCounts; tokenMatches: boolean } {
  const { id: fileId, name: fileName } = file.criterion;
  if (fileId !== "" && fileId !== criterion.id) {
    return { error: `This file is for the criterion “${fileName || fileId}”, not “${criterion.name || criterion.id}”.` };
  }
  const patch: CommentsPatch = {};
  const summary: ImportCounts = { commentUpdated: false, notesUpdated: 0, notesUnmatched: 0 };
  if (file.comments !== null && !isEmptyComment(file.comments)) {
    const incoming = safeCommentHtml(file.comments);
    // The comment's pictures never went out with the file: they stay, after the new wording.
    const own = splitPictures(safeCommentHtml(grading?.customComments));
    if (cutTrailingEmptyParagraphs(incoming) !== own.wording) {
      patch.customComments = `${incoming}${own.pictures.map((picture) => `<p>${picture}</p>`).join("")}`;
      summary.commentUpdated = true;
    }
  }
  const notes = frameNotesOf(grading);
  const ids = new Set(notes.map((note) => note.id));
  summary.notesUnmatched = file.frameNotes.filter((entry) => !ids.has(entry.id)).length;
  let changed = false;
  // Each entry answers one note: notes of a hand-made record may share an id, and then go by order.
  const unused = [...file.frameNotes];
  const next = notes.map((note) => {
    const at = unused.findIndex((entry) => entry.id === note.id);
    const match = at < 0 ? undefined : unused.splice(at, 1)[0];
    if (match === undefined || match.note === null) return note;
    const value = match.note.replace(/<[^>]*>/g, "").trim();
    if (value === "" || value === note.note.trim()) return note;
    changed = true;
    summary.notesUpdated += 1;
    return { ...note, note: value };
  });
  if (changed) patch.frameNotes = next;
  const own = grading?.commentTransferToken ?? "";
  return { patch, summary, tokenMatches: own !== "" && file.transferToken === own };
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
