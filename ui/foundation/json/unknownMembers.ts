// The members of a read record that its type does not declare. A reader
// moves them under one symbol-keyed member, so the typed fields are all a
// record's string keys and no type needs an index signature; a spread copies
// them along, and the writer (`jsonText`) puts them back where JSON is made.

import type { JsonObject } from "./jsonValue";

export const UNKNOWN_MEMBERS: unique symbol = Symbol("unknown members");

/** What every record a reader produces carries: the members of its source that its type does not declare. */
export interface UnknownMembers {
  readonly [UNKNOWN_MEMBERS]?: JsonObject;
}

type Declared<T> = Exclude<keyof T, typeof UNKNOWN_MEMBERS> & string;

/**
 * The names a record type declares, checked by the compiler to be all of them
 * (a name left out of the list would be read as an unknown member).
 */
export function declaredMembers<T>() {
  return <const Names extends readonly Declared<T>[]>(
    ...names: Names & ([Declared<T>] extends [Names[number]] ? unknown : { missing: Exclude<Declared<T>, Names[number]> })
  ): ReadonlySet<string> => new Set<string>(names);
}

/**
 * `record` with the members `declared` does not name moved under
 * `UNKNOWN_MEMBERS` (after those it already carries there), the others in
 * their order; `record` itself when it has none.
 */
export function keptApart<T extends object>(record: T, declared: ReadonlySet<string>): T {
  const source = record as Record<string, unknown>;
  const keys = Object.keys(source);
  if (keys.every((key) => declared.has(key))) return record;
  const known: Record<string | symbol, unknown> = {};
  const unknown: Record<string, unknown> = { ...(record as UnknownMembers)[UNKNOWN_MEMBERS] };
  for (const key of keys) {
    // Defined, not assigned: a member named "__proto__" stays a member.
    Object.defineProperty(declared.has(key) ? known : unknown, key, { value: source[key], enumerable: true, writable: true, configurable: true });
  }
  known[UNKNOWN_MEMBERS] = unknown;
  return known as T;
}

/** The value as a plain object, the unknown members it carries back among its own, after them; the value itself when it carries none. */
export function withUnknownMembers(value: unknown): unknown {
  if (typeof value !== "object" || value === null) return value;
  const unknown = (value as UnknownMembers)[UNKNOWN_MEMBERS];
  if (unknown === undefined) return value;
  const whole: Record<string | symbol, unknown> = { ...(value as Record<string, unknown>) };
  delete whole[UNKNOWN_MEMBERS];
  for (const [key, member] of Object.entries(unknown)) {
    if (!Object.hasOwn(whole, key)) Object.defineProperty(whole, key, { value: member, enumerable: true, writable: true, configurable: true });
  }
  return whole;
}

const restore = (_key: string, value: unknown): unknown => withUnknownMembers(value);

/** `JSON.stringify` of a value holding read records, their unknown members written back. */
export function jsonText(value: unknown, space?: number): string {
  return JSON.stringify(value, restore, space);
}

/** A deep copy as a JSON round trip makes it (no undefined or functions, NaN as null), unknown members kept apart. */
export function jsonCopy<T>(value: T): T {
  if (typeof value === "number") return (Number.isFinite(value) ? value : null) as T;
  if (typeof value !== "object" || value === null) return value;
  if (Array.isArray(value)) return value.map((item: unknown) => (item === undefined || typeof item === "function" ? null : jsonCopy(item))) as T;
  const copy: Record<string | symbol, unknown> = {};
  for (const [key, member] of Object.entries(value)) {
    if (member === undefined || typeof member === "function") continue;
    Object.defineProperty(copy, key, { value: jsonCopy(member), enumerable: true, writable: true, configurable: true });
  }
  const unknown = (value as UnknownMembers)[UNKNOWN_MEMBERS];
  if (unknown !== undefined) copy[UNKNOWN_MEMBERS] = jsonCopy(unknown);
  return copy as T;
}
