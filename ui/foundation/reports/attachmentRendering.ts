// Feedback files and pictures made ready for print in the browser: a file's
// bytes (inline in the session or read from the project), pictures read and
// redrawn within the print size, and PDF pages drawn with pdf.js (loaded on
// first use, its parsing in a module worker).

import type * as PdfJsModule from "pdfjs-dist";

import { readProjectFile } from "../bridge/commands";
import { PRINT_IMAGE_MAX_SIDE, PRINT_JPEG_QUALITY, PRINT_PDF_MAX_PAGES, PRINT_PDF_SCALE, isDataUrlOfType, type FeedbackAttachment } from "../model/grading-record/mediaRecords";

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
export function drawJpeg(picture: CanvasImageSource, width: number, height: number, quality: number): string {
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
