// Dates and times typed part by part into one text field: the parts of each kind, reading a stored or pasted
// text into parts, the value the parts make, and what a typed digit does to them. The stored forms are those of
// the browser's own date fields: "YYYY-MM-DD", "HH:MM" and "YYYY-MM-DDTHH:MM".

export type TypedDateKind = "date" | "time" | "datetime";

interface PartRule {
  length: number;
  min: number;
  max: number;
  placeholder: string;
  name: string;
}

const YEAR: PartRule = { length: 4, min: 1, max: 9999, placeholder: "YYYY", name: "year" };
const MONTH: PartRule = { length: 2, min: 1, max: 12, placeholder: "MM", name: "month" };
const DAY: PartRule = { length: 2, min: 1, max: 31, placeholder: "DD", name: "day" };
const HOUR: PartRule = { length: 2, min: 0, max: 23, placeholder: "hh", name: "hour" };
const MINUTE: PartRule = { length: 2, min: 0, max: 59, placeholder: "mm", name: "minute" };

const RULES: Record<TypedDateKind, readonly PartRule[]> = {
  date: [YEAR, MONTH, DAY],
  time: [HOUR, MINUTE],
  datetime: [YEAR, MONTH, DAY, HOUR, MINUTE],
};
// What the field shows between the parts; the stored datetime has "T" where the field shows a blank.
const SHOWN_SEPARATORS: Record<TypedDateKind, readonly string[]> = { date: ["-", "-"], time: [":"], datetime: ["-", "-", " ", ":"] };
const STORED_SEPARATORS: Record<TypedDateKind, readonly string[]> = { date: ["-", "-"], time: [":"], datetime: ["-", "-", "T", ":"] };

/** Keys that end a part early, as typed between the parts of a date or a time. */
export const SEPARATOR_KEYS = new Set(["-", "/", ".", ":", " ", ","]);

export function partRules(kind: TypedDateKind): readonly PartRule[] {
  return RULES[kind];
}

export const emptyParts = (kind: TypedDateKind): string[] => RULES[kind].map(() => "");

const DATE = String.raw`(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})|(\d{4})(\d{2})(\d{2})`;
const TIME = String.raw`(\d{1,2})[:.h](\d{2})|(\d{2})(\d{2})`;
const PATTERNS: Record<TypedDateKind, RegExp> = {
  date: new RegExp(`^(?:${DATE})$`),
  time: new RegExp(`^(?:${TIME})(?::\\d{2}(?:\\.\\d+)?)?$`),
  datetime: new RegExp(`^(?:${DATE})[T ](?:${TIME})(?::\\d{2}(?:\\.\\d+)?)?$`),
};

const pad = (digits: string, length: number): string => digits.padStart(length, "0");

/** The parts of a stored or pasted text, each padded to its length; null when the text is not of this kind. */
export function readParts(kind: TypedDateKind, text: string): string[] | null {
  const match = PATTERNS[kind].exec(text.trim());
  if (match === null) return null;
  const found = match.slice(1).filter((group): group is string => group !== undefined);
  const parts = RULES[kind].map((rule, index) => pad(found[index] ?? "", rule.length));
  return isComplete(kind, parts) ? parts : null;
}

function daysIn(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/** Every part typed in full and within its range, and the day one that the month has. */
export function isComplete(kind: TypedDateKind, parts: readonly string[]): boolean {
  const rules = RULES[kind];
  const filled = rules.every((rule, index) => {
    const part = parts[index] ?? "";
    if (part.length !== rule.length) return false;
    const value = Number(part);
    return value >= rule.min && value <= rule.max;
  });
  if (!filled || kind === "time") return filled;
  return Number(parts[2]) <= daysIn(Number(parts[0]), Number(parts[1]));
}

export const isEmpty = (parts: readonly string[]): boolean => parts.every((part) => part === "");

/** The stored value of the parts: the empty text when none is typed, null while they make no whole value. */
export function valueOf(kind: TypedDateKind, parts: readonly string[]): string | null {
  if (isEmpty(parts)) return "";
  if (!isComplete(kind, parts)) return null;
  const separators = STORED_SEPARATORS[kind];
  return parts.map((part, index) => (index === 0 ? part : `${separators[index - 1] ?? ""}${part}`)).join("");
}

const NOUNS: Record<TypedDateKind, string> = { date: "date", time: "time", datetime: "date and time" };

/**
 * What the field says while its parts make no value: that the date is not
 * whole (a part missing, or a day the month does not have) and that what is
 * kept is the empty value.
 */
export function incompleteNote(kind: TypedDateKind, parts: readonly string[]): string {
  const typedInFull = RULES[kind].every((rule, index) => (parts[index] ?? "").length === rule.length);
  return `${typedInFull ? "No such" : "Incomplete"} ${NOUNS[kind]}: kept empty`;
}

export interface ShownText {
  text: string;
  /** Where each part starts and ends in the text. */
  ranges: Array<[number, number]>;
}

/** The field's text: each part as typed, or its placeholder while empty, with the separators between. */
export function shownText(kind: TypedDateKind, parts: readonly string[]): ShownText {
  const separators = SHOWN_SEPARATORS[kind];
  let text = "";
  const ranges: Array<[number, number]> = [];
  RULES[kind].forEach((rule, index) => {
    if (index > 0) text += separators[index - 1] ?? "";
    const part = parts[index] ?? "";
    const shown = part === "" ? rule.placeholder : part;
    ranges.push([text.length, text.length + shown.length]);
    text += shown;
  });
  return { text, ranges };
}

/** The part at a caret position of the shown text. */
export function partAt(shown: ShownText, caret: number): number {
  const index = shown.ranges.findIndex(([, end]) => caret <= end);
  return index === -1 ? shown.ranges.length - 1 : index;
}

export interface TypedState {
  parts: string[];
  active: number;
  /** The next digit starts the active part afresh (it was just entered or selected). */
  fresh: boolean;
}

/**
 * A digit typed into the active part: it starts the part afresh or extends it; a part typed in full, or one that no
 * further digit could keep in range, is padded and the next part becomes active.
 */
export function typeDigit(kind: TypedDateKind, state: TypedState, digit: string): TypedState {
  const rule = RULES[kind][state.active];
  if (rule === undefined) return state;
  const before = state.fresh ? "" : (state.parts[state.active] ?? "");
  let part = (before.length >= rule.length ? "" : before) + digit;
  const done = part.length >= rule.length || Number(part) * 10 > rule.max;
  if (done) part = pad(part, rule.length);
  const parts = state.parts.map((value, index) => (index === state.active ? part : value));
  const last = RULES[kind].length - 1;
  if (done && state.active < last) return { parts, active: state.active + 1, fresh: true };
  return { parts, active: state.active, fresh: done };
}

/** Leaving a part early (a separator, Tab, an arrow): a single digit is padded to its length. */
export function closePart(kind: TypedDateKind, state: TypedState): TypedState {
  const rule = RULES[kind][state.active];
  const part = state.parts[state.active] ?? "";
  if (rule === undefined || part === "" || part.length === rule.length || rule.length === 4) return state;
  return { ...state, parts: state.parts.map((value, index) => (index === state.active ? pad(part, rule.length) : value)) };
}
