// The style sheet every HTML report shares.
import { REPORT_FONT_FACE, REPORT_FONT_FAMILY } from "./reportFont";

const REPORT_CSS = `
${REPORT_FONT_FACE}
body { font-family: ${REPORT_FONT_FAMILY}; margin: 20px; line-height: 1.6; color: #333; }
.header { text-align: center; margin-bottom: 30px; padding-bottom: 20px; border-bottom: 2px solid #e5e7eb; }
.school-logo, .report-logo { max-height: 80px; max-width: 300px; object-fit: contain; margin-bottom: 10px; display: block; margin-left: auto; margin-right: auto; }
.report-title { color: #1e3a8a; margin: 10px 0; font-size: 24px; font-weight: bold; }
.meta { color: #666; font-size: 14px; line-height: 1.5; }
.table-container { overflow-x: auto; margin: 20px 0; }
table { width: 100%; border-collapse: collapse; margin-top: 20px; box-shadow: 0 1px 3px rgba(0,0,0,0.1); }
th, td { border: 1px solid #d1d5db; padding: 12px 8px; text-align: left; }
th { background-color: #f9fafb; font-weight: 600; color: #374151; }
tr:nth-child(even) { background-color: #f9fafb; }
tr:hover { background-color: #f3f4f6; }
.footer { text-align: center; color: #666; margin-top: 30px; padding-top: 20px; border-top: 1px solid #e5e7eb; font-size: 12px; }
@media print {
  body { background: white; }
  .table-container { overflow: visible; }
  .school-logo, .report-logo { max-height: 60px; page-break-inside: avoid; break-inside: avoid; }
}
`;

/** One style element with the shared report styles. */
export function reportStyles(): string {
  return `<style>${REPORT_CSS}</style>`;
}
