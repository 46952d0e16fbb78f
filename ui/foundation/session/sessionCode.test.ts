import { describe, expect, it } from "vitest";

import {
  DEFAULT_SESSION_METADATA,
  metadataFromDocumentName,
  nextVersion,
  normalizeSessionMetadata,
  padVersion,
  parseSessionCode,
  sessionCode,
  type SessionMetadata,
} from "./sessionCode";

describe("versions", () => {
  it.each<[unknown, string]>([
    ["7", "007"],
    ["7b", "007"],
    [1000, "1000"],
    ["0", "000"],
    ["012", "012"],
    ["abc", "001"],
    [-1, "001"],
    ["-4", "001"],
    [undefined, "001"],
    [null, "001"],
    [2.9, "002"],
  ])("padVersion(%j) is %j", (value, padded) => {
    expect(padVersion(value)).toBe(padded);
  });

  it.each<[unknown, string]>([
    ["009", "010"],
    ["001", "002"],
    [999, "1000"],
    ["none", "002"],
    [-3, "002"],
  ])("nextVersion(%j) is %j", (value, next) => {
    expect(nextVersion(value)).toBe(next);
  });
});

describe("sessionCode", () => {
  it.each<[Partial<SessionMetadata>, string]>([
    [DEFAULT_SESSION_METADATA, "A1 - Untitled - v001"],
    [{ assignmentLetter: "", assignmentNumber: 0, sessionName: "", version: "12" }, "A0 - Untitled - v012"],
    [{ assignmentLetter: "C", assignmentNumber: 4, sessionName: "Lab 2", version: "3" }, "C4 - Lab 2 - v003"],
    [{}, "A1 - Untitled - v001"],
  ])("%j is %j", (metadata, code) => {
    expect(sessionCode(metadata)).toBe(code);
  });
});

describe("parseSessionCode", () => {
  it.each<[unknown, SessionMetadata | null]>([
    ["b3 - Lab 2 - v7", { assignmentLetter: "B", assignmentNumber: 3, sessionName: "Lab 2", version: "007" }],
    ["A1 - Untitled - v001", { assignmentLetter: "A", assignmentNumber: 1, sessionName: "Untitled", version: "001" }],
    ["J12-Peer - review-v12", { assignmentLetter: "J", assignmentNumber: 12, sessionName: "Peer - review", version: "012" }],
    ["K1 - x - v001", null],
    ["A1 - x - v1234", null],
    ["A1 - x", null],
    [" A1 - x - v001", null],
    ["", null],
    [42, null],
  ])("%j gives %j", (text, metadata) => {
    expect(parseSessionCode(text)).toEqual(metadata);
  });
});

describe("metadataFromDocumentName", () => {
  const unnamed: SessionMetadata = { assignmentLetter: "A", assignmentNumber: 1, sessionName: "", version: "001" };

  it("returns a named session unchanged, the very same object, whatever the file is called", () => {
    const named = { ...unnamed, sessionName: "Midterm" };
    expect(metadataFromDocumentName(named, "C2: Reflection v4")).toBe(named);
  });

  it.each(["Untitled", "  untitled ", "", "   "])("changes nothing for %j", (name) => {
    expect(metadataFromDocumentName(unnamed, name)).toBe(unnamed);
  });

  it.each<[string, SessionMetadata]>([
    ["C2: Reflection v4", { assignmentLetter: "C", assignmentNumber: 2, sessionName: "Reflection", version: "004" }],
    ["a3 - Essay - v002", { assignmentLetter: "A", assignmentNumber: 3, sessionName: "Essay", version: "002" }],
    ["B7 - Lab", { assignmentLetter: "B", assignmentNumber: 7, sessionName: "Lab", version: "001" }],
    ["Week 3 notes", { ...unnamed, sessionName: "Week 3 notes" }],
    [" K1 - Lab ", { ...unnamed, sessionName: "K1 - Lab" }],
  ])("%j gives %j", (name, metadata) => {
    expect(metadataFromDocumentName(unnamed, name)).toEqual(metadata);
  });
});

describe("normalizeSessionMetadata", () => {
  it.each<[unknown, SessionMetadata]>([
    [null, DEFAULT_SESSION_METADATA],
    [{ assignmentLetter: "c", assignmentNumber: 0, sessionName: "Lab", version: 4 }, { assignmentLetter: "C", assignmentNumber: 0, sessionName: "Lab", version: "004" }],
    [{ assignmentLetter: 3, assignmentNumber: "2", sessionName: null }, DEFAULT_SESSION_METADATA],
  ])("%j reads as %j", (value, metadata) => {
    expect(normalizeSessionMetadata(value)).toEqual(metadata);
  });
});
