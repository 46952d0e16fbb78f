// Which assignment a name, a rubric or a grade-book column belongs to, and
// the session's typed codes. Pure: the controller and the pages share it.

import { isRecord, stringOf } from "../json/jsonValue";
import type { GradeItem } from "../model/gradebook/gradebookTypes";
import { codeOfInfo, codeOfText, titleKey } from "../model/assignmentCodes";
import type { SessionMetadata } from "../session/sessionCode";

export { codeOfInfo, codeOfText, titleKey };

/** What matching reads of an assignment (an `AssignmentInfo` or a scan's summary). */
export interface AssignmentLike {
  letter?: unknown;
  number?: unknown;
  name?: unknown;
}

/** What matching reads of a library rubric. */
export interface LibraryRubricLike {
  name: string;
  status: string;
  rubric: { assignmentInfo?: { title?: unknown } | undefined } | null | undefined;
}


function nameScore(code: string, key: string, name: string): number {
  const nameCode = codeOfText(name);
  if (code !== "" && nameCode !== "" && code !== nameCode) return 0;
  const sameKey = titleKey(name) === key;
  if (key !== "" && sameKey && nameCode !== "") return 3;
  if (sameKey && nameCode === "") return 2;
  if (!sameKey && nameCode !== "") return 1;
  return 0;
}

/** How well any of the names fits the assignment: 0 (not at all) to 3 (same code and title). */
export function assignmentMatchScore(assignment: AssignmentLike, names: readonly (string | null | undefined)[]): number {
  const code = codeOfInfo(assignment);
  const key = titleKey(stringOf(assignment.name));
  let best = 0;
  for (const name of names) {
    if (typeof name !== "string" || name === "") continue;
    best = Math.max(best, nameScore(code, key, name));
  }
  return best;
}

/** The first item with the highest score above 0 (ties keep the earlier item), or null. */
export function bestMatch<T>(items: readonly T[], score: (item: T) => number): T | null {
  let found: T | null = null;
  let highest = 0;
  for (const item of items) {
    const value = score(item);
    if (value > highest) {
      highest = value;
      found = item;
    }
  }
  return found;
}

export function matchRubricForAssignment<T extends LibraryRubricLike>(items: readonly T[], assignment: AssignmentLike): T | null {
  const candidates = items.filter((item) => item.status !== "archived");
  return bestMatch(candidates, (item) => assignmentMatchScore(assignment, [item.name, stringOf(item.rubric?.assignmentInfo?.title)]));
}

// A hand-made gradebook's list may hold entries that are no grade items; they never match.
const nameOfItem = (item: unknown): string => (isRecord(item) ? stringOf(item.name) : "");

export function matchGradeItemForAssignment<T extends Pick<GradeItem, "name">>(items: readonly T[], assignment: AssignmentLike): T | null {
  return bestMatch(items, (item) => assignmentMatchScore(assignment, [nameOfItem(item)]));
}

export interface TypedAssignmentCode {
  letter: string | null;
  number: number | null;
  name: string;
}

const TYPED_CODE = /^([A-Ja-j])\s*(\d{1,3})(?!\d)\s*(?:[:\-\u2013\u2014.]\s*)?(.*)$/su;

/** A typed session title read as an optional code (A to J and one to three digits) and a name. */
export function parseAssignmentCode(text: string | null | undefined): TypedAssignmentCode {
  const trimmed = typeof text === "string" ? text.trim() : "";
  const match = TYPED_CODE.exec(trimmed);
  if (match === null) return { letter: null, number: null, name: trimmed };
  const [, letter = "", digits = "", name = ""] = match;
  return { letter: letter.toUpperCase(), number: Number.parseInt(digits, 10), name: name.trim() };
}

function letterOf(metadata: Partial<SessionMetadata>): string {
  const letter = stringOf(metadata.assignmentLetter).trim();
  return letter === "" ? "A" : letter;
}

function codeNumberOf(metadata: Partial<SessionMetadata>): number {
  const number = metadata.assignmentNumber;
  return typeof number === "number" && Number.isFinite(number) ? Math.trunc(number) : 1;
}

/** "<letter><number>: <session name>", or just the code when the name is blank. */
export function sessionTitle(metadata: Partial<SessionMetadata>): string {
  const code = `${letterOf(metadata)}${codeNumberOf(metadata)}`;
  const name = stringOf(metadata.sessionName).trim();
  return name === "" ? code : `${code}: ${name}`;
}

/** The metadata with what the typed text gives (letter, number, name), keeping the rest. */
export function applyAssignmentCode(metadata: SessionMetadata, text: string): SessionMetadata {
  const typed = parseAssignmentCode(text);
  return {
    ...metadata,
    assignmentLetter: typed.letter ?? metadata.assignmentLetter,
    assignmentNumber: typed.number ?? metadata.assignmentNumber,
    sessionName: typed.name,
  };
}

const reduced = (text: string): string => text.toLowerCase().replace(/[^a-z0-9]/g, "");

/** The grade item named like the session's title (letters and digits compared), or null. */
export function findGradeItemForSession<T extends Pick<GradeItem, "name">>(items: readonly T[], metadata: Partial<SessionMetadata>): T | null {
  const wanted = reduced(sessionTitle(metadata));
  return items.find((item) => isRecord(item) && reduced(nameOfItem(item)) === wanted) ?? null;
}
