// The assignment description record: its default form, its outcome and link
// parts, and the one reader that gives anything from outside (a file, a paste,
// a restored session, an assignment's folder) the record's shape.

import { isRecord, numberOf, type JsonObject, type JsonValue } from "../json/jsonValue";
import { ABSENT, revised, sameListOr, type Fields } from "../json/fieldReaders";
import { declaredMembers, jsonText, keptApart, UNKNOWN_MEMBERS, withUnknownMembers, type UnknownMembers } from "../json/unknownMembers";

export interface LearningOutcome extends UnknownMembers {
  id: number;
  number: string;
  text: string;
  type: "CLO" | "ULO";
}

export interface ResourceLink extends UnknownMembers {
  id: number;
  label: string;
  url: string;
  category: string;
}

/**
 * The record the page edits. Members of a file it does not declare travel
 * apart (`UNKNOWN_MEMBERS`) and are written back with it.
 */
export interface AssignmentDetails extends UnknownMembers {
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
  // The session's first form carries these, and the AI template `programLevel`.
  assignmentType?: string;
  topic?: string;
  difficultyLevel?: string;
  learningObjectives?: string;
  deliverables?: string;
  constraints?: string;
  additionalRequirements?: string;
  programLevel?: string;
  // The due time and the "no due date" mark the Assignments page and the New assignment wizard write.
  dueTime?: string;
  dueNotSet?: boolean;
}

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

/** The optional texts (the session's first form, the AI template's level, the due time): kept as the file has them when they are no scalars. */
export const FORM_TEXT_KEYS = [
  "assignmentType",
  "topic",
  "difficultyLevel",
  "learningObjectives",
  "deliverables",
  "constraints",
  "additionalRequirements",
  "programLevel",
  "dueTime",
] as const;

const DETAILS = declaredMembers<AssignmentDetails>()(...DETAILS_TEXT_KEYS, "clos", "hyperlinks", ...FORM_TEXT_KEYS, "dueNotSet");
const OUTCOME = declaredMembers<LearningOutcome>()("id", "number", "text", "type");
const LINK = declaredMembers<ResourceLink>()("id", "label", "url", "category");

// Names that would reach an object's prototype when copied member by member.
const UNSAFE_KEYS: ReadonlySet<string> = new Set(["__proto__", "constructor", "prototype"]);

/** A value as the record keeps texts: strings as they are, numbers and booleans written out, anything else empty. */
function scalarText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number") return Number.isFinite(value) ? String(value) : "";
  if (typeof value === "boolean") return String(value);
  return "";
}

function hasUnsafeNames(value: unknown): boolean {
  if (Array.isArray(value)) return value.some(hasUnsafeNames);
  return isRecord(value) && Object.entries(value).some(([key, member]) => UNSAFE_KEYS.has(key) || hasUnsafeNames(member));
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
 * `read` with the members `declared` does not name kept apart, and `extra`
 * among them; the prototype's names are dropped from them at every depth.
 */
function apart<T extends UnknownMembers>(read: T, declared: ReadonlySet<string>, extra: JsonObject = {}): T {
  const record = keptApart(read, declared);
  const unknown = record[UNKNOWN_MEMBERS];
  if (Object.keys(extra).length === 0 && !hasUnsafeNames(unknown)) return record;
  return { ...record, [UNKNOWN_MEMBERS]: plainCopy({ ...unknown, ...extra }) as JsonObject };
}

const given = (value: Fields, key: string): boolean => Object.hasOwn(value, key) && value[key] !== undefined;

export function readLearningOutcome(value: unknown, position: number): LearningOutcome | null {
  if (!isRecord(value) || Array.isArray(value)) return null;
  const read = revised<LearningOutcome>(value, {
    id: numberOf(value.id) ?? position,
    number: scalarText(value.number),
    text: scalarText(value.text),
    type: scalarText(value.type).trim().toUpperCase() === "ULO" ? "ULO" : "CLO",
  });
  return apart(read, OUTCOME);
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
  const read = revised<ResourceLink>(value, {
    id: numberOf(value.id) ?? position,
    label: scalarText(value.label),
    url: scalarText(value.url),
    category: linkCategory(value.category),
  });
  return apart(read, LINK);
}

/**
 * Changes to the record with the submission folder number following a
 * non-empty assignment number, as typing the number does; changes that bring
 * their own folder number keep it.
 */
export function withFolderNumber(changes: Partial<AssignmentDetails>): Partial<AssignmentDetails> {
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
  return sameListOr(withUniqueIds(items), value);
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

/**
 * Anything read from outside, in the record's shape: its own texts as texts,
 * its outcome and link lists as lists of those, the first form's texts as
 * texts where they are scalars, every other member kept apart as plain JSON.
 * Only the members the value brings are set; null when it is no object. A
 * record already in shape comes back as itself.
 */
export function readAssignmentDetails(value: unknown): Partial<AssignmentDetails> | null {
  if (!isRecord(value) || Array.isArray(value)) return null;
  const fixes: Record<string, unknown> = {};
  const kept: JsonObject = {};
  for (const key of DETAILS_TEXT_KEYS) fixes[key] = given(value, key) ? scalarText(value[key]) : ABSENT;
  fixes.clos = given(value, "clos") ? readList(value.clos, readLearningOutcome) : ABSENT;
  fixes.hyperlinks = given(value, "hyperlinks") ? readList(value.hyperlinks, readResourceLink) : ABSENT;
  for (const key of FORM_TEXT_KEYS) {
    const member = value[key];
    if (!given(value, key)) fixes[key] = ABSENT;
    else if (typeof member === "number" || typeof member === "boolean") fixes[key] = scalarText(member);
    else if (typeof member !== "string") {
      // A list or an object where a text belongs stays as the file had it.
      fixes[key] = ABSENT;
      kept[key] = member as JsonValue;
    }
  }
  if (given(value, "dueNotSet") && typeof value.dueNotSet !== "boolean") {
    fixes.dueNotSet = ABSENT;
    kept.dueNotSet = value.dueNotSet as JsonValue;
  }
  return apart(revised<Partial<AssignmentDetails>>(value, fixes), DETAILS, kept);
}

/**
 * `base` with every member `over` brings set, its unknown members too; the
 * members `over` lacks keep their values.
 */
export function overlaidDetails<T extends Partial<AssignmentDetails>>(base: T, over: Partial<AssignmentDetails>): T {
  const overUnknown = over[UNKNOWN_MEMBERS] ?? {};
  const typed: Record<string | symbol, unknown> = { ...base };
  for (const key of Object.keys(overUnknown)) delete typed[key];
  const unknown: JsonObject = { ...base[UNKNOWN_MEMBERS] };
  for (const key of Object.keys(over)) delete unknown[key];
  const merged = { ...typed, ...over, [UNKNOWN_MEMBERS]: { ...unknown, ...overUnknown } } as T;
  if (Object.keys(merged[UNKNOWN_MEMBERS] ?? {}).length === 0) delete (merged as Record<symbol, unknown>)[UNKNOWN_MEMBERS];
  return merged;
}

/** The record as the page shows it: the default record under what is filled in. */
export function shownDetails(details: Partial<AssignmentDetails>): AssignmentDetails {
  return overlaidDetails(defaultAssignmentDetails(), details);
}

/** The record as plain JSON, the unknown members of it, its outcomes and its links back among their own: what the host is sent. */
export function assignmentDetailsJson(details: Partial<AssignmentDetails>): JsonObject {
  return JSON.parse(jsonText(details)) as JsonObject;
}

/** The record with its own unknown members back among its named ones (a file's or a form's plain view). */
export function plainDetails(details: Partial<AssignmentDetails>): JsonObject {
  return withUnknownMembers(details) as JsonObject;
}
