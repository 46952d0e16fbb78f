// Names and dates of the Rubric Builder's export files.

import { jsonText } from "../../foundation/json/unknownMembers";

const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;

/** The local date as "Dec 5 2026". */
export function exportDate(date: Date): string {
  return `${MONTHS[date.getMonth()] ?? ""} ${date.getDate()} ${date.getFullYear()}`;
}

/** The rubric's title without surrounding blanks, or "Rubric". */
export function exportTitle(rubric: { assignmentInfo?: { title?: unknown } | undefined }): string {
  const title = rubric.assignmentInfo?.title;
  const trimmed = typeof title === "string" ? title.trim() : "";
  return trimmed === "" ? "Rubric" : trimmed;
}

/** JSON as the export files hold it: indented by two spaces. */
export const exportJson = (value: unknown): string => jsonText(value, 2);
