// The rules of the set-up wizards, apart from their looks: short names and
// free codes, the first values, what a file brings and what is created.

import { parseAssignmentCode } from "../../foundation/assignments/codes";
import { assignmentCode } from "../../foundation/assignments/labels";
import { trimmedText } from "../../foundation/json/jsonValue";
import type { AssignmentDetails } from "../../foundation/model/assignmentDetails";
import type { AssignmentSummary } from "../../foundation/bridge/projectTypes";
import { IMPORT_SOURCE_LABELS, type AssignmentImport } from "../../foundation/assignments/import/assignmentImport";

export const SHORT_NAME_PATTERN = /^\s*([A-Za-z]{1,3})\s*(\d{1,3})\s*$/;

export interface ShortName {
  letters: string;
  number: number;
  /** Letters upper-cased and the number without leading zeros: b07 gives B7. */
  code: string;
}

export function matchShortName(text: string): ShortName | null {
  const match = SHORT_NAME_PATTERN.exec(text);
  if (match === null) return null;
  const letters = (match[1] ?? "").toUpperCase();
  const number = Number.parseInt(match[2] ?? "0", 10);
  return { letters, number, code: `${letters}${number}` };
}

type CodedAssignment = Pick<AssignmentSummary, "letter" | "number">;

const codeKey = (assignment: CodedAssignment): string => assignmentCode(assignment).toUpperCase();

/** The first "<letter><n>" no assignment of the project has. */
export function nextFreeCode(assignments: readonly CodedAssignment[], letter = "A"): string {
  const taken = new Set(assignments.map(codeKey));
  const prefix = letter.toUpperCase();
  for (let n = 1; ; n += 1) if (!taken.has(`${prefix}${n}`)) return `${prefix}${n}`;
}

export function findByCode<T extends CodedAssignment>(assignments: readonly T[], code: string): T | null {
  const key = code.toUpperCase();
  return assignments.find((assignment) => codeKey(assignment) === key) ?? null;
}

/** Words of an HTML text, its tags read as blanks. */
export function countWords(html: string): number {
  return html.replace(/<[^>]*>/g, " ").split(/\s+/u).filter((word) => word !== "").length;
}

export function assignmentLabel(assignment: Pick<AssignmentSummary, "letter" | "number" | "name">): string {
  return `${assignmentCode(assignment)}: ${assignment.name}`;
}

export interface FirstNames {
  shortName: string;
  name: string;
}

/** The short name and name the New assignment wizard starts with. */
export function firstAssignmentNames(suggestion: unknown, assignments: readonly CodedAssignment[], sessionLetter: string): FirstNames {
  const parsed = parseAssignmentCode(typeof suggestion === "string" ? suggestion : "");
  const hasCode = parsed.letter !== null && parsed.number !== null;
  const letter = sessionLetter.trim() === "" ? "A" : sessionLetter.trim();
  return {
    shortName: hasCode ? `${parsed.letter ?? ""}${parsed.number ?? ""}` : nextFreeCode(assignments, letter),
    name: parsed.letter !== null ? parsed.name : "",
  };
}

export interface DueValues {
  week: string;
  date: string;
  time: string;
  weight: string;
  notSet: boolean;
}

export const NO_DUE: DueValues = { week: "", date: "", time: "", weight: "", notSet: false };

/** The due values a file brings, over those typed; empty ones leave the typed value. */
export function dueFromDetails(due: DueValues, details: Partial<AssignmentDetails>): DueValues {
  const pick = (typed: string, value: unknown): string => trimmedText(value) || typed;
  return {
    ...due,
    week: pick(due.week, details.dueWeek),
    date: pick(due.date, details.dueDateCustom),
    time: pick(due.time, details.dueTime),
    weight: pick(due.weight, trimmedText(details.weightPercentage).replace("%", "")),
  };
}

/** The name an imported title gives when the name field is blank. */
export function nameFromTitle(title: unknown): string {
  const text = trimmedText(title);
  const parsed = parseAssignmentCode(text);
  return parsed.name === "" ? text : parsed.name;
}

export const dueGiven = (due: DueValues): boolean => due.week.trim() !== "" || due.date.trim() !== "";

export interface AssignmentSetupInput {
  shortName: ShortName;
  name: string;
  imported: AssignmentImport | null;
  due: DueValues;
}

/** What the controller is asked to create. */
export function assignmentSetup({ shortName, name, imported, due }: AssignmentSetupInput) {
  const given = dueGiven(due);
  const cleared = due.notSet;
  const importedWeight = imported === null ? "" : trimmedText(imported.details.weightPercentage);
  const details: Partial<AssignmentDetails> = {
    ...(imported?.details ?? {}),
    dueWeek: cleared ? "" : due.week.trim(),
    dueDateCustom: cleared ? "" : due.date.trim(),
    dueTime: cleared ? "" : due.time.trim(),
    weightPercentage: due.weight.trim() !== "" ? due.weight.trim() : importedWeight,
    dueNotSet: cleared || !given,
  };
  return { letter: shortName.letters, number: shortName.number, name: name.trim(), details };
}

/** The summary line of an imported file: what it was read as and what it holds. */
export function importSummaryText(imported: AssignmentImport): string {
  const label = IMPORT_SOURCE_LABELS[imported.source] ?? "file";
  const description = trimmedText(imported.details.assignmentDescription);
  const outcomes = Array.isArray(imported.details.clos) ? imported.details.clos.length : 0;
  let text = `Read as a ${label}: \u201c${trimmedText(imported.details.assignmentTitle)}\u201d`;
  if (description !== "") text += `, ${countWords(description)} words of description`;
  if (outcomes > 0) text += `, ${outcomes} learning outcomes`;
  return `${text}.`;
}

/** The hint when the file names another code than the one it is saved as; empty when they agree. */
export function codeHint(imported: AssignmentImport, code: string): string {
  const fileCode = trimmedText(imported.details.assignmentNumber).toUpperCase();
  return fileCode === "" || fileCode === code ? "" : `The file calls it ${fileCode}; it is saved as ${code}.`;
}
