// Class lists as the program writes them come back unchanged: each file read
// into the session and written again gives the same text, and the reader
// hands back the very objects it was given.
import { describe, expect, it, vi } from "vitest";

import { buildClassList, readClassListRows } from "../model/class-list/classListReader";
import { reloadedIntoSession } from "../model/class-list/classListMerge";
import type { ClassList } from "../model/class-list/classListTypes";
import { readClassList, readGradingSession } from "../model/class-list/readClassList";
import type { SheetCell } from "../model/class-list/workbook/workbookClient";
import type { Rubric } from "../model/rubric";
import { documentText, parseDocumentFile } from "../session/sessionDocument";
import type { SessionSnapshot } from "../session/sessionSnapshot";
import { initializeGradingSession } from "./gradingFlow";
import { applySnapshot } from "./sessionImport";
import { initialSessionWork, snapshotOfWork, type AssessmentWork } from "./sessionWork";

const NOW = new Date("2031-09-01T10:00:00.000Z");
const LATER = new Date("2031-09-08T10:00:00.000Z");
const HEADER = ["Component", "ID", "Name", "Email", "Program", "Level", "Campus", "Status"];

function sheet(ids: (string | number)[]): SheetCell[][] {
  return [
    ["Fall 2031"],
    ["MUS1402 - Harmony Section 2 - North"],
    ["Professors:", "R. Lark"],
    HEADER,
    ...ids.map((id) => ["LEC", id, `Student ${id}`, `${id}@college.example`, "Music", "2", "North", "Active"]),
  ];
}

function builtList(ids: (string | number)[]): ClassList {
  const parsed = readClassListRows(sheet(ids));
  if (!parsed.success) throw new Error(parsed.error);
  return buildClassList(parsed, { name: "harmony.xlsx", size: 4096 }, NOW);
}

const RUBRIC = { assignmentInfo: { title: "Essay", totalPoints: 40 }, rubricLevels: [], criteria: [] } as unknown as Rubric;

function grading(list: ClassList): AssessmentWork {
  return initializeGradingSession({ ...initialSessionWork(), classList: list }, list, RUBRIC, NOW).work;
}

/** A roster reloaded with one student gone and one new: the session's copy marks the one gone. */
function reloaded(): AssessmentWork {
  const work = grading(builtList(["1001", "1002"]));
  const next = builtList(["1001", "1003"]);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  const { gradingSession } = reloadedIntoSession(
    { gradingSession: work.gradingSession, gradeBook: null },
    { mergedStudents: next.students, mergedProgress: next.gradingProgress, courseMetadata: next.courseMetadata },
    LATER,
  );
  const classList: ClassList = {
    ...next,
    gradingProgress: [{ status: "completed_final", gradeType: "final", lastModified: LATER.toISOString() }, ...next.gradingProgress.slice(1)],
    reloadHistory: [{ fileName: "harmony-2.xlsx", reloadTime: LATER.toISOString(), added: 1, updated: 0 }],
  };
  return { ...work, classList, gradingSession };
}

const SESSIONS: [string, () => AssessmentWork][] = [
  ["a class list read from a workbook", () => ({ ...initialSessionWork(), classList: builtList(["1001", 1002, "A-17"]) })],
  ["a running grading session over it", () => grading(builtList(["1001", "1002"]))],
  ["a reloaded roster with a student gone", reloaded],
];

type Snapshot = ReturnType<typeof snapshotOfWork>;

const FILES: [string, (snapshot: Snapshot) => string, (text: string) => unknown][] = [
  ["the session document", (snapshot) => documentText(snapshot, NOW.toISOString()), (text) => {
    const reading = parseDocumentFile(text);
    if (reading.kind !== "document") throw new Error(reading.kind);
    return reading.session;
  }],
  ["the exported session", (snapshot) => JSON.stringify(snapshot, null, 2), (text) => JSON.parse(text) as unknown],
  ["the autosaved workspace", (snapshot) => JSON.stringify(snapshot), (text) => JSON.parse(text) as unknown],
];

describe("class lists the program writes", () => {
  describe.each(FILES)("in %s", (_file, write, read) => {
    it.each(SESSIONS)("%s is read back to the same text", (_session, make) => {
      const work = make();
      const text = write(snapshotOfWork(work, { exportedAt: NOW.toISOString() }));
      const again = applySnapshot(initialSessionWork(), read(text), true);
      expect(write(snapshotOfWork(again, { exportedAt: NOW.toISOString() }))).toBe(text);
    });
  });

  it.each(SESSIONS)("%s needs no change from the reader", (_session, make) => {
    const parsed = JSON.parse(JSON.stringify(snapshotOfWork(make()))) as SessionSnapshot;
    expect(readClassList(parsed.classList)).toBe(parsed.classList);
    expect(readGradingSession(parsed.gradingSession)).toBe(parsed.gradingSession);
  });
});
