import { describe, expect, it } from "vitest";

import type { GradingData } from "./gradingRecordTypes";
import { readGradingRecord, readSavedGrade, readSavedGrades } from "./readGradingRecord";
import { UNKNOWN_MEMBERS } from "../../json/unknownMembers";
import { asWritten, without } from "../../testing/asWritten";

const image = { id: "img-1", name: "arc.png", dataUrl: "data:image/png;base64,AA==", width: 1, height: 1, size: 1 };

// A record as written, with members the program does not know (the metadata's `reviewer`, the export's date).
const WELL_FORMED = {
  student: { name: "Ana Reyes", id: "s1", email: "ana@example.test" },
  course: { code: "ANIM101", name: "Motion", instructor: "R. Vale", evaluator: "", semester: "Fall", year: "2031" },
  assignment: { title: "Ball drop", name: "Ball drop", description: "", dueDate: "2031-09-20", dueAt: "2031-09-20T23:59", totalPoints: 50, maxPoints: 50 },
  rubricGrading: {
    c1: { criterionId: "c1", selectedLevel: "good", customComments: "<p>Even arcs</p>", customPoints: null, images: [image], frameNotes: [{ id: "fn-1", frame: "12", note: "Ease out", image: null }] },
    c2: { criterionId: "c2", selectedLevel: null, customComments: "" },
  },
  feedback: { general: "<p>Good</p>", strengths: "", improvements: "" },
  attachments: [{ id: "ff-1", name: "notes.pdf", kind: "pdf", type: "application/pdf", size: 10, path: "feedback/notes.pdf", dataUrl: null, pages: 2, print: true, addedAt: null }],
  videoLinks: [{ url: "https://video.example.test/1", title: "Review" }],
  metadata: { gradedBy: "", gradedDate: "", notes: "", submittedAt: "2031-09-21T10:00", version: "1.0", hasApprovedExtension: false, rubricIntegrated: true, lateOverrideDays: null, reviewer: "kept" },
  latePolicy: { penaltyApplied: true, penaltyPercentage: 10, policyId: "default", originalScore: 40, adjustedScore: 36, daysLate: 1 },
  totalScore: { rawScore: 40, finalScore: 36 },
  exportDate: "2031-09-22T00:00:00.000Z",
};

describe("readGradingRecord", () => {
  it("gives back the very record, and each of its parts, when nothing needs a change", () => {
    const declared = without(structuredClone(WELL_FORMED), "exportDate");
    const record = { ...declared, metadata: without(declared.metadata, "reviewer") };
    expect(readGradingRecord(record)).toBe(record);
    const changed = readGradingRecord({ ...record, student: { ...record.student, id: 7 } });
    expect(changed.student.id).toBe("7");
    expect(changed.rubricGrading).toBe(record.rubricGrading);
    expect(changed.attachments).toBe(record.attachments);
    const oneEntry = readGradingRecord({ ...record, rubricGrading: { ...record.rubricGrading, c3: { selectedLevel: 2 } } });
    expect(oneEntry.rubricGrading.c1).toBe(record.rubricGrading.c1);
  });

  it("moves the members it does not know apart once, at every level; read again, the record is itself", () => {
    const written = {
      ...WELL_FORMED,
      student: { ...WELL_FORMED.student, pronouns: "she" },
      rubricGrading: { ...WELL_FORMED.rubricGrading, c2: { ...WELL_FORMED.rubricGrading.c2, flagged: true } },
      attachments: [{ ...WELL_FORMED.attachments[0], checksum: "ab12" }],
      videoLinks: [{ ...WELL_FORMED.videoLinks[0], length: 90 }],
      totalScore: { ...WELL_FORMED.totalScore, curve: 2 },
    };
    const record = structuredClone(written);
    const once = readGradingRecord(record);
    expect(once[UNKNOWN_MEMBERS]).toEqual({ exportDate: WELL_FORMED.exportDate });
    expect(once.metadata[UNKNOWN_MEMBERS]).toEqual({ reviewer: "kept" });
    expect(once.student[UNKNOWN_MEMBERS]).toEqual({ pronouns: "she" });
    expect(once.rubricGrading.c2?.[UNKNOWN_MEMBERS]).toEqual({ flagged: true });
    expect(once.attachments[0]?.[UNKNOWN_MEMBERS]).toEqual({ checksum: "ab12" });
    expect(once.videoLinks[0]?.[UNKNOWN_MEMBERS]).toEqual({ length: 90 });
    expect(once.totalScore?.[UNKNOWN_MEMBERS]).toEqual({ curve: 2 });
    expect(once.rubricGrading.c1).toBe(record.rubricGrading.c1);
    expect(readGradingRecord(once)).toBe(once);
    expect(asWritten(once)).toEqual(written);
  });

  it.each<[string, unknown, Partial<GradingData>]>([
    [
      "numbers for names, ids and levels become texts",
      {
        student: { name: 42, id: 1001, email: "" },
        course: { code: 101, semester: 2031 },
        rubricGrading: { 3: { criterionId: 3, selectedLevel: 4, customComments: 7 } },
        latePolicy: { policyId: 2 },
        attachments: [{ id: 9, name: 2031, path: "feedback/a.pdf" }, { id: 10, path: null, dataUrl: "data:image/png;base64,AA==" }],
      },
      {
        student: { name: "42", id: "1001", email: "" },
        course: { code: "101", semester: "2031" },
        rubricGrading: { 3: { criterionId: "3", selectedLevel: "4", customComments: "7" } },
        latePolicy: { policyId: "2" },
        attachments: [{ id: "9", name: "2031", path: "feedback/a.pdf" }, { id: "10", path: null, dataUrl: "data:image/png;base64,AA==" }],
      },
    ],
    [
      "entries that are not objects are dropped",
      {
        rubricGrading: { c1: "good", c2: null, c3: [], c4: { selectedLevel: "ok", images: [null, "arc.png", image], frameNotes: [3, { id: "n", frame: 12, note: "Hold" }] } },
        attachments: ["notes.pdf", null, { id: "f", path: "a.pdf" }],
        videoLinks: ["https://video.example.test/1", { url: "https://video.example.test/2" }],
      },
      {
        rubricGrading: { c4: { criterionId: "c4", selectedLevel: "ok", images: [image], frameNotes: [{ id: "n", frame: "12", note: "Hold" }] } },
        attachments: [{ id: "f", path: "a.pdf" }],
        videoLinks: [{ url: "https://video.example.test/2" }],
      },
    ],
    [
      "groups and lists that are not of their kind read as their neutral values",
      { student: "Ana", course: ["ANIM101"], assignment: 5, rubricGrading: [{ criterionId: "c1" }], feedback: "Good", attachments: { id: "f" }, videoLinks: "https://video.example.test/1", metadata: null, latePolicy: "default" },
      { student: {}, course: {}, assignment: {}, rubricGrading: {}, feedback: {}, attachments: [], videoLinks: [], metadata: {}, latePolicy: {} as GradingData["latePolicy"] },
    ],
    [
      "fields of the wrong kind are left out, so the session's defaults fill them",
      {
        assignment: { title: { text: "A1" }, dueAt: null, totalPoints: "50", maxPoints: "lots" },
        rubricGrading: { c1: { criterionId: "", selectedLevel: true, customPoints: "7.5", images: "arc.png", frameNotes: { id: "n" } } },
        metadata: { submittedAt: 0, hasApprovedExtension: "yes", lateOverrideDays: "2", rubricIntegrated: null },
        latePolicy: { policyId: "", penaltyApplied: "no", originalScore: null, adjustedScore: "x" },
        feedback: { general: ["Good"], strengths: "Arcs" },
        type: "submitted",
        totalScore: 36,
        savedAt: false,
      },
      {
        assignment: { totalPoints: 50 },
        rubricGrading: { c1: { criterionId: "c1", selectedLevel: null, customPoints: 7.5 } },
        metadata: { submittedAt: "0", lateOverrideDays: 2 },
        latePolicy: { originalScore: null } as unknown as GradingData["latePolicy"],
        feedback: { strengths: "Arcs" },
      },
    ],
    [
      "a cleared total stays the empty text, so no default takes its place",
      { assignment: { title: "A1", totalPoints: "", maxPoints: "" } },
      { assignment: { title: "A1", totalPoints: "", maxPoints: "" } },
    ],
    [
      "a criterion entry without an id takes its key, and a member named like a prototype stays a member",
      { rubricGrading: JSON.parse('{"__proto__": {"selectedLevel": "good"}, "c2": {"selectedLevel": "ok"}}') as unknown },
      { rubricGrading: JSON.parse('{"__proto__": {"selectedLevel": "good", "criterionId": "__proto__"}, "c2": {"selectedLevel": "ok", "criterionId": "c2"}}') as GradingData["rubricGrading"] },
    ],
  ])("%s", (_case, given, expected) => {
    const read = readGradingRecord(given);
    for (const [key, value] of Object.entries(expected)) expect(asWritten(read[key as keyof GradingData]), key).toEqual(value);
    expect(Object.getPrototypeOf(read.rubricGrading)).toBe(Object.prototype);
  });

  it("drops an image of a frame note that is no object and keeps members it does not know", () => {
    const read = readGradingRecord({ rubricGrading: { c1: { frameNotes: [{ id: "n", image: "x", colour: "red" }, { id: "m", image: { id: 5, dataUrl: image.dataUrl } }] } }, reviewer: { name: "Vale" } });
    expect(asWritten(read.rubricGrading.c1?.frameNotes)).toEqual([{ id: "n", colour: "red" }, { id: "m", image: { id: "5", dataUrl: image.dataUrl } }]);
    expect(read[UNKNOWN_MEMBERS]).toEqual({ reviewer: { name: "Vale" } });
  });

  it.each<[string, unknown]>([
    ["null", null],
    ["a text", "record"],
    ["a list", [WELL_FORMED]],
  ])("reads %s as an empty record", (_case, given) => {
    expect(readGradingRecord(given)).toEqual({ student: {}, course: {}, assignment: {}, rubricGrading: {}, feedback: {}, attachments: [], videoLinks: [], metadata: {}, latePolicy: {} });
  });
});

describe("saved grades", () => {
  it("keep their own kind, take the map's kind when they name none, and drop entries that are no objects", () => {
    const draft = { ...WELL_FORMED, type: "draft", savedAt: "2031-09-21T11:00:00.000Z" };
    const grades = readSavedGrades({ s1: draft, s2: { student: { id: 2 } }, s3: "final", s4: null }, "final");
    expect(Object.keys(grades ?? {})).toEqual(["s1", "s2"]);
    expect(asWritten(grades?.s1)).toEqual(draft);
    expect(readSavedGrades(grades, "final")?.s1).toBe(grades?.s1);
    expect(grades?.s2?.type).toBe("final");
    expect(grades?.s2?.student.id).toBe("2");
    expect(readSavedGrades(["s1"], "draft")).toBeNull();
    expect(readSavedGrade({ type: "archived" }, "draft").type).toBe("draft");
  });
});
