import { describe, expect, it } from "vitest";

import { sampleSnapshot } from "../testing/sessionFixtures";
import { contentDigest, jsonDigest, snapshotDigest, textDigest } from "./snapshotDigest";

/** JSON text with each object's keys sorted, as the content digest takes a value. */
const sortedJson = (value: unknown): string | undefined =>
  JSON.stringify(value, (_key, member: unknown) =>
    member !== null && typeof member === "object" && !Array.isArray(member) && !(member instanceof Number || member instanceof String || member instanceof Boolean)
      ? Object.fromEntries(Object.keys(member).sort().map((key) => [key, (member as Record<string, unknown>)[key]]))
      : member,
  );

describe("textDigest", () => {
  it.each([
    ["abc", "3-7a91f9f91ac18c8d"],
    ["", "0-"],
  ])("of %j starts with its length", (text, digest) => {
    if (text === "abc") expect(textDigest(text)).toBe(digest);
    else expect(textDigest(text).startsWith("0-")).toBe(true);
  });

  it("counts UTF-16 code units and tells texts apart", () => {
    expect(textDigest("\u{1f3b5}").startsWith("2-")).toBe(true);
    expect(textDigest("abd")).not.toBe(textDigest("abc"));
  });
});

describe("jsonDigest", () => {
  const withKey = { toJSON: (key: string) => `member ${key}` };
  const sparse: unknown[] = [1];
  sparse[3] = 4;

  it.each<[string, unknown]>([
    ["texts with escapes", { q: 'say "hi"', back: "a\\b", lines: "a\nb\r\tc\bd\fe", controls: "\u0000\u0001\u001f\u007f\u2028" }],
    ["pairs and lone surrogates", ["\ud800\udc00", "\udbff\udfff", "\udbff", "\udc00", "\u{1f3b5}x", "\ud83c", "\ud83cx", "x\udfb5", "\udfb5\ud83c", "\ud83c\ud83c\udfb5", "a\ud83c"]],
    ["numbers", [0, -0, 0.1, 5e-7, 1e21, -12.5, Number.MAX_SAFE_INTEGER, NaN, Infinity, -Infinity]],
    ["members JSON leaves out", { a: undefined, b: () => 1, c: Symbol("s"), d: 1, e: undefined }],
    ["array items JSON writes as null", [undefined, () => 1, Symbol("s"), null, sparse]],
    ["toJSON, with the member's key", { when: new Date(Date.UTC(2026, 8, 1)), named: withKey, list: [withKey] }],
    ["boxed values", [Object(1), Object("text"), Object(false)]],
    ["empty and nested", { a: {}, b: [], c: [[], [{}]], d: { e: { f: [true, false, null] } } }],
    ["a text alone", "plain"],
    ["a number alone", 42],
    ["null", null],
    ["a session", sampleSnapshot()],
  ])("of %s is the digest of its JSON text, and the content digest that of the text with sorted keys", (_case, value) => {
    expect(jsonDigest(value)).toBe(textDigest(JSON.stringify(value)));
    expect(contentDigest(value)).toBe(textDigest(sortedJson(value) ?? ""));
  });

  it("agrees with the JSON text on mixed values from a seeded generator", () => {
    let seed = 20260901;
    const next = (): number => {
      seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
      return seed / 0x100000000;
    };
    const pieces = ["a", "\"", "\\", "\n", "\u0003", "\ud83c", "\udfb5", "\u{1f3b5}", "é", " "];
    const text = (): string => Array.from({ length: Math.floor(next() * 6) }, () => pieces[Math.floor(next() * pieces.length)]).join("");
    const value = (depth: number): unknown => {
      const kind = Math.floor(next() * (depth > 3 ? 5 : 8));
      if (kind === 0) return null;
      if (kind === 1) return next() < 0.5;
      if (kind === 2) return (next() - 0.5) * 10 ** Math.floor(next() * 30 - 10);
      if (kind === 3) return text();
      if (kind === 4) return next() < 0.5 ? undefined : text();
      if (kind === 5) return Array.from({ length: Math.floor(next() * 4) }, () => value(depth + 1));
      return Object.fromEntries(Array.from({ length: Math.floor(next() * 4) }, () => [text(), value(depth + 1)]));
    };
    for (let round = 0; round < 300; round++) {
      const made = value(0);
      expect(jsonDigest(made), JSON.stringify(made)).toBe(textDigest(JSON.stringify(made) ?? ""));
      expect(contentDigest(made), JSON.stringify(made)).toBe(textDigest(sortedJson(made) ?? ""));
    }
  });

  it("gives the empty text's digest for what JSON leaves out, and refuses what JSON refuses", () => {
    expect(jsonDigest(undefined)).toBe(textDigest(""));
    const loop: Record<string, unknown> = {};
    loop.self = loop;
    expect(() => jsonDigest(loop)).toThrow(TypeError);
    expect(() => jsonDigest({ big: BigInt(1) })).toThrow(TypeError);
  });
});

describe("snapshotDigest", () => {
  const base = sampleSnapshot();

  it("ignores the time of building and the page shown", () => {
    const later = sampleSnapshot({ activeTab: "gradebook" }, {}, "2032-01-01T00:00:00.000Z");
    expect(snapshotDigest(later)).toBe(snapshotDigest(base));
  });

  it.each([
    ["a mark", sampleSnapshot({ gradingResetToken: 5 })],
    ["a comment", sampleSnapshot({ drafts: { s1: { ...sampleSnapshot().gradingData, type: "draft", feedback: { general: "Good" } } } })],
    ["the session name", sampleSnapshot({}, { sessionName: "Lab" })],
  ])("changes with %s", (_case, changed) => {
    expect(snapshotDigest(changed)).not.toBe(snapshotDigest(base));
  });

  it("stays with the order of keys: a session read back from its file lists members in the reader's order", () => {
    const { rubric, ...rest } = base;
    const reordered = { ...rest, rubric, gradingData: { ...base.gradingData, student: { email: "ana@college.example", id: "s1", name: "Ana" } } };
    const asBuilt = { ...base, gradingData: { ...base.gradingData, student: { id: "s1", name: "Ana", email: "ana@college.example" } } };
    expect(snapshotDigest(reordered)).toBe(snapshotDigest(asBuilt));
  });

  it("treats absent exportedAt and activeTab as null", () => {
    const rest: Record<string, unknown> = { ...base };
    delete rest.exportedAt;
    delete rest.activeTab;
    expect(snapshotDigest(rest)).toBe(textDigest(sortedJson({ ...rest, exportedAt: null, activeTab: null }) ?? ""));
  });
});
