// The grade report as a PDF file without a print dialog: laid out in a
// hidden frame 900 px wide, captured once with html2canvas, cut into letter
// pages at white rows and written with jsPDF. Whole-page feedback pictures
// are taken out of the capture and each placed on a page of its own.

import type html2canvasFunction from "html2canvas";
import type { jsPDF as JsPdfClass } from "jspdf";

import { saveDownload } from "../../../foundation/downloads/downloadBridge";
import { cleanDownloadName } from "../../../foundation/downloads/links";
import {
  CONTENT_HEIGHT_PT,
  CONTENT_WIDTH_PT,
  PAGE_MARGIN_PT,
  fitFeedbackPicture,
  isWhiteRow,
  pdfSlices,
  pdfTitleText,
} from "./pdfSlices";
import type * as ReportFont from "./font/reportSans";

export const LAYOUT_WIDTH = 900;
const CAPTURE_SCALE = 2;
const JPEG_QUALITY = 0.92;
export const BLANK_CAPTURE = "The report came out blank when it was drawn for the PDF.";

type Html2Canvas = typeof html2canvasFunction;
type JsPdf = typeof JsPdfClass;
let html2canvasLoad: Promise<Html2Canvas> | null = null;
let jsPdfLoad: Promise<JsPdf> | null = null;
let fontLoad: Promise<typeof ReportFont> | null = null;

function loadHtml2Canvas(): Promise<Html2Canvas> {
  html2canvasLoad ??= import("html2canvas").then((module) => module.default).catch((error: unknown) => {
    html2canvasLoad = null;
    throw error;
  });
  return html2canvasLoad;
}
function loadJsPdf(): Promise<JsPdf> {
  jsPdfLoad ??= import("jspdf").then((module) => module.jsPDF).catch((error: unknown) => {
    jsPdfLoad = null;
    throw error;
  });
  return jsPdfLoad;
}

// The font is a module of its own, so its bytes load with the first PDF, not with the page.
function loadReportFont(): Promise<typeof ReportFont> {
  fontLoad ??= import("./font/reportSans").catch((error: unknown) => {
    fontLoad = null;
    throw error;
  });
  return fontLoad;
}

function makeFrame(): HTMLIFrameElement {
  const frame = document.createElement("iframe");
  frame.setAttribute("aria-hidden", "true");
  frame.tabIndex = -1;
  Object.assign(frame.style, { position: "fixed", left: "-10000px", top: "0", width: `${LAYOUT_WIDTH}px`, height: "1200px", border: "0" });
  return frame;
}

async function settled(doc: Document): Promise<void> {
  await Promise.all(
    [...doc.images].map((image) =>
      image.complete
        ? Promise.resolve()
        : new Promise<void>((resolve) => {
            image.addEventListener("load", () => resolve(), { once: true });
            image.addEventListener("error", () => resolve(), { once: true });
          }),
    ),
  );
  await doc.fonts.ready;
}

// html2canvas finds each font's baseline with a probe it adds to this page's
// own body: a hidden, unwrapped div holding a text and a 1 px image on the
// baseline. The page's base styles show images as blocks, which drops the
// probe's image to a line of its own, and every text of the capture is then
// drawn that much too low: a level badge's text falls out of its background.
const FONT_PROBE_CSS = 'body > div[style*="visibility: hidden"][style*="white-space: nowrap"] > img { display: inline !important; }';

/** Runs a capture with html2canvas's font probe laid out as the library expects. */
async function withInlineFontProbe<T>(capture: () => Promise<T>): Promise<T> {
  const style = document.createElement("style");
  style.textContent = FONT_PROBE_CSS;
  document.head.append(style);
  try {
    return await capture();
  } finally {
    style.remove();
  }
}

function jpegOf(canvas: HTMLCanvasElement): string {
  return canvas.toDataURL("image/jpeg", JPEG_QUALITY);
}

/** True when some pixel is not white: a capture of a report always has text. */
export function hasInk(pixels: Uint8ClampedArray, width: number, height: number): boolean {
  for (let row = 0; row < height; row += 1) if (!isWhiteRow(pixels, width, row)) return true;
  return false;
}

export async function exportReportPdf(html: string, fileName: string): Promise<string | null> {
  const [html2canvas, JsPDF, font] = await Promise.all([loadHtml2Canvas(), loadJsPdf(), loadReportFont()]);
  const frame = makeFrame();
  document.body.append(frame);
  try {
    const doc = frame.contentDocument;
    if (doc === null) throw new Error("The report could not be laid out.");
    doc.open();
    doc.write(html);
    doc.close();
    await settled(doc);

    const pages = [...doc.querySelectorAll<HTMLElement>(".feedback-note-page")].map((page) => {
      const title = page.querySelector("h3")?.textContent ?? "";
      const picture = page.querySelector("img");
      page.remove();
      return { title, picture };
    });

    const height = Math.max(doc.body.scrollHeight, doc.documentElement.scrollHeight);
    const capture = await withInlineFontProbe(() =>
      html2canvas(doc.body, {
        scale: CAPTURE_SCALE,
        useCORS: true,
        backgroundColor: "#ffffff",
        width: LAYOUT_WIDTH,
        height,
        windowWidth: LAYOUT_WIDTH,
        windowHeight: height,
        logging: false,
      }),
    );
    const context = capture.getContext("2d", { willReadFrequently: true });
    if (context === null || capture.width === 0 || capture.height === 0) throw new Error(BLANK_CAPTURE);
    const pixels = context.getImageData(0, 0, capture.width, capture.height).data;
    if (!hasInk(pixels, capture.width, capture.height)) throw new Error(BLANK_CAPTURE);

    const pdf = new JsPDF({ unit: "pt", format: "letter", orientation: "portrait" });
    font.useReportFont(pdf);
    const ratio = capture.width / CONTENT_WIDTH_PT;
    const sliceHeight = Math.floor(CONTENT_HEIGHT_PT * ratio);
    const slices = pdfSlices(capture.height, sliceHeight, (row) => isWhiteRow(pixels, capture.width, row));
    slices.forEach((slice, index) => {
      const piece = document.createElement("canvas");
      piece.width = capture.width;
      piece.height = slice.height;
      piece.getContext("2d")?.drawImage(capture, 0, slice.top, capture.width, slice.height, 0, 0, capture.width, slice.height);
      if (index > 0) pdf.addPage();
      pdf.addImage(jpegOf(piece), "JPEG", PAGE_MARGIN_PT, PAGE_MARGIN_PT, CONTENT_WIDTH_PT, slice.height / ratio);
    });

    for (const page of pages) {
      pdf.addPage();
      pdf.setFontSize(11);
      pdf.text(pdf.splitTextToSize(pdfTitleText(page.title), CONTENT_WIDTH_PT) as string[], PAGE_MARGIN_PT, PAGE_MARGIN_PT + 10);
      const picture = page.picture;
      if (picture === null || picture.naturalWidth === 0 || picture.naturalHeight === 0) continue;
      const canvas = document.createElement("canvas");
      canvas.width = picture.naturalWidth;
      canvas.height = picture.naturalHeight;
      const drawing = canvas.getContext("2d");
      if (drawing === null) continue;
      drawing.fillStyle = "#ffffff";
      drawing.fillRect(0, 0, canvas.width, canvas.height);
      drawing.drawImage(picture, 0, 0);
      const place = fitFeedbackPicture(picture.naturalWidth, picture.naturalHeight);
      pdf.addImage(jpegOf(canvas), "JPEG", place.x, place.y, place.width, place.height);
    }
    const bytes = new Uint8Array(pdf.output("arraybuffer"));
    return await saveDownload(bytes, cleanDownloadName(fileName));
  } finally {
    frame.remove();
  }
}
