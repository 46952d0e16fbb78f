import { describe, expect, it } from "vitest";

import { sampleSnapshot } from "../testing/sessionFixtures";
import { snapshotDigest, textDigest } from "./snapshotDigest";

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

  it("changes with the order of keys", () => {
    const { rubric, ...rest } = base;
    expect(snapshotDigest({ ...rest, rubric })).not.toBe(snapshotDigest(base));
  });

  it("treats absent exportedAt and activeTab as null, added at the end", () => {
    const rest: Record<string, unknown> = { ...base };
    delete rest.exportedAt;
    delete rest.activeTab;
    expect(snapshotDigest(rest)).toBe(textDigest(JSON.stringify({ ...rest, exportedAt: null, activeTab: null })));
  });
});
