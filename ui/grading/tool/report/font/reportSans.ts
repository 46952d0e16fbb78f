// The font the PDF writes its own texts in, loaded only when a PDF is made: Latin, Greek and Cyrillic, which
// the writer's standard fonts lack beyond Western European letters. Made by tools/fonts/make-report-font.py.

import type { jsPDF } from "jspdf";

import fontFile from "./ReportSans.ttf?inline";

export const REPORT_FONT = "ScoreHarbourReportSans";

/** Gives the document the report's font and makes it the one its texts are written in. */
export function useReportFont(pdf: jsPDF): void {
  pdf.addFileToVFS("ReportSans.ttf", fontFile.slice(fontFile.indexOf(",") + 1));
  pdf.addFont("ReportSans.ttf", REPORT_FONT, "normal");
  pdf.setFont(REPORT_FONT, "normal");
}
