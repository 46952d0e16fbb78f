import { describe, expect, it } from "vitest";

import { sampleSnapshot, sessionWork } from "../testing/sessionFixtures";
import { buildSessionSnapshot, readSessionSnapshot, SNAPSHOT_WORK_MEMBERS } from "./sessionSnapshot";

describe("buildSessionSnapshot", () => {
  it("writes the session's members, its details flat and the constants, in the file's key order", () => {
    const snapshot = sampleSnapshot({ activeTab: "gradebook" }, { assignmentLetter: "C", assignmentNumber: 2, sessionName: "Lab", version: "7" });
    expect(Object.keys(snapshot)).toEqual([
      ...SNAPSHOT_WORK_MEMBERS,
      "assignmentLetter",
      "assignmentNumber",
      "sessionName",
      "sessionVersion",
      "exportDisplayName",
      "exportedAt",
      "version",
      "sessionExport",
    ]);
    expect(snapshot).toMatchObject({
      activeTab: "gradebook",
      assignmentLetter: "C",
      assignmentNumber: 2,
      sessionName: "Lab",
      sessionVersion: "007",
      exportDisplayName: "C2 - Lab - v007",
      exportedAt: "2031-09-01T10:00:00.000Z",
      version: "2.0",
      sessionExport: true,
    });
  });

  it("fills an empty letter and a missing number, and stamps the time of building", () => {
    const before = Date.now();
    const snapshot = buildSessionSnapshot(sessionWork(), {
      assignmentLetter: "",
      assignmentNumber: Number.NaN,
      sessionName: "",
      version: "x",
    });
    expect(snapshot).toMatchObject({ assignmentLetter: "A", assignmentNumber: 1, sessionVersion: "001", exportDisplayName: "A1 - Untitled - v001" });
    expect(Date.parse(snapshot.exportedAt)).toBeGreaterThanOrEqual(before);
    expect(snapshot.exportedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });
});

describe("readSessionSnapshot", () => {
  it("reads a built snapshot back through its text", () => {
    const snapshot = sampleSnapshot({ gradingResetToken: 17, sessionExpirationEnabled: true }, { assignmentLetter: "B", sessionName: "Quiz" });
    const reading = readSessionSnapshot(JSON.stringify(snapshot));
    expect(reading).toMatchObject({
      rubric: null,
      activeTab: "home",
      gradingResetToken: 17,
      sessionExpirationEnabled: true,
      sessionMetadata: { assignmentLetter: "B", assignmentNumber: 1, sessionName: "Quiz", version: "001" },
    });
    expect(reading).not.toHaveProperty("version");
    expect(reading).not.toHaveProperty("exportedAt");
  });

  it.each<[string, Record<string, unknown>, unknown]>([
    ["letter only", { assignmentLetter: "D" }, { assignmentLetter: "D", assignmentNumber: 1, sessionName: "", version: "001" }],
    ["version only", { sessionVersion: 4, assignmentNumber: 0 }, { assignmentLetter: "A", assignmentNumber: 0, sessionName: "", version: "004" }],
    ["the code only", { exportDisplayName: "e5 - Final - v2" }, { assignmentLetter: "E", assignmentNumber: 5, sessionName: "Final", version: "002" }],
    ["a code that does not read", { exportDisplayName: "Final" }, null],
    ["a number alone", { assignmentNumber: 4 }, null],
    ["empty details", { assignmentLetter: "", sessionName: "", sessionVersion: "" }, null],
  ])("takes the session details from %s", (_case, source, metadata) => {
    expect(readSessionSnapshot(source).sessionMetadata).toEqual(metadata);
  });

  it("copies members as they are, leaves absent ones absent, and keeps only typed token and switch", () => {
    const reading = readSessionSnapshot({ drafts: "odd", gradingResetToken: "5", sessionExpirationEnabled: "yes", gradeBook: null });
    expect(reading).toEqual({ drafts: "odd", gradeBook: null, sessionMetadata: null });
  });

  it("accepts any JSON value and fails only on text that is not JSON", () => {
    expect(readSessionSnapshot("42")).toEqual({ sessionMetadata: null });
    expect(readSessionSnapshot([1, 2])).toEqual({ sessionMetadata: null });
    expect(() => readSessionSnapshot("{nope")).toThrow(SyntaxError);
  });
});
