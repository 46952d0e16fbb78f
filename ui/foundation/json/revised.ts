// A structural reader's one way of changing a record: only the fields it
// fixed, on a copy, and the very record back when every field already was as
// fixed, so that a page comparing by identity sees no change.

import { idText, numberOf } from "./jsonValue";

type Fields = Record<string, unknown>;

/** Marks a field that is to be left out: one of the wrong kind where leaving it out has a meaning of its own. */
export const ABSENT = Symbol("absent");

/** `source` with the fixed fields (`ABSENT` removes one), or `source` itself when every field already is as fixed. */
export function revised<T extends object>(source: Fields, fixes: Record<string, unknown>): T {
  let next: Fields | null = null;
  for (const [key, value] of Object.entries(fixes)) {
    const present = Object.hasOwn(source, key);
    if (value === ABSENT ? !present : present && Object.is(source[key], value)) continue;
    next ??= { ...source };
    if (value === ABSENT) delete next[key];
    else next[key] = value;
  }
  return (next ?? source) as T;
}

/** A text (a number as its text), else left out. */
export const optionalText = (value: unknown): unknown => (typeof value === "string" ? value : (idText(value) ?? ABSENT));
/** A boolean, else left out. */
export const optionalBoolean = (value: unknown): unknown => (typeof value === "boolean" ? value : ABSENT);
/** A number (a numeric text as its number), else left out. */
export const optionalNumber = (value: unknown): unknown => numberOf(value) ?? ABSENT;
