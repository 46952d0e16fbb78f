// The browser side of feedback media: reading and redrawing pictures,
// rendering PDF pages with pdf.js (loaded on first use, its parsing in a
// module worker), thumbnails, and storing feedback files through the host.

import type * as PdfJsModule from "pdfjs-dist";

import { invokeCommand } from "../../../foundation/bridge/invoke";
import { call } from "../../../foundation/bridge/call";
import { openProjectFile, readProjectFile } from "../../../foundation/bridge/commands";
import { getActiveAssignmentPath, getProjectFolder } from "../../../foundation/project/projectSettings";
import {
  PDF_THUMB_SCALE,
  PRINT_IMAGE_MAX_SIDE,
  PRINT_JPEG_QUALITY,
  PRINT_PDF_MAX_PAGES,
  PRINT_PDF_SCALE,
  THUMB_MAX_SIDE,
  IMAGE_JPEG_QUALITY,
  addDecision,
  attachmentFromHost,
  attachmentKind,
  attachmentType,
  dataUrlSize,
  fileNameOf,
  imagePlan,
  isDataUrlOfType,
  newId,
  storeJpeg,
  type CriterionImage,
  type FeedbackAttachment,
} from "./mediaModel";

export interface FeedbackStore {
  project: string;
  assignment: string | null;
}

export function feedbackStore(): FeedbackStore | null {
  const project = getProjectFolder();
  if (project === null || project === "") return null;
  return { project, assignment: getActiveAssignmentPath() };
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : typeof error === "string" ? error : String(error));

export function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === "string" ? resolve(reader.result) : reject(new Error("Could not read the image.")));
    reader.onerror = () => reject(reader.error ?? new Error("Could not read the image."));
    reader.readAsDataURL(file);
  });
}

export function loadPicture(url: string, failure: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const picture = new Image();
    picture.onload = () => resolve(picture);
    picture.onerror = () => reject(new Error(failure));
    picture.src = url;
  });
}

/** The picture drawn on white at the given size, as JPEG. */
function drawJpeg(picture: CanvasImageSource, width: number, height: number, quality: number): string {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  if (context === null) throw new Error("The picture could not be drawn.");
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, width, height);
  context.drawImage(picture, 0, 0, width, height);
  return canvas.toDataURL("image/jpeg", quality);
}

export async function prepareFeedbackImage(file: File): Promise<CriterionImage> {
  let fileUrl: string;
  try {
    fileUrl = await readAsDataUrl(file);
  } catch (error) {
    throw new Error(messageOf(error) || "Could not read the image.", { cause: error });
  }
  const picture = await loadPicture(fileUrl, "That file could not be read as an image.");
  const plan = imagePlan(picture.naturalWidth, picture.naturalHeight, file.size, file.type);
  let stored = fileUrl;
  let width = picture.naturalWidth;
  let height = picture.naturalHeight;
  if (!plan.keep) {
    const jpeg = drawJpeg(picture, plan.width, plan.height, IMAGE_JPEG_QUALITY);
    if (storeJpeg(plan, jpeg, fileUrl)) {
      stored = jpeg;
      width = plan.width;
      height = plan.height;
    }
  }
  return { id: newId("img", 6), name: file.name || "Pasted image", dataUrl: stored, width, height, size: dataUrlSize(stored) };
}

/** The image files of a drop or paste. */
export function imageFilesOf(transfer: DataTransfer | null): File[] {
  if (transfer === null) return [];
  const fromItems = [...transfer.items]
    .filter((item) => item.kind === "file" && item.type.startsWith("image/"))
    .map((item) => item.getAsFile())
    .filter((file): file is File => file !== null);
  if (fromItems.length > 0) return fromItems;
  return [...transfer.files].filter((file) => file.type.startsWith("image/"));
}

/** A paste of text stays a paste of text. */
export function pastedImageFiles(clipboard: DataTransfer | null): File[] {
  if (clipboard === null) return [];
  if (clipboard.getData("text/plain").trim() !== "") return [];
  return imageFilesOf(clipboard);
}

/**
 * The web view hands a paste of a picture (a screenshot) over with nothing in
 * it; such an empty paste takes the picture from the system clipboard
 * through the host. Null when the paste carried something or there is no picture.
 */
export async function hostPastedImage(clipboard: DataTransfer | null): Promise<File | null> {
  if (clipboard !== null && clipboard.types.length > 0) return null;
  try {
    const answer = await invokeCommand("read_clipboard_image", {});
    // Judged by tag: the buffer may come from another realm than the page's code.
    if (Object.prototype.toString.call(answer) !== "[object ArrayBuffer]") return null;
    const bytes = new Uint8Array(answer as ArrayBuffer);
    return bytes.length === 0 ? null : new File([bytes], "", { type: "image/png" });
  } catch (error) {
    console.error("Could not read the clipboard's picture:", error);
    return null;
  }
}

// ---- pdf.js ----

type PdfJs = typeof PdfJsModule;
let pdfJs: Promise<PdfJs> | null = null;

function loadPdfJs(): Promise<PdfJs> {
  pdfJs ??= (async () => {
    const [library, worker] = await Promise.all([import("pdfjs-dist"), import("pdfjs-dist/build/pdf.worker.min.mjs?url")]);
    library.GlobalWorkerOptions.workerSrc = worker.default;
    return library;
  })().catch((error: unknown) => {
    pdfJs = null;
    throw error;
  });
  return pdfJs;
}

export async function renderPdfPages(bytes: Uint8Array, { scale = PRINT_PDF_SCALE, maxPages = PRINT_PDF_MAX_PAGES } = {}): Promise<{ pageCount: number; images: string[] }> {
  const library = await loadPdfJs();
  // pdf.js takes the buffer over to its worker: hand it a copy.
  const document_ = await library.getDocument({ data: bytes.slice(), isEvalSupported: false }).promise;
  try {
    const images: string[] = [];
    const count = Math.min(document_.numPages, maxPages);
    for (let index = 1; index <= count; index += 1) {
      const page = await document_.getPage(index);
      try {
        const viewport = page.getViewport({ scale });
        const canvas = document.createElement("canvas");
        canvas.width = Math.ceil(viewport.width);
        canvas.height = Math.ceil(viewport.height);
        const context = canvas.getContext("2d");
        if (context === null) throw new Error("The page could not be drawn.");
        context.fillStyle = "#ffffff";
        context.fillRect(0, 0, canvas.width, canvas.height);
        await page.render({ canvas, canvasContext: context, viewport }).promise;
        images.push(canvas.toDataURL("image/jpeg", PRINT_JPEG_QUALITY));
      } finally {
        page.cleanup();
      }
    }
    return { pageCount: document_.numPages, images };
  } finally {
    void document_.destroy();
  }
}

// ---- attachments ----

function bytesOfDataUrl(dataUrl: string): Uint8Array {
  const data = atob(dataUrl.slice(dataUrl.indexOf(",") + 1).replace(/\s+/g, ""));
  const bytes = new Uint8Array(data.length);
  for (let i = 0; i < data.length; i += 1) bytes[i] = data.charCodeAt(i);
  return bytes;
}

/** The session keeps PDFs and pictures only; a data URL of another kind is not opened. */
function sessionDataUrl(att: FeedbackAttachment): string | null {
  if (att.dataUrl === null) return null;
  const family = att.kind === "pdf" ? "application/pdf" : att.kind === "image" ? "image/" : null;
  return family !== null && isDataUrlOfType(att.dataUrl, family) ? att.dataUrl : null;
}

export async function attachmentBytes(att: FeedbackAttachment): Promise<Uint8Array> {
  const inline = sessionDataUrl(att);
  if (inline !== null) return bytesOfDataUrl(inline);
  if (att.path !== null) return readProjectFile(att.path);
  throw new Error(`${att.name} has no contents.`);
}

/** An address of the file's contents, always a Blob's, with the attachment's own type; revoke when done. */
export async function attachmentUrl(att: FeedbackAttachment): Promise<{ url: string; revoke: () => void }> {
  const bytes = await attachmentBytes(att);
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: att.type }));
  return { url, revoke: () => URL.revokeObjectURL(url) };
}

export async function printableImage(att: FeedbackAttachment): Promise<string> {
  const inline = sessionDataUrl(att);
  const type = att.type.toLowerCase();
  const url = inline ?? (await readAsDataUrl(new Blob([(await attachmentBytes(att)) as BlobPart], { type: att.type })));
  if (type === "image/svg+xml" || type === "image/gif") return url;
  const picture = await loadPicture(url, "The image could not be read.");
  const longer = Math.max(picture.naturalWidth, picture.naturalHeight);
  if (longer <= PRINT_IMAGE_MAX_SIDE) return url;
  const factor = PRINT_IMAGE_MAX_SIDE / longer;
  return drawJpeg(picture, Math.round(picture.naturalWidth * factor), Math.round(picture.naturalHeight * factor), PRINT_JPEG_QUALITY);
}

export type Thumbnail = { url: string; pageCount?: number };

export async function attachmentThumbnail(att: FeedbackAttachment): Promise<Thumbnail | null> {
  if (att.kind === "pdf") {
    const rendered = await renderPdfPages(await attachmentBytes(att), { scale: PDF_THUMB_SCALE, maxPages: 1 });
    const first = rendered.images[0];
    if (first === undefined) throw new Error("The PDF has no pages.");
    return { url: first, pageCount: rendered.pageCount };
  }
  if (att.kind !== "image") return null;
  const source = await attachmentUrl(att);
  try {
    const picture = await loadPicture(source.url, "The image could not be read.");
    const factor = Math.min(1, THUMB_MAX_SIDE / Math.max(picture.naturalWidth, picture.naturalHeight, 1));
    const width = Math.max(1, Math.round(picture.naturalWidth * factor));
    const height = Math.max(1, Math.round(picture.naturalHeight * factor));
    return { url: drawJpeg(picture, width, height, PRINT_JPEG_QUALITY) };
  } finally {
    source.revoke();
  }
}

interface HostFile {
  path: string;
  fileName: string;
  size: number;
}
function readHostFile(value: unknown): HostFile | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const entry = value as Record<string, unknown>;
  if (typeof entry.path !== "string" || typeof entry.fileName !== "string") return undefined;
  return { path: entry.path, fileName: entry.fileName, size: typeof entry.size === "number" ? entry.size : 0 };
}
const readHostFiles = (value: unknown): HostFile[] | undefined => {
  if (value === null) return [];
  if (!Array.isArray(value)) return undefined;
  const files = value.map(readHostFile);
  return files.every((file) => file !== undefined) ? files : undefined;
};

export async function pickFeedbackFiles(store: FeedbackStore, student: string): Promise<FeedbackAttachment[]> {
  const files = await call("pick_feedback_files", { project: store.project, assignment: store.assignment, student }, readHostFiles);
  return files.map((file) => attachmentFromHost(file));
}

export async function addFeedbackFile(files: readonly File[], { store, student }: { store: FeedbackStore | null; student: string }): Promise<{ added: FeedbackAttachment[]; problems: string[] }> {
  const added: FeedbackAttachment[] = [];
  const problems: string[] = [];
  for (const file of files) {
    const name = fileNameOf(file.name, file.type);
    try {
      const decision = addDecision(name, file.type, file.size, store !== null);
      if (decision.action === "refuse") {
        problems.push(decision.problem);
        continue;
      }
      if (decision.action === "send" && store !== null) {
        const headers: Record<string, string> = { "x-project": store.project, "x-student": student, "x-filename": name };
        if (store.assignment !== null) headers["x-assignment"] = store.assignment;
        const answer = readHostFile(await invokeCommand("add_feedback_file", new Uint8Array(await file.arrayBuffer()), { headers }));
        if (answer === undefined) throw new Error("The program gave an unexpected answer to add_feedback_file.");
        added.push(attachmentFromHost(answer, file.type));
        continue;
      }
      let dataUrl: string;
      try {
        dataUrl = await readAsDataUrl(file);
      } catch {
        problems.push(`${name} could not be read.`);
        continue;
      }
      const kind = attachmentKind(name, file.type);
      added.push({
        id: newId("ff", 5),
        name,
        kind,
        type: attachmentType(name, file.type),
        size: file.size,
        path: null,
        dataUrl,
        pages: null,
        print: kind === "pdf" || kind === "image",
        addedAt: new Date().toISOString(),
      });
    } catch (error) {
      problems.push(`${name}: ${messageOf(error)}`);
    }
  }
  return { added, problems };
}

export function openFeedbackFile(att: FeedbackAttachment): Promise<null> {
  if (att.path === null) return Promise.reject(new Error(`${att.name} has no contents.`));
  return openProjectFile(att.path);
}
