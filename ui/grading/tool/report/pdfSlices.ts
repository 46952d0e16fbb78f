// Where the tall capture of a report is cut into pages: at the lowest white
// row in the last fifth of each page, so that no line of text is cut through.

import { REPORT_FONT_RANGES } from "./font/reportSansCoverage";

export const PAGE_WIDTH_PT = 612;
export const PAGE_HEIGHT_PT = 792;
export const PAGE_MARGIN_PT = 28;
export const CONTENT_WIDTH_PT = PAGE_WIDTH_PT - 2 * PAGE_MARGIN_PT;
export const CONTENT_HEIGHT_PT = PAGE_HEIGHT_PT - 2 * PAGE_MARGIN_PT;
export const TITLE_BAND_PT = 22;
export const WHITE_LEVEL = 245;

export interface Slice {
  top: number;
  height: number;
}

/** Every pixel of the row has red, green and blue at least 245 (transparency ignored). */
export function isWhiteRow(pixels: Uint8ClampedArray, width: number, row: number): boolean {
  const start = row * width * 4;
  for (let i = start; i < start + width * 4; i += 4) {
    if (pixels[i]! < WHITE_LEVEL || pixels[i + 1]! < WHITE_LEVEL || pixels[i + 2]! < WHITE_LEVEL) return false;
  }
  return true;
}

/** The slices of a capture `height` pixels tall, `sliceHeight` pixels per page at most. */
export function pdfSlices(height: number, sliceHeight: number, whiteRow: (row: number) => boolean): Slice[] {
  const slices: Slice[] = [];
  const step = Math.max(1, Math.floor(sliceHeight));
  let top = 0;
  while (top < height) {
    const nominal = top + step;
    let end = nominal;
    if (nominal >= height) end = height;
    else {
      const floor = top + Math.floor(step * 0.8);
      for (let row = nominal; row > floor; row -= 1) {
        if (whiteRow(row)) {
          end = row;
          break;
        }
      }
    }
    slices.push({ top, height: end - top });
    top = end;
  }
  return slices;
}

/** A feedback page's picture scaled into the space under its title, enlarged or reduced. */
export function fitFeedbackPicture(width: number, height: number): { x: number; y: number; width: number; height: number } {
  const space = PAGE_HEIGHT_PT - 2 * PAGE_MARGIN_PT - TITLE_BAND_PT;
  const scale = Math.min(CONTENT_WIDTH_PT / width, space / height);
  const w = width * scale;
  return { x: PAGE_MARGIN_PT + (CONTENT_WIDTH_PT - w) / 2, y: PAGE_MARGIN_PT + TITLE_BAND_PT, width: w, height: height * scale };
}

// The PDF's built-in font speaks Windows-1252: Latin-1 and these. A title with
// any other character is written by the PDF library as two bytes a character,
// the whole title then unreadable, so such characters become "?".
/** Whether the report's PDF font has a character. */
export function inReportFont(character: string): boolean {
  const point = character.codePointAt(0) ?? 0;
  return REPORT_FONT_RANGES.some(([first, last]) => point >= first && point <= last);
}

/** A feedback page's title in the characters the PDF's font can show; each other one reads "?". */
export function pdfTitleText(title: string): string {
  return [...title.normalize("NFC")].map((character) => (inReportFont(character) ? character : "?")).join("");
}
