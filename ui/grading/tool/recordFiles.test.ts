// The files the program writes with grading records in them, read back as
// they come in and written again: the same text, byte for byte.

import { describe, expect, it } from "vitest";

import { saveDraft, saveFinalGrade } from "../../foundation/assessment/gradeOperations";
import { applySnapshot } from "../../foundation/assessment/sessionImport";
import { initialSessionWork, snapshotOfWork, type AssessmentWork } from "../../foundation/assessment/sessionWork";
import { attachmentFromHost, newFrameNote } from "../../foundation/model/grading-record/mediaRecords";
import { finalGradeRecord, gradingScore, totalScoreOf } from "../../foundation/model/grading-record/gradingScore";
import { readGradingRecord } from "../../foundation/model/grading-record/readGradingRecord";
import { DEFAULT_LATE_POLICY } from "../../foundation/policies/latePolicy";
import { documentText, parseDocumentFile } from "../../foundation/session/sessionDocument";
import { criterion, record, rubric } from "../../foundation/testing/testRubric";
import { gradingDataJson } from "./report/gradeReport";
import { jsonText, UNKNOWN_MEMBERS } from "../../foundation/json/unknownMembers";
import { changeCriterion, chooseLevel, setComment } from "../../foundation/model/grading-record/recordOperations";

const RULES = { policy: DEFAULT_LATE_POLICY, assignmentDetailsDue: "" };

const NOW = new Date("2031-09-21T10:00:00.000Z");
const RUBRIC = rubric([criterion("c1", 60), criterion("c2", 40)]);

/** A record as the Grading Tool leaves it: levels, comments, pictures, frame notes, a file and a link. */
function gradedRecord(studentId: string) {
  let next = record({ student: { id: studentId, name: `Student ${studentId}`, email: "" }, assignment: { name: "Essay 1", maxPoints: 100, totalPoints: 100, dueAt: "2031-09-20T23:59" } });
  next = chooseLevel(next, "c1", "pro");
  next = setComment(next, "c1", "<p>Clear <strong>thesis</strong></p>");
  next = changeCriterion(next, "c2", (entry) => ({
    ...entry,
    images: [{ id: "img-1", name: "page.png", dataUrl: "data:image/png;base64,AA==", width: 1, height: 1, size: 1 }],
    frameNotes: [newFrameNote({ frame: "3", note: "Cite this" })],
  }));
  return {
    ...next,
    attachments: [
      attachmentFromHost({ path: "feedback/notes.pdf", fileName: "notes.pdf", size: 2048 }),
      // Kept in the session itself when no project is set.
      { ...attachmentFromHost({ path: "", fileName: "scan.png", size: 2 }, "image/png"), path: null, dataUrl: "data:image/png;base64,AA==" },
    ],
    videoLinks: [{ url: "https://video.example.test/essay", title: "Walkthrough" }],
    metadata: { ...next.metadata, submittedAt: "2031-09-21T09:00" },
  };
}

function gradedSession(): AssessmentWork {
  const context = { now: NOW, sessionActive: true };
  let work: AssessmentWork = { ...initialSessionWork(), sharedRubric: RUBRIC, gradingData: gradedRecord("s3") };
  work = saveDraft(work, "s1", gradedRecord("s1"), context).work;
  const final = gradedRecord("s2");
  work = saveFinalGrade(work, "s2", finalGradeRecord(final, gradingScore(RUBRIC, final, RULES), NOW, true), context).work;
  return work;
}

const SNAPSHOT_OPTIONS = { exportedAt: "2031-09-21T11:00:00.000Z" };
const SAVED_AT = "2031-09-21T11:00:01.000Z";

function readBack(text: string): AssessmentWork {
  const reading = parseDocumentFile(text);
  if (reading.kind !== "document" && reading.kind !== "sessionJson") throw new Error(`not read as a session: ${reading.kind}`);
  return applySnapshot(initialSessionWork(), reading.session, true);
}

describe("files with grading records, read and written again", () => {
  it.each<[string, (work: AssessmentWork) => string]>([
    ["a saved session document", (work) => documentText(snapshotOfWork(work, SNAPSHOT_OPTIONS), SAVED_AT)],
    ["an exported session", (work) => jsonText(snapshotOfWork(work, SNAPSHOT_OPTIONS), 2)],
  ])("%s", (_case, write) => {
    const text = write(gradedSession());
    expect(write(readBack(text))).toBe(text);
  });

  it("the record export", () => {
    const graded = finalGradeRecord(gradedRecord("s2"), gradingScore(RUBRIC, gradedRecord("s2"), RULES), NOW, true);
    const text = gradingDataJson(graded, RUBRIC, totalScoreOf(gradingScore(RUBRIC, graded, RULES)), NOW);
    const parsed: unknown = JSON.parse(text);
    const read = readGradingRecord(parsed);
    // The export adds the rubric and its date, which a record does not declare: they travel apart, and a second read changes nothing.
    expect(Object.keys(read[UNKNOWN_MEMBERS] ?? {})).toEqual(["rubric", "exportDate"]);
    expect(readGradingRecord(read)).toBe(read);
    expect(jsonText(read, 2)).toBe(text);
  });
});
