// Preparing a batch of picked, pasted or dropped pictures for an editor:
// all at once, handed on in file order, with the editor's message.

import { prepareFeedbackImage } from "./mediaBrowser";
import type { CriterionImage } from "../../../foundation/model/grading-record/mediaRecords";

export interface PreparedBatch {
  images: CriterionImage[];
  failed: number;
}

export async function prepareImages(files: readonly File[]): Promise<PreparedBatch> {
  const results = await Promise.allSettled(files.map((file) => prepareFeedbackImage(file)));
  const images = results.flatMap((result) => (result.status === "fulfilled" ? [result.value] : []));
  return { images, failed: results.length - images.length };
}

export function unreadMessage(failed: number): string {
  return failed === 0 ? "" : `${failed} file${failed === 1 ? "" : "s"} could not be read as an image.`;
}

/** The message of an image-strip adding: files that failed and files beyond the free places. */
export function stripMessage(failed: number, skipped: number, max: number): string {
  const parts = [unreadMessage(failed)];
  if (skipped > 0) parts.push(`Only ${max} images are allowed per criterion, so ${skipped} ${skipped === 1 ? "was" : "were"} not added.`);
  return parts.filter((part) => part !== "").join(" ");
}

export function frameNotesMessage(failed: number, skipped: number, max: number): string {
  const parts = [unreadMessage(failed)];
  if (skipped > 0) parts.push(`Only ${max} frame notes are allowed per criterion, so ${skipped} ${skipped === 1 ? "screenshot was" : "screenshots were"} not added.`);
  return parts.filter((part) => part !== "").join(" ");
}

/** A text box, an input or an editable element: a paste there with text stays a paste of text. */
export function isTextTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable || target.closest('[contenteditable="true"]') !== null;
}
