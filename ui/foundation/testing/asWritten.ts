// A value as a file holds it once written: read records' unknown members back
// among their own, so a test compares what a file would say.

import { jsonText } from "../json/unknownMembers";

export function asWritten(value: unknown): unknown {
  const text = jsonText(value);
  return text === undefined ? undefined : (JSON.parse(text) as unknown);
}

/** A shallow copy of an object without the named members. */
export function without<T extends object, Key extends keyof T>(value: T, ...keys: Key[]): Omit<T, Key> {
  const copy = { ...value };
  for (const key of keys) delete copy[key];
  return copy;
}
