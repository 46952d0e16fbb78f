// The change digest that tells whether a session differs from what was last
// saved. The time of building and the page shown never change it.
//
// The digest is that of the value's JSON text, hashed as the text is walked
// rather than built: a session is digested after every change, and the whole
// text of a large class made each time was throwaway memory by the megabyte.

import { withUnknownMembers } from "../json/unknownMembers";

/** The running 53-bit cyrb53 hash (seed 0) over UTF-16 code units. */
class TextHash {
  private h1 = 0xdeadbeef;
  private h2 = 0x41c6ce57;
  private units = 0;

  unit(code: number): void {
    this.h1 = Math.imul(this.h1 ^ code, 0x9e3779b1);
    this.h2 = Math.imul(this.h2 ^ code, 0x5f356495);
    this.units += 1;
  }

  text(text: string): void {
    let h1 = this.h1;
    let h2 = this.h2;
    for (let index = 0; index < text.length; index++) {
      const code = text.charCodeAt(index);
      h1 = Math.imul(h1 ^ code, 0x9e3779b1);
      h2 = Math.imul(h2 ^ code, 0x5f356495);
    }
    this.h1 = h1;
    this.h2 = h2;
    this.units += text.length;
  }

  /** "<code units>-<h2 hex><h1 hex>". */
  digest(): string {
    const h1 = Math.imul(this.h1 ^ (this.h1 >>> 16), 0x85ebca6b) ^ Math.imul(this.h2 ^ (this.h2 >>> 13), 0xc2b2ae35);
    const h2 = Math.imul(this.h2 ^ (this.h2 >>> 16), 0x85ebca6b) ^ Math.imul(h1 ^ (h1 >>> 13), 0xc2b2ae35);
    return `${this.units}-${(h2 >>> 0).toString(16)}${(h1 >>> 0).toString(16)}`;
  }
}

/** The 53-bit cyrb53 string hash (seed 0) with both 32-bit halves written out. */
export function textDigest(text: string): string {
  const hash = new TextHash();
  hash.text(text);
  return hash.digest();
}

const SHORT_ESCAPES: Record<number, string> = { 0x08: "\\b", 0x09: "\\t", 0x0a: "\\n", 0x0c: "\\f", 0x0d: "\\r", 0x22: '\\"', 0x5c: "\\\\" };

function quoted(hash: TextHash, text: string): void {
  hash.unit(0x22);
  let plainFrom = 0;
  for (let index = 0; index < text.length; index++) {
    const code = text.charCodeAt(index);
    const special = code < 0x20 || code === 0x22 || code === 0x5c || (code >= 0xd800 && code <= 0xdfff);
    if (!special) continue;
    // A pair stays as it is; a surrogate on its own is written as an escape (a low one met here has no pair).
    if (code <= 0xdbff && code >= 0xd800) {
      const next = text.charCodeAt(index + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        index += 1;
        continue;
      }
    }
    hash.text(text.slice(plainFrom, index));
    hash.text(SHORT_ESCAPES[code] ?? `\\u${code.toString(16).padStart(4, "0")}`);
    plainFrom = index + 1;
  }
  hash.text(plainFrom === 0 ? text : text.slice(plainFrom));
  hash.unit(0x22);
}

const SKIPPED = Symbol("skipped");

/** "as written": the keys in their own order, as JSON.stringify takes them; "sorted": each object's keys sorted. */
type KeyOrder = "as written" | "sorted";

/** The value as JSON.stringify takes it in: after toJSON and unboxing, or SKIPPED for what it leaves out. */
function jsonValueOf(holderKey: string, value: unknown): unknown {
  let current = value;
  if (typeof current === "object" && current !== null) {
    const toJSON = (current as { toJSON?: unknown }).toJSON;
    if (typeof toJSON === "function") current = (toJSON as (key: string) => unknown).call(current, holderKey);
    current = withUnknownMembers(current);
  }
  if (current instanceof Number) return Number(current);
  if (current instanceof String) return String(current);
  if (current instanceof Boolean) return current.valueOf();
  if (current === undefined || typeof current === "function" || typeof current === "symbol") return SKIPPED;
  return current;
}

function written(hash: TextHash, value: unknown, open: Set<object>, order: KeyOrder): void {
  if (value === null) return hash.text("null");
  switch (typeof value) {
    case "string":
      return quoted(hash, value);
    case "number":
      return hash.text(Number.isFinite(value) ? String(value) : "null");
    case "boolean":
      return hash.text(value ? "true" : "false");
    case "bigint":
      throw new TypeError("A BigInt has no JSON text.");
    default:
      break;
  }
  const object = value as object;
  if (open.has(object)) throw new TypeError("A value that holds itself has no JSON text.");
  open.add(object);
  if (Array.isArray(object)) {
    hash.unit(0x5b);
    for (let index = 0; index < object.length; index++) {
      if (index > 0) hash.unit(0x2c);
      const item = jsonValueOf(String(index), object[index]);
      if (item === SKIPPED) hash.text("null");
      else written(hash, item, open, order);
    }
    hash.unit(0x5d);
  } else {
    hash.unit(0x7b);
    let first = true;
    const record = object as Record<string, unknown>;
    const keys = Object.keys(record);
    if (order === "sorted") keys.sort();
    for (const key of keys) {
      const member = jsonValueOf(key, record[key]);
      if (member === SKIPPED) continue;
      if (!first) hash.unit(0x2c);
      first = false;
      quoted(hash, key);
      hash.unit(0x3a);
      written(hash, member, open, order);
    }
    hash.unit(0x7d);
  }
  open.delete(object);
}

/**
 * The digest of the value's JSON text, `textDigest(JSON.stringify(value))`,
 * without the text being made. A value JSON.stringify leaves out (undefined,
 * a function) has the digest of the empty text.
 */
export function jsonDigest(value: unknown): string {
  return digestOf(value, "as written");
}

/**
 * The digest of the value's content: its JSON text with each object's keys
 * in sorted order, so one content has one digest however its objects were
 * built (a record read back from a file lists its members in the reader's
 * order, not in the order the grader's changes added them).
 */
export function contentDigest(value: unknown): string {
  return digestOf(value, "sorted");
}

function digestOf(value: unknown, order: KeyOrder): string {
  const hash = new TextHash();
  const top = jsonValueOf("", value);
  if (top !== SKIPPED) written(hash, top, new Set(), order);
  return hash.digest();
}

/** The digest of a snapshot's content, with `exportedAt` and `activeTab` set to null. */
export function snapshotDigest(snapshot: object): string {
  return contentDigest({ ...snapshot, exportedAt: null, activeTab: null });
}
