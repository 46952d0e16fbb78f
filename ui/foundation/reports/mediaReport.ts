// The pieces that put feedback media into a grade report: the criterion
// images, the frame-notes table, the feedback files list and the pages of
// printed feedback files. Every text is escaped; only checked image data
// URLs become picture addresses.

import { escapeHtml } from "../text/escapeHtml";
import {
  KIND_LABELS,
  attachmentStatusNote,
  criterionImages,
  frameLabel,
  frameNoteHasContent,
  frameNotesOf,
  isImageDataUrl,
  normalizeAttachment,
  sortFrameNotes,
  type FeedbackAttachment,
  type PrintCheck,
  type PrintedEntry,
} from "../model/grading-record/mediaRecords";

const src = (dataUrl: string): string => escapeHtml(dataUrl.replace(/\s+/g, ""));

export function criterionImagesHtml(grading: unknown, criterionName = ""): string {
  const images = criterionImages(grading);
  if (images.length === 0) return "";
  const pictures = images
    .map((image, index) => {
      const alt = `Image ${index + 1}${criterionName === "" ? "" : ` for ${criterionName}`}`;
      return `<img src="${src(image.dataUrl)}" alt="${escapeHtml(alt)}" class="clickable-image criterion-image" style="max-width: 260px; max-height: 200px; object-fit: contain; border: 1px solid #d1d5db; border-radius: 4px;">`;
    })
    .join("");
  return `<div class="criterion-images" style="display: flex; flex-wrap: wrap; gap: 8px; margin-top: 8px;">${pictures}</div>`;
}

export function frameNotesHtml(grading: unknown, criterionName = ""): string {
  const notes = sortFrameNotes(frameNotesOf(grading).filter(frameNoteHasContent));
  if (notes.length === 0) return "";
  const withShots = notes.some((note) => note.image !== null);
  const cols = withShots ? '<col style="width: 6em"><col><col style="width: 36%">' : '<col style="width: 6em"><col>';
  const rows = notes
    .map((note) => {
      const label = frameLabel(note.frame);
      let shot = "";
      if (withShots) {
        if (note.image !== null && isImageDataUrl(note.image.dataUrl)) {
          const alt = ["Screenshot for", [label, criterionName].filter((part) => part !== "").join(", ")].join(" ").trim();
          shot = `<td><img src="${src(note.image.dataUrl)}" alt="${escapeHtml(alt)}" class="clickable-image criterion-image" style="max-width: 100%; max-height: 150px; object-fit: contain;"></td>`;
        } else shot = "<td></td>";
      }
      return `<tr><td style="font-weight: bold; color: #4338ca; vertical-align: top;">${escapeHtml(label || "—")}</td><td style="white-space: pre-wrap; vertical-align: top;">${escapeHtml(note.note.trim())}</td>${shot}</tr>`;
    })
    .join("");
  return `<div class="frame-notes" style="background: #eef2ff; border-radius: 6px; padding: 8px 10px; margin-top: 8px;"><strong style="color: #4338ca;">Frame Notes:</strong><table class="frame-notes-table" style="table-layout: fixed; width: 100%; border-collapse: collapse; margin-top: 4px;">${cols}<tbody>${rows}</tbody></table></div>`;
}

export interface PrintResult {
  printed: PrintedEntry[];
  listed: FeedbackAttachment[];
}

export function feedbackFilesListHtml(result: PrintResult | null): string {
  if (result === null || result.listed.length === 0) return "";
  const items = result.listed
    .map((att) => {
      // By the record itself: two files of a hand-made session may share an id.
      const printed = result.printed.find((entry) => entry.att === att);
      return `<li><span class="ff-kind">${escapeHtml(KIND_LABELS[att.kind])}</span><span class="ff-name">${escapeHtml(att.name)}</span><span class="ff-note">${escapeHtml(attachmentStatusNote(att, printed))}</span></li>`;
    })
    .join("");
  return `<div class="feedback-files"><h3>📎 Feedback Files</h3><ul class="feedback-files-list">${items}</ul></div>`;
}

export function feedbackPagesHtml(result: PrintResult | null): string {
  if (result === null) return "";
  return result.printed
    .map((entry) => {
      if (entry.error !== null) {
        return `<div class="feedback-note-error">${escapeHtml(`${entry.att.name} could not be added to the report: ${entry.error}`)}</div>`;
      }
      return entry.images
        .filter((image) => isImageDataUrl(image))
        .map((image, index) => {
          const title = entry.att.kind === "pdf" && entry.pageCount > 1 ? `${entry.att.name}, page ${index + 1} of ${entry.pageCount}` : entry.att.name;
          return `<div class="feedback-note-page"><h3>${escapeHtml(`Feedback notes: ${title}`)}</h3><img src="${src(image)}" alt="${escapeHtml(title)}"></div>`;
        })
        .join("");
    })
    .join("");
}

export const FEEDBACK_FILES_CSS = `
.feedback-files { margin: 20px 0; }
.feedback-files-list { list-style: none; margin: 0; padding: 0; }
.feedback-files-list li { display: flex; gap: 10px; align-items: baseline; padding: 6px 0; border-bottom: 1px solid #e5e7eb; }
.feedback-files-list li:last-child { border-bottom: none; }
.ff-kind { flex: 0 0 52px; text-transform: uppercase; font-size: 0.75em; font-weight: 700; color: #4b5563; }
.ff-name { font-weight: 600; word-break: break-word; }
.ff-note { color: #6b7280; font-size: 0.9em; }
.feedback-note-page { margin: 24px; text-align: center; }
.feedback-note-page img { max-width: 100%; border: 1px solid #d1d5db; }
.feedback-note-error { color: #b42318; margin: 12px 0; }
@media print {
  .feedback-note-page { break-before: page; page-break-before: always; margin: 0; }
  .feedback-note-page img { max-height: 8.8in; object-fit: contain; border: none; }
}
`;

export interface RenderFunctions {
  renderPdf: (bytes: Uint8Array) => Promise<{ pageCount: number; images: string[] }>;
  renderImage: (att: FeedbackAttachment) => Promise<string>;
  readBytes: (att: FeedbackAttachment) => Promise<Uint8Array>;
  /** Whether the file can be read for print at all: one that cannot is not rendered, and says why. */
  check?: (att: FeedbackAttachment) => Promise<PrintCheck | null>;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : typeof error === "string" ? error : String(error));

/** The printing set: every file listed, the printable ones rendered one after another. */
export async function renderAttachmentsForPrint(attachments: readonly unknown[], render: RenderFunctions): Promise<PrintResult> {
  const listed = attachments.map(normalizeAttachment).filter((entry): entry is FeedbackAttachment => entry !== null);
  const printed: PrintedEntry[] = [];
  for (const att of listed) {
    if (!att.print || (att.kind !== "pdf" && att.kind !== "image")) continue;
    const checked = await render.check?.(att);
    if (checked?.printable === false) {
      printed.push({ att, images: [], pageCount: 0, error: checked.reason });
      continue;
    }
    try {
      if (att.kind === "pdf") {
        const pages = await render.renderPdf(await render.readBytes(att));
        printed.push({ att, images: pages.images, pageCount: pages.pageCount, error: null });
      } else {
        printed.push({ att, images: [await render.renderImage(att)], pageCount: 1, error: null });
      }
    } catch (error) {
      printed.push({ att, images: [], pageCount: 0, error: messageOf(error) });
    }
  }
  return { printed, listed };
}
