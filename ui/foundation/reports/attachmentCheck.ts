// Whether a feedback file can be printed, found once per file for the whole
// run: its thumbnail is made (a PDF's first page through pdf.js, a picture
// decoded), and what fails to be read gives the reason. The file's row and
// the report both ask here, so they say the same and the file is read once.

import { PDF_THUMB_SCALE, PRINT_JPEG_QUALITY, THUMB_MAX_SIDE, unreadableReason, type FeedbackAttachment, type PrintCheck } from "../model/grading-record/mediaRecords";
import { attachmentBytes, attachmentUrl, drawJpeg, loadPicture, printableImage, renderPdfPages } from "./attachmentRendering";
import type { RenderFunctions } from "./mediaReport";

export type Thumbnail = { url: string; pageCount?: number };

export type AttachmentCheck = { printable: true; thumbnail: Thumbnail } | Extract<PrintCheck, { printable: false }>;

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

// A file stored in the project is known by its path; one kept in the session by its id and size.
const checkKey = (att: FeedbackAttachment): string => att.path ?? `${att.id}:${att.size}`;
const found = new Map<string, AttachmentCheck>();
const pending = new Map<string, Promise<AttachmentCheck>>();

/** What is known of the file so far this run, without reading it. */
export const knownCheck = (att: FeedbackAttachment): AttachmentCheck | undefined => found.get(checkKey(att));

/** Whether the PDF or picture can be printed (with its thumbnail); null for the kinds that are never printed. */
export function checkAttachment(att: FeedbackAttachment): Promise<AttachmentCheck | null> {
  if (att.kind !== "pdf" && att.kind !== "image") return Promise.resolve(null);
  const key = checkKey(att);
  const known = found.get(key);
  if (known !== undefined) return Promise.resolve(known);
  let running = pending.get(key);
  if (running === undefined) {
    running = attachmentThumbnail(att)
      .then((thumbnail): AttachmentCheck => (thumbnail === null ? { printable: false, reason: unreadableReason(null) } : { printable: true, thumbnail }))
      .catch((error: unknown): AttachmentCheck => ({ printable: false, reason: unreadableReason(error) }))
      .then((check) => {
        found.set(key, check);
        pending.delete(key);
        return check;
      });
    pending.set(key, running);
  }
  return running;
}

/** Newly added files: each one that cannot be printed has "Print" left off. */
export async function withPrintChecked(added: readonly FeedbackAttachment[]): Promise<FeedbackAttachment[]> {
  const checks = await Promise.all(added.map(checkAttachment));
  return added.map((att, index) => (checks[index]?.printable === false ? { ...att, print: false } : att));
}

/** How the reports draw feedback files for print, after the same check the file's row shows. */
export const PRINT_RENDERING: RenderFunctions = {
  renderPdf: (bytes) => renderPdfPages(bytes),
  renderImage: printableImage,
  readBytes: attachmentBytes,
  check: checkAttachment,
};
