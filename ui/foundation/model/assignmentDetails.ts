// The assignment description record: its default form, its outcome and link
// parts, and the one reader that gives anything from outside (a file, a paste,
// a restored session) the record's shape.

import { isRecord, numberOf, type JsonObject, type JsonValue } from "../json/jsonValue";

export type LearningOutcome = {
  id: number;
  number: string;
  text: string;
  type: "CLO" | "ULO";
};

export type ResourceLink = {
  id: number;
  label: string;
  url: string;
  category: string;
};

/** The record is open: keys it does not name are kept and written out with it. */
export type AssignmentDetails = JsonObject & {
  assignmentTitle: string;
  assignmentNumber: string;
  weightPercentage: string;
  courseCode: string;
  subjectArea: string;
  assignmentDescription: string;
  rationale: string;
  clos: LearningOutcome[];
  directions: string;
  gradingDetails: string;
  gradingCriteria: string;
  dueWeek: string;
  dueDateCustom: string;
  submissionFolderNumber: string;
  specialInstructions: string;
  tipsForSuccess: string;
  hyperlinks: ResourceLink[];
};

export const DEFAULT_RATIONALE = "This assignment will evaluate the following Course Learning Outcomes:";

/** The text members of the record, in the order of the default record. */
export const DETAILS_TEXT_KEYS = [
  "assignmentTitle",
  "assignmentNumber",
  "weightPercentage",
  "courseCode",
  "subjectArea",
  "assignmentDescription",
  "rationale",
  "directions",
  "gradingDetails",
  "gradingCriteria",
  "dueWeek",
  "dueDateCustom",
  "submissionFolderNumber",
  "specialInstructions",
  "tipsForSuccess",
] as const;

export const LINK_CATEGORIES: readonly { value: string; label: string }[] = Object.freeze([
  { value: "handout", label: "Handout" },
  { value: "d2l", label: "D2L Link" },
  { value: "reference", label: "Reference Material" },
  { value: "tool", label: "Tool / Software" },
  { value: "video", label: "Video / Tutorial" },
  { value: "other", label: "Other" },
]);

/** "1", "1.1" … "1.5", "2", … "15.5": the outcome numbers the page offers. */
export const OUTCOME_NUMBERS: readonly string[] = Object.freeze(
  Array.from({ length: 15 }, (_, index) => {
    const whole = String(index + 1);
    return [whole, ...Array.from({ length: 5 }, (__, part) => `${whole}.${part + 1}`)];
  }).flat(),
);

/** The page's record when there is none, and what "Clear form" stores. */
export function defaultAssignmentDetails(): AssignmentDetails {
  return {
    assignmentTitle: "",
    assignmentNumber: "1",
    weightPercentage: "",
    courseCode: "",
    subjectArea: "",
    assignmentDescription: "",
    rationale: DEFAULT_RATIONALE,
    clos: [1, 2, 3, 4].map((id) => ({ id, number: String(id), text: "", type: "CLO" as const })),
    directions: "",
    gradingDetails: "",
    gradingCriteria: "",
    dueWeek: "",
    dueDateCustom: "",
    submissionFolderNumber: "1",
    specialInstructions: "",
    tipsForSuccess: "",
    hyperlinks: [],
  };
}

export function newLearningOutcome(now: number = Date.now()): LearningOutcome {
  return { id: now, number: "1", text: "", type: "CLO" };
}

export function newResourceLink(now: number = Date.now()): ResourceLink {
  return { id: now, label: "", url: "", category: "handout" };
}

// Names that would reach an object's prototype when copied member by member.
const UNSAFE_KEYS: ReadonlySet<string> = new Set(["__proto__", "constructor", "prototype"]);

const TEXT_KEYS: ReadonlySet<string> = new Set(DETAILS_TEXT_KEYS);

/** A value as the record keeps texts: strings as they are, numbers and booleans written out, anything else empty. */
function scalarText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number") return Number.isFinite(value) ? String(value) : "";
  if (typeof value === "boolean") return String(value);
  return "";
}

export function readLearningOutcome(value: unknown, position: number): LearningOutcome | null {
  if (!isRecord(value) || Array.isArray(value)) return null;
  return {
    id: numberOf(value.id) ?? position,
    number: scalarText(value.number),
    text: scalarText(value.text),
    type: scalarText(value.type).trim().toUpperCase() === "ULO" ? "ULO" : "CLO",
  };
}

/**
 * A link's category: a listed one also in other letter case or with blanks;
 * a category of its own is kept (the exports name it by its text); none is "other".
 */
function linkCategory(value: unknown): string {
  const word = scalarText(value).trim();
  if (word === "") return "other";
  return LINK_CATEGORIES.find((entry) => entry.value === word.toLowerCase())?.value ?? word;
}

/** The category choices of a link: the listed ones, and first its own category when that is not listed. */
export function linkCategoryChoices(category: string): readonly { value: string; label: string }[] {
  return LINK_CATEGORIES.some((entry) => entry.value === category) ? LINK_CATEGORIES : [{ value: category, label: category }, ...LINK_CATEGORIES];
}

export function readResourceLink(value: unknown, position: number): ResourceLink | null {
  if (!isRecord(value) || Array.isArray(value)) return null;
  return {
    id: numberOf(value.id) ?? position,
    label: scalarText(value.label),
    url: scalarText(value.url),
    category: linkCategory(value.category),
  };
}

/**
 * Changes to the record with the submission folder number following a
 * non-empty assignment number, as typing the number does; changes that bring
 * their own folder number keep it.
 */
export function withFolderNumber(changes: Readonly<Record<string, unknown>>): Record<string, unknown> {
  const number = changes.assignmentNumber;
  if (typeof number !== "string" || number === "" || Object.hasOwn(changes, "submissionFolderNumber")) return { ...changes };
  return { ...changes, submissionFolderNumber: number };
}

function readList<T extends { id: number }>(value: unknown, read: (item: unknown, position: number) => T | null): T[] {
  if (!Array.isArray(value)) return [];
  const items: T[] = [];
  value.forEach((item, index) => {
    const entry = read(item, index + 1);
    if (entry !== null) items.push(entry);
  });
  return withUniqueIds(items);
}

/** A hand-made list may repeat an id; the page tells its rows and fields apart by it, so a repeat gets a new one. */
function withUniqueIds<T extends { id: number }>(items: T[]): T[] {
  const seen = new Set<number>();
  let next = items.reduce((largest, item) => Math.max(largest, item.id), 0) + 1;
  return items.map((item) => {
    if (!seen.has(item.id)) {
      seen.add(item.id);
      return item;
    }
    while (seen.has(next)) next += 1;
    seen.add(next);
    return { ...item, id: next };
  });
}

/** Plain JSON data copied without the prototype's names, so a record from a file can never reach them. */
function plainCopy(value: unknown): JsonValue {
  if (value === null || typeof value === "string" || typeof value === "boolean") return value;
  if (typeof value === "number") return Number.isFinite(value) ? value : null;
  if (Array.isArray(value)) return value.map(plainCopy);
  if (isRecord(value)) {
    const copy: JsonObject = {};
    for (const [key, member] of Object.entries(value)) if (!UNSAFE_KEYS.has(key) && member !== undefined) copy[key] = plainCopy(member);
    return copy;
  }
  return null;
}

/**
 * Anything read from outside, in the record's shape: its own texts as texts,
 * its outcome and link lists as lists of those, every other key kept as
 * plain JSON. Only the keys the value brings are set; null when it is no object.
 */
export function coerceAssignmentDetails(value: unknown): Partial<AssignmentDetails> | null {
  if (!isRecord(value) || Array.isArray(value)) return null;
  const details: JsonObject = {};
  for (const [key, member] of Object.entries(value)) {
    if (UNSAFE_KEYS.has(key) || member === undefined) continue;
    if (TEXT_KEYS.has(key)) details[key] = scalarText(member);
    else if (key === "clos") details[key] = readList(member, readLearningOutcome);
    else if (key === "hyperlinks") details[key] = readList(member, readResourceLink);
    else details[key] = plainCopy(member);
  }
  return details;
}
