// The small labels and readings the Assignments page, Home and the
// controller share. Pure.

import { isRecord, stringOf, trimmedText } from "../json/jsonValue";
import type { AssignmentInfo, AssignmentSummary, SessionFileEntry } from "../bridge/projectTypes";
import { rubricHasContent } from "../model/rubric";
import type { SessionMetadata } from "../session/sessionCode";

export { stripLibraryId } from "../model/rubric";

const wholeOrZero = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? Math.trunc(value) : 0);

/** Letter and number joined (a number 0 counts as missing), or "—" when both are missing. */
export function assignmentCode(assignment: { letter?: unknown; number?: unknown }): string {
  const letter = stringOf(assignment.letter).trim();
  const number = wholeOrZero(assignment.number);
  const code = `${letter}${number === 0 ? "" : String(number)}`;
  return code === "" ? "\u2014" : code;
}

export function sessionVersionLabel(entry: Pick<SessionFileEntry, "version" | "name">): string {
  return entry.version !== null && entry.version !== "" ? `v${entry.version}` : entry.name;
}

export function gradedLabel(entry: { students?: number | null; graded?: number | null }): string {
  const students = entry.students ?? null;
  const graded = entry.graded ?? null;
  if (students === null && graded === null) return "";
  if (students !== null && students > 0) return `${graded ?? 0} of ${students} graded`;
  return `${graded ?? 0} graded`;
}

const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];
const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** "2031-03-05" as "Mar 5, 2031"; any other text trimmed. */
export function formatDueDate(text: string | null | undefined): string {
  const trimmed = stringOf(text).trim();
  const match = ISO_DATE.exec(trimmed);
  const month = match === null ? undefined : MONTHS[Number(match[2]) - 1];
  if (match === null || month === undefined) return trimmed;
  return `${month} ${Number(match[3])}, ${match[1]}`;
}

/** "14:05" as "2:05 PM"; empty when the text does not begin with a time. */
export function formatDueTime(text: string | null | undefined): string {
  const match = /^(\d{1,2}):(\d{2})/.exec(stringOf(text).trim());
  if (match === null) return "";
  const hour = Number(match[1]);
  const clock = hour % 12 === 0 ? 12 : hour % 12;
  return `${clock}:${match[2]} ${hour < 12 ? "AM" : "PM"}`;
}

const two = (value: number): string => String(value).padStart(2, "0");

/** A date as YYYY-MM-DD (the local date of any other readable text); empty when unreadable. */
export function toIsoDate(text: string | null | undefined): string {
  const trimmed = stringOf(text).trim();
  if (ISO_DATE.test(trimmed)) return trimmed;
  if (trimmed === "") return "";
  const date = new Date(trimmed);
  if (Number.isNaN(date.getTime())) return "";
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

export function dueLabel(details: Record<string, unknown> | null | undefined): string {
  // A hand-made assignment.json may hold a week or weight as a number.
  const week = trimmedText(details?.dueWeek);
  const time = [formatDueDate(stringOf(details?.dueDateCustom)), formatDueTime(stringOf(details?.dueTime))].filter((part) => part !== "").join(" ");
  if (week !== "" && time !== "") return `Week ${week} (${time})`;
  if (week !== "") return `Week ${week}`;
  return time;
}

export function weightLabel(details: Record<string, unknown> | null | undefined): string {
  const weight = trimmedText(details?.weightPercentage).replace(/%$/, "").trim();
  return weight === "" ? "" : `${weight}%`;
}

/** The `AssignmentInfo` of a scanned assignment, each text empty and each number 0 when missing. */
export function assignmentInfoOf(assignment: Partial<AssignmentSummary> | null | undefined): AssignmentInfo {
  const source: Record<string, unknown> = isRecord(assignment) ? assignment : {};
  return {
    letter: stringOf(source.letter),
    number: wholeOrZero(source.number),
    name: stringOf(source.name),
    description: stringOf(source.description),
    category: stringOf(source.category),
    order: wholeOrZero(source.order),
  };
}

/** A document path as its name (without ".scoreharbour") and the folder above it. */
export function splitDocumentPath(path: string): { name: string; folder: string } {
  const parts = path.split(/[\\/]/);
  const last = parts.pop() ?? "";
  return { name: last.replace(/\.scoreharbour$/i, ""), folder: parts.join(path.includes("\\") ? "\\" : "/") };
}

export interface ChecklistEntry {
  id: "project" | "rubric" | "class" | "program";
  label: string;
  done: boolean;
}

export interface ChecklistInput {
  sessionMetadata: Pick<SessionMetadata, "sessionName"> | null | undefined;
  sharedRubric: unknown;
  classList: { students?: unknown } | null | undefined;
  gradeBook: { students?: unknown } | null | undefined;
  programType: string | null | undefined;
}

const hasStudents = (holder: { students?: unknown } | null | undefined): boolean =>
  Array.isArray(holder?.students) && holder.students.length > 0;

/** Home's four set-up steps. */
export function setupChecklist({ sessionMetadata, sharedRubric, classList, gradeBook, programType }: ChecklistInput): ChecklistEntry[] {
  return [
    { id: "project", label: "Project", done: stringOf(sessionMetadata?.sessionName).trim() !== "" },
    { id: "rubric", label: "Rubric", done: rubricHasContent(sharedRubric) },
    { id: "class", label: "Class and gradebook", done: hasStudents(classList) || hasStudents(gradeBook) },
    { id: "program", label: "Program level", done: typeof programType === "string" && programType.trim() !== "" },
  ];
}
