// Shapes of values read from the host, a file or the workspace, and the small
// readers every normaliser is built from. Nothing here trusts its input.

export type JsonPrimitive = string | number | boolean | null;
export type JsonValue = JsonPrimitive | JsonValue[] | { [key: string]: JsonValue };
export type JsonObject = { [key: string]: JsonValue };

/** A plain object (not null, not an array). */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The object itself; an empty one for anything else, so a missing group reads as no fields. */
export function fieldsOf(value: unknown): Record<string, unknown> {
  return isRecord(value) ? value : {};
}

/** A value that `JSON.parse` could have produced: the only thing read from outside. */
export function isJsonObject(value: unknown): value is JsonObject {
  return isRecord(value);
}

export function textOr(value: unknown, fallback: string): string {
  return typeof value === "string" ? value : fallback;
}

export function textOrNull(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

/** A text as it is, a finite number as its text, anything else as the empty text. */
export function textOf(value: unknown): string {
  if (typeof value === "string") return value;
  return typeof value === "number" && Number.isFinite(value) ? String(value) : "";
}

/** `textOf` without white space around it: a name or code read from a file. */
export function trimmedText(value: unknown): string {
  return textOf(value).trim();
}

/** A text other than "" as it is (white space counts); null for anything else, a number included. */
export function nonEmptyText(value: unknown): string | null {
  return typeof value === "string" && value !== "" ? value : null;
}

/** A text with more than white space in it, as it is (untrimmed); null for anything else. */
export function nonBlankText(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

/** The text itself; "" for anything else, a number included (where a number is not a text the user gave). */
export function stringOf(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** A finite number, or a text that reads as one; null for anything else (blank texts included). */
export function numberOf(value: unknown): number | null {
  if (typeof value === "number") return Number.isFinite(value) ? value : null;
  if (typeof value !== "string" || value.trim() === "") return null;
  const number = Number(value);
  return Number.isFinite(number) ? number : null;
}

/** A number above 0 as `numberOf` reads it (a numeric text too); null for anything else. */
export function positiveNumberOf(value: unknown): number | null {
  const number = numberOf(value);
  return number !== null && number > 0 ? number : null;
}

export function finiteOr(value: unknown, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) ? value : fallback;
}

/** A finite number above 0, or the fallback: numbers only, a numeric text is not read (unlike `positiveNumberOf`). */
export function positiveFiniteOr<T extends number | null>(value: unknown, fallback: T): number | T {
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? value : fallback;
}

export function booleanOr(value: unknown, fallback: boolean): boolean {
  return typeof value === "boolean" ? value : fallback;
}

/** The entries of a list that `read` accepts; anything but a list gives an empty one. */
export function listOf<T>(value: unknown, read: (item: unknown) => T | null): T[] {
  if (!Array.isArray(value)) return [];
  const items: T[] = [];
  for (const item of value) {
    const entry = read(item);
    if (entry !== null) items.push(entry);
  }
  return items;
}

export function textList(value: unknown): string[] {
  return listOf(value, textOrNull);
}

/** Parses JSON text, answering the parser's complaint instead of throwing. */
export function parseJsonText(text: string): { ok: true; value: unknown } | { ok: false; error: string } {
  try {
    return { ok: true, value: JSON.parse(text) as unknown };
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
}
