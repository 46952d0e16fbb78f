// The pieces the document readers are built from: a record revised field by
// field that stays the same object when no field changes, so pages that
// compare by identity see a read record as unchanged.

type Fields = Record<string, unknown>;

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

/** `next` when one of its entries differs from `previous`'s, else `previous` itself (the list read unchanged). */
export function sameListOr<T>(next: T[], previous: unknown): T[] {
  if (!Array.isArray(previous) || previous.length !== next.length) return next;
  const list: unknown[] = previous;
  return next.every((entry, index) => entry === list[index]) ? (previous as T[]) : next;
}
