// The pieces the structural readers of documents are built from: a field read
// as its kind or left out, and an object revised only where a field changed,
// so a document already in shape comes back as the same object.

import { isRecord, numberOf } from "./jsonValue";

export type Fields = Record<string, unknown>;

/** Marks a field that is to be left out: one of the wrong kind where leaving it out has a meaning of its own. */
export const ABSENT = Symbol("absent");
/** A field's read value, or `ABSENT`. */
export type Fix = unknown;

/** `source` with the fixed fields, or `source` itself when every field already is as fixed. */
export function revised<T>(source: Fields, fixes: Record<string, Fix>): T {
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

/** A non-empty text, or a finite number as its text: what an id may be. */
export function idText(value: unknown): string | null {
  if (typeof value === "string") return value === "" ? null : value;
  return typeof value === "number" && Number.isFinite(value) ? String(value) : null;
}

export const optionalText = (value: unknown): Fix => (typeof value === "string" ? value : (idText(value) ?? ABSENT));
export const optionalBoolean = (value: unknown): Fix => (typeof value === "boolean" ? value : ABSENT);
export const optionalNumber = (value: unknown): Fix => numberOf(value) ?? ABSENT;
/** A number, null as it is, a numeric text as its number; anything else left out. */
export const numberOrNull = (value: unknown): Fix => (value === null ? null : optionalNumber(value));

/** The objects of a list, each read; the same list when each entry was an object read as itself. Null for no list. */
export function objectList<T>(value: unknown, read: (entry: Fields) => T): T[] | null {
  if (!Array.isArray(value)) return null;
  const list: unknown[] = value;
  let changed = false;
  const item: T[] = [];
  for (const entry of list) {
    if (!isRecord(entry)) {
      changed = true;
      continue;
    }
    const next = read(entry);
    if (next !== entry) changed = true;
    item.push(next);
  }
  return changed ? item : (list as T[]);
}

/** The members of an object that are objects, each read; the same object when nothing changed. Null for no object. */
export function objectMembers<T>(value: unknown, read: (entry: Fields, key: string) => T): Record<string, T> | null {
  if (!isRecord(value)) return null;
  let next: Record<string, T> | null = null;
  for (const [key, entry] of Object.entries(value)) {
    const item = isRecord(entry) ? read(entry, key) : null;
    if (item !== null && item === entry) continue;
    next ??= { ...(value as Record<string, T>) };
    // Defined, not assigned: a member named "__proto__" stays a member.
    if (item === null) delete next[key];
    else Object.defineProperty(next, key, { value: item, enumerable: true, writable: true, configurable: true });
  }
  return next ?? (value as Record<string, T>);
}

/** `next` when one of its entries differs from `previous`'s, else `previous` itself (the list read unchanged). */
export function sameListOr<T>(next: T[], previous: unknown): T[] {
  if (!Array.isArray(previous) || previous.length !== next.length) return next;
  const list: unknown[] = previous;
  return next.every((entry, index) => entry === list[index]) ? (previous as T[]) : next;
}
