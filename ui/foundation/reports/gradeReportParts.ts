// The parts of a student's grade report that the Grading Tool's report and
// the Class Manager's student report both print: the page styles, colours
// safe for a style attribute, a criterion's row and the video links.

import { commentHtml } from "../editor/commentHtml";
import { liveVideoAddress } from "../editor/videoAddress";
import type { CriterionGrading, VideoLink } from "../model/grading-record/gradingRecordTypes";
import type { Criterion } from "../model/rubric";
import { roundHalfUp } from "../rubric/roundHalfUp";
import { escapedText } from "../editor/escapedText";
import { escapeHtml } from "../text/escapeHtml";
import { criterionImagesHtml, frameNotesHtml } from "./mediaReport";
import { textOf } from "../json/jsonValue";

/** A colour that can go into a style attribute as it is. */
export const safeColour = (value: unknown, fallback: string): string => {
  const colour = textOf(value).trim();
  return /^#[0-9a-f]{3,8}$/i.test(colour) || /^[a-z]{3,20}$/i.test(colour) ? colour : fallback;
};

export const REPORT_CSS = `
body { font-family: 'Liberation Sans', 'Segoe UI', Arial, sans-serif; color: #1f2937; margin: 0; padding: 24px; background: #fff; }
.score-box { background: #ecfdf5; border: 2px solid #10b981; border-radius: 8px; padding: 16px; text-align: center; margin: 16px 0; }
.score-box .score-big { font-size: 2em; font-weight: 700; color: #065f46; margin: 6px 0; }
.late-box { background: #fef2f2; border: 2px solid #ef4444; border-radius: 8px; padding: 12px 16px; margin: 16px 0; }
.rubric-table { width: 100%; border-collapse: collapse; margin: 12px 0; }
.rubric-table th, .rubric-table td { border: 1px solid #d1d5db; padding: 8px; vertical-align: top; text-align: left; }
.rubric-table th { background: #f3f4f6; }
.rubric-table th:first-child { width: 30%; }
.rubric-table .col-level, .rubric-table .col-points { text-align: center; }
.level-badge { display: inline-block; padding: 3px 8px; border-radius: 10px; font-size: 0.85em; font-weight: 600; }
.criterion-desc { color: #6b7280; font-size: 0.85em; margin: 4px 0; }
.cell-block { margin-bottom: 6px; }
.summary-box, .feedback-section, .video-box, .report-footer { background: #f9fafb; border: 1px solid #e5e7eb; border-radius: 8px; padding: 12px 16px; margin: 16px 0; }
.passing { color: #047857; font-weight: 700; }
.failing { color: #b91c1c; font-weight: 700; }
.image-overlay { display: none; position: fixed; inset: 0; background: rgba(0,0,0,0.85); z-index: 2147483647; align-items: center; justify-content: center; }
.image-overlay.open { display: flex; }
.image-overlay img { max-width: 90vw; max-height: 90vh; }
.image-overlay-close { position: absolute; top: 16px; right: 16px; width: 36px; height: 36px; border-radius: 50%; border: none; font-size: 22px; cursor: pointer; }
.clickable-image { cursor: zoom-in; }
@media print {
  @page { margin: 0; }
  body { margin: 12mm 14mm; padding: 0; -webkit-box-decoration-break: clone; box-decoration-break: clone; font-size: 10.5pt; line-height: 1.4; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  h1 { font-size: 18pt; } h2 { font-size: 13pt; } h3 { font-size: 12pt; } h4 { font-size: 11pt; }
  h1, h2, h3, h4 { break-after: avoid; page-break-after: avoid; }
  thead { display: table-header-group; }
  .rubric-table tr { break-inside: auto; page-break-inside: auto; }
  .cell-block { break-inside: avoid; page-break-inside: avoid; }
  .frame-notes-table tr { break-inside: avoid; page-break-inside: avoid; }
  .score-box, .late-box, .summary-box, .feedback-section, .video-box, .report-footer { break-inside: avoid; page-break-inside: avoid; }
  .criterion-image { max-width: 60mm !important; max-height: 45mm !important; }
  .frame-notes-table .criterion-image { max-height: 40mm !important; }
  .image-overlay, .image-overlay-close, .enlarge-hint { display: none !important; }
}
`;

export function videoLinksHtml(links: readonly VideoLink[]): string {
  const shown = links.filter((link) => (link.url ?? "") !== "");
  if (shown.length === 0) return "";
  const boxes = shown
    .map((link) => {
      const url = (link.url ?? "").trim();
      const live = liveVideoAddress(url);
      const address = live === null ? escapedText(url) : `<a href="${escapeHtml(live)}" target="_blank" rel="noopener noreferrer">${escapedText(url)}</a>`;
      return `<div class="video-box">🎥 <strong>${escapedText(link.title) || "Video"}</strong><br>${address}</div>`;
    })
    .join("");
  return `<h2>🎥 Video Review Links</h2>${boxes}`;
}

/**
 * A criterion's row: its name, description and maximum, the level's badge,
 * the points earned, then the level's description (`levelBlock`, as the
 * report shows it), the comment, frame notes and pictures given on it.
 */
export function criterionRowHtml(criterion: Criterion, grading: CriterionGrading | undefined, level: { name?: unknown } | undefined, badge: { background: string; text: string }, points: number, levelBlock: string): string {
  const parts: string[] = levelBlock === "" ? [] : [levelBlock];
  const comment = commentHtml(grading?.customComments);
  if (comment !== "") parts.push(`<div class="cell-block"><strong>Additional Comments:</strong><div class="comment-html">${comment}</div></div>`);
  const notes = frameNotesHtml(grading, textOf(criterion.name));
  if (notes !== "") parts.push(notes);
  const images = criterionImagesHtml(grading, textOf(criterion.name));
  if (images !== "") parts.push(images);
  if (parts.length === 0) parts.push("<em>No assessment provided</em>");
  return `<tr>
<td><strong>${escapedText(criterion.name)}</strong>${textOf(criterion.description) === "" ? "" : `<div class="criterion-desc">${escapedText(criterion.description)}</div>`}<div class="criterion-desc">Max Points: ${escapedText(criterion.maxPoints)}</div></td>
<td class="col-level"><span class="level-badge" style="background: ${badge.background}; color: ${badge.text};">${escapedText(level?.name ?? "Not Assessed")}</span></td>
<td class="col-points"><strong>${escapeHtml(String(roundHalfUp(points * 100) / 100))}</strong></td>
<td>${parts.join("")}</td>
</tr>`;
}
