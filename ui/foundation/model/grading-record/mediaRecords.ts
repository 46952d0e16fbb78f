// The records of feedback media (criterion images, frame notes, feedback
// files) and the rules they are read, checked and prepared by. Everything
// here is pure; the browser work sits in mediaBrowser.ts.

import { isRecord, stringOf } from "../../json/jsonValue";

export const MAX_CRITERION_IMAGES = 8;
export const MAX_FRAME_NOTES = 20;
export const IMAGE_MAX_SIDE = 1600;
export const IMAGE_JPEG_QUALITY = 0.85;
export const IMAGE_KEEP_BYTES = 300 * 1024;
export const GIF_KEEP_BYTES = 2 * 1024 * 1024;
export const INLINE_FILE_LIMIT = 10 * 1024 * 1024;
export const DROP_FILE_LIMIT = 512 * 1024 * 1024;
export const PRINT_PDF_MAX_PAGES = 40;
export const PRINT_PDF_SCALE = 2;
export const PRINT_IMAGE_MAX_SIDE = 2200;
export const PRINT_JPEG_QUALITY = 0.88;
export const THUMB_MAX_SIDE = 160;
export const PDF_THUMB_SCALE = 0.4;

export interface CriterionImage {
  id: string;
  name: string;
  dataUrl: string;
  width: number;
  height: number;
  size: number;
}

export interface FrameNote {
  id: string;
  frame: string;
  note: string;
  image: CriterionImage | null;
}

export type AttachmentKind = "pdf" | "image" | "video" | "other";

export interface FeedbackAttachment {
  id: string;
  name: string;
  kind: AttachmentKind;
  type: string;
  size: number;
  path: string | null;
  dataUrl: string | null;
  pages: number | null;
  print: boolean;
  addedAt: string | null;
}

let running = 0;
function randomPart(length: number): string {
  return Math.random().toString(36).slice(2, 2 + length);
}
/** "<prefix>-<ms in base 36>-<running number>-<random base-36 characters>". */
export function newId(prefix: "img" | "fn" | "ff", randomLength: number): string {
  running += 1;
  return `${prefix}-${Date.now().toString(36)}-${running}-${randomPart(randomLength)}`;
}

const IMAGE_DATA_URL = /^data:image\/[a-z0-9.+-]+;base64,[a-z0-9+/=\s]*$/i;

/** A base64 image data URL, and nothing else (no script, no other scheme). */
export function isImageDataUrl(value: unknown): value is string {
  return typeof value === "string" && IMAGE_DATA_URL.test(value);
}

/** A base64 data URL of one media type family ("application/pdf", "image/"). */
export function isDataUrlOfType(value: unknown, type: string): value is string {
  if (typeof value !== "string") return false;
  const match = /^data:([a-z0-9.+-]+\/[a-z0-9.+-]+)(;[a-z0-9=.+-]+)*;base64,[a-z0-9+/=\s]*$/i.exec(value);
  if (match === null) return false;
  const found = match[1]!.toLowerCase();
  return type.endsWith("/") ? found.startsWith(type) : found === type;
}

/** Bytes of a base64 data URL, counted from its text. */
export function dataUrlSize(dataUrl: string): number {
  const comma = dataUrl.indexOf(",");
  const data = comma < 0 ? "" : dataUrl.slice(comma + 1);
  let size = Math.floor((data.length * 3) / 4);
  if (data.endsWith("==")) size -= 2;
  else if (data.endsWith("=")) size -= 1;
  return Math.max(0, size);
}

// An older or hand-made entry without an id is named alike each time it is
// read, so a change or removal by id reaches that entry alone.
const givenImageIds = new WeakMap<object, string>();
const givenNoteIds = new WeakMap<object, string>();
const givenFileIds = new WeakMap<object, string>();
function givenId(ids: WeakMap<object, string>, entry: object, prefix: "img" | "fn" | "ff", length = 6): string {
  let id = ids.get(entry);
  if (id === undefined) {
    id = newId(prefix, length);
    ids.set(entry, id);
  }
  return id;
}

function validImage(value: unknown): CriterionImage | null {
  if (!isRecord(value) || !isImageDataUrl(value.dataUrl)) return null;
  if (typeof value.id === "string" && value.id !== "") return value as unknown as CriterionImage;
  return { ...(value as unknown as CriterionImage), id: givenId(givenImageIds, value, "img") };
}

export function criterionImages(grading: unknown): CriterionImage[] {
  const images = isRecord(grading) && Array.isArray(grading.images) ? grading.images : [];
  return images.map(validImage).filter((image): image is CriterionImage => image !== null);
}

/** The valid images present, then the new ones, at most eight. */
export function withAddedImages(grading: unknown, added: readonly CriterionImage[]): CriterionImage[] {
  return [...criterionImages(grading), ...added].slice(0, MAX_CRITERION_IMAGES);
}

export interface ImagePlan {
  width: number;
  height: number;
  /** Keep the file's own data URL without drawing. */
  keep: boolean;
  scaled: boolean;
}

/** How a picture is stored: its target size and whether it is kept as read. */
export function imagePlan(naturalWidth: number, naturalHeight: number, fileBytes: number, fileType: string): ImagePlan {
  let width = Math.max(1, Math.round(naturalWidth));
  let height = Math.max(1, Math.round(naturalHeight));
  const longer = Math.max(width, height);
  if (longer > IMAGE_MAX_SIDE) {
    const factor = IMAGE_MAX_SIDE / longer;
    width = Math.max(1, Math.round(width * factor));
    height = Math.max(1, Math.round(height * factor));
  }
  const scaled = width !== naturalWidth || height !== naturalHeight;
  const gif = fileType.toLowerCase() === "image/gif";
  const keep = !scaled && (fileBytes <= IMAGE_KEEP_BYTES || (gif && fileBytes <= GIF_KEEP_BYTES));
  return { width, height, keep, scaled };
}

/** After drawing: the JPEG is stored when the picture was scaled or the JPEG is shorter. */
export function storeJpeg(plan: ImagePlan, jpegUrl: string, fileUrl: string): boolean {
  return plan.scaled || jpegUrl.length < fileUrl.length;
}

// ---- frame notes ----

export function newFrameNote(fields: Partial<FrameNote> = {}): FrameNote {
  return { id: newId("fn", 6), frame: stringOf(fields.frame), note: stringOf(fields.note), image: validImage(fields.image) };
}

export function frameNotesOf(grading: unknown): FrameNote[] {
  const notes = isRecord(grading) && Array.isArray(grading.frameNotes) ? grading.frameNotes : [];
  return notes.filter(isRecord).map((entry) => ({
    id: typeof entry.id === "string" && entry.id !== "" ? entry.id : givenId(givenNoteIds, entry, "fn"),
    frame: typeof entry.frame === "number" ? String(entry.frame) : stringOf(entry.frame),
    note: stringOf(entry.note),
    image: validImage(entry.image),
  }));
}

export function frameNoteHasContent(note: FrameNote): boolean {
  return note.frame.trim() !== "" || note.note.trim() !== "" || note.image !== null;
}

function stripFrame(frame: string): string {
  const trimmed = frame.trim();
  return trimmed.replace(/^(frames|frame|fr|f)\.?\s*(?=\d)/i, "");
}

export function frameLabel(frame: unknown): string {
  const stripped = stripFrame(stringOf(frame));
  if (stripped === "") return "";
  const range = /^(\d+)\s*(?:-|–|—|to)\s*(\d+)$/i.exec(stripped);
  if (range !== null) return `Frames ${range[1]}–${range[2]}`;
  return `Frame ${stripped}`;
}

function frameKey(frame: string): number {
  const digits = /\d+/.exec(stripFrame(frame));
  return digits === null ? Number.POSITIVE_INFINITY : Number(digits[0]);
}

export function sortFrameNotes(notes: readonly FrameNote[]): FrameNote[] {
  return notes
    .map((note, index) => ({ note, index, key: frameKey(note.frame) }))
    .sort((a, b) => (a.key === b.key ? a.index - b.index : a.key < b.key ? -1 : 1))
    .map((entry) => entry.note);
}

export function frameNoteLines(grading: unknown): string[] {
  return sortFrameNotes(frameNotesOf(grading).filter(frameNoteHasContent))
    .filter((note) => note.note.trim() !== "")
    .map((note) => {
      const label = frameLabel(note.frame);
      const body = note.note.replace(/\s+/g, " ").trim();
      return label === "" ? body : `${label}: ${body}`;
    });
}

// ---- feedback files ----

const IMAGE_EXTENSIONS = ["png", "jpg", "jpeg", "gif", "webp", "bmp", "svg"];
const VIDEO_EXTENSIONS = ["mp4", "mov", "m4v", "webm", "avi", "mkv", "wmv", "mpg", "mpeg"];
const TYPES: Record<string, string> = {
  pdf: "application/pdf",
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  gif: "image/gif",
  webp: "image/webp",
  bmp: "image/bmp",
  svg: "image/svg+xml",
  mp4: "video/mp4",
  m4v: "video/mp4",
  mov: "video/quicktime",
  webm: "video/webm",
};
export const KIND_LABELS: Record<AttachmentKind, string> = { pdf: "PDF", image: "Image", video: "Video", other: "File" };

function extensionOf(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot + 1).toLowerCase();
}

export function attachmentKind(name: unknown, type: unknown): AttachmentKind {
  const ext = extensionOf(stringOf(name));
  const media = stringOf(type).toLowerCase();
  if (media === "application/pdf" || ext === "pdf") return "pdf";
  if (media.startsWith("image/") || IMAGE_EXTENSIONS.includes(ext)) return "image";
  if (media.startsWith("video/") || VIDEO_EXTENSIONS.includes(ext)) return "video";
  return "other";
}

export function attachmentType(name: unknown, type: unknown): string {
  const given = stringOf(type);
  if (given !== "") return given;
  return TYPES[extensionOf(stringOf(name))] ?? "application/octet-stream";
}

export function formatFileSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  if (bytes < 1024 ** 3) return `${(bytes / 1024 ** 2).toFixed(1)} MB`;
  return `${(bytes / 1024 ** 3).toFixed(2)} GB`;
}

export function studentLabel(student: { name?: unknown; id?: unknown } | null | undefined): string {
  const name = stringOf(student?.name).trim();
  const id = typeof student?.id === "number" ? String(student.id) : stringOf(student?.id).trim();
  if (name !== "" && id !== "" && !name.includes(id)) return `${name} (${id})`;
  return name || id || "Student";
}

const KINDS: readonly AttachmentKind[] = ["pdf", "image", "video", "other"];

// A stored entry without an id keeps the one it was first given: the panel and
// the page normalise the same list apart, and must name a file alike.
function attachmentId(entry: Record<string, unknown>): string {
  if (typeof entry.id === "string" && entry.id !== "") return entry.id;
  if (typeof entry.id === "number" && Number.isFinite(entry.id)) return String(entry.id);
  return givenId(givenFileIds, entry, "ff", 5);
}

export function normalizeAttachment(entry: unknown): FeedbackAttachment | null {
  if (!isRecord(entry)) return null;
  const name = stringOf(entry.name) || stringOf(entry.fileName) || "Feedback file";
  const dataUrl = stringOf(entry.dataUrl) || stringOf(entry.base64Data) || null;
  const kind = KINDS.includes(entry.kind as AttachmentKind) ? (entry.kind as AttachmentKind) : attachmentKind(name, entry.type);
  const printable = kind === "pdf" || kind === "image";
  return {
    id: attachmentId(entry),
    name,
    kind,
    type: stringOf(entry.type) || attachmentType(name, ""),
    size: typeof entry.size === "number" && Number.isFinite(entry.size) ? entry.size : 0,
    path: stringOf(entry.path) || null,
    dataUrl,
    pages: typeof entry.pages === "number" ? entry.pages : null,
    print: printable && entry.print !== false,
    addedAt: stringOf(entry.addedAt) || null,
  };
}

export function feedbackAttachments(record: { attachments?: unknown } | null | undefined): FeedbackAttachment[] {
  const list = Array.isArray(record?.attachments) ? record.attachments : [];
  return list.map(normalizeAttachment).filter((entry): entry is FeedbackAttachment => entry !== null && (entry.path !== null || entry.dataUrl !== null));
}

/** The answered host file as an attachment. */
export function attachmentFromHost(file: { path: string; fileName: string; size: number }, type = ""): FeedbackAttachment {
  const kind = attachmentKind(file.fileName, type);
  return {
    id: newId("ff", 5),
    name: file.fileName,
    kind,
    type: attachmentType(file.fileName, type),
    size: file.size,
    path: file.path,
    dataUrl: null,
    pages: null,
    print: kind === "pdf" || kind === "image",
    addedAt: new Date().toISOString(),
  };
}

/** A pasted screenshot has no name: "Pasted image.<subtype>". */
export function fileNameOf(name: string, type: string): string {
  if (name !== "") return name;
  const subtype = type.split("/")[1] ?? "";
  return `Pasted image.${/^[a-z0-9]+$/i.test(subtype) ? subtype : "png"}`;
}

export type AddDecision = { action: "send" } | { action: "inline" } | { action: "refuse"; problem: string };

/** What becomes of one dropped or pasted file, with a project (store) or without. */
export function addDecision(name: string, type: string, size: number, withStore: boolean): AddDecision {
  if (withStore) {
    return size > DROP_FILE_LIMIT ? { action: "refuse", problem: `${name} is too large to drop in. Use Add files… instead.` } : { action: "send" };
  }
  const kind = attachmentKind(name, type);
  if (kind !== "pdf" && kind !== "image") {
    return { action: "refuse", problem: `${name}: videos and other files are kept in the project folder. Set a project on Home to attach them.` };
  }
  if (size > INLINE_FILE_LIMIT) {
    return { action: "refuse", problem: `${name} is larger than ${formatFileSize(INLINE_FILE_LIMIT)}. Set a project on Home to attach large files.` };
  }
  return { action: "inline" };
}

/** Whether a PDF or picture can be read for print, and why not: one answer for the file's row and for the report. */
export type PrintCheck = { printable: true } | { printable: false; reason: string };

/** The reason a file could not be read, in the words the row and the report show. */
export function unreadableReason(error: unknown): string {
  // pdf.js tells of a locked file as "No password given", which reads as a fault of ours.
  if (error instanceof Error && error.name === "PasswordException") return "The PDF is locked with a password.";
  const text = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  return text.trim() === "" ? "The file could not be read." : text;
}

/** The line on the row of a file that cannot be printed. */
export const cannotPrintText = (reason: string): string => `Cannot be printed: ${reason}`;

export interface PrintedEntry {
  att: FeedbackAttachment;
  images: string[];
  pageCount: number;
  error: string | null;
}

export function attachmentStatusNote(att: FeedbackAttachment, printed: PrintedEntry | undefined): string {
  if (printed !== undefined) {
    if (printed.error !== null) return "could not be added";
    if (att.kind === "pdf") {
      const pages = printed.pageCount;
      if (printed.images.length < pages) return `first ${printed.images.length} of ${pages} pages attached below`;
      return `${pages} page${pages === 1 ? "" : "s"} attached below`;
    }
    return "attached below";
  }
  if (att.kind === "video") return "video, given separately";
  if (att.kind === "pdf" || att.kind === "image") return "not printed";
  return "given separately";
}
