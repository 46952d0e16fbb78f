import { describe, expect, it } from "vitest";

import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import * as grades from "./gradeOperations";
import type { Outcome } from "./outcome";
import { newGradingData } from "./sessionRecords";
import { initialSessionWork, type AssessmentWork } from "./sessionWork";

const NOW = new Date("2031-09-01T10:00:00.000Z");
const LATER = new Date("2031-09-02T08:30:00.000Z");
const active = { now: NOW, sessionActive: true };
const expired = { now: LATER, sessionActive: false };

function record(score: number): GradingData {
  return { ...newGradingData({ student: { id: "s1", name: "Ada Quill" } }), totalScore: { rawScore: score } };
}

function workWith(drafts: AssessmentWork["drafts"] = {}, finalGrades: AssessmentWork["finalGrades"] = {}): AssessmentWork {
  return { ...initialSessionWork(), drafts, finalGrades };
}

const draftOf = (score: number) => ({ ...record(score), savedAt: NOW.toISOString(), type: "draft" as const });
const finalOf = (score: number) => ({ ...record(score), finalizedAt: NOW.toISOString(), type: "final" as const });

describe("drafts and final grades", () => {
  it("saves a draft with its time and type, replacing the earlier one", () => {
    const first = grades.saveDraft(workWith(), "s1", record(70), active);
    const second = grades.saveDraft(first.work, "s1", record(80), { ...active, now: LATER });
    expect(second.answer).toBe(true);
    expect(second.work.drafts).toEqual({ s1: { ...record(80), savedAt: LATER.toISOString(), type: "draft" } });
    expect(grades.getGradeStatus(second.work, "s1")).toBe("draft");
  });

  it("a final grade removes the student's draft and only that one", () => {
    const start = workWith({ s1: draftOf(70), s2: draftOf(60) });
    const { work } = grades.saveFinalGrade(start, "s1", record(75), active);
    expect(work.finalGrades.s1).toEqual({ ...record(75), finalizedAt: NOW.toISOString(), type: "final" });
    expect(Object.keys(work.drafts)).toEqual(["s2"]);
    expect(grades.getGradeStatus(work, "s1")).toBe("final");
    expect(grades.loadDraft(work, "s1")).toBeNull();
  });

  it("finalizes a draft; without one answers false and changes nothing", () => {
    const start = workWith({ s1: draftOf(70) });
    const done = grades.finalizeGrade(start, "s1", { ...active, now: LATER });
    expect(done.answer).toBe(true);
    expect(done.work.finalGrades.s1).toMatchObject({ totalScore: { rawScore: 70 }, type: "final", finalizedAt: LATER.toISOString() });
    expect(done.work.drafts).toEqual({});
    const none = grades.finalizeGrade(start, "s9", active);
    expect(none).toEqual({ work: start, answer: false });
  });

  it("unlocks a final grade into a draft that still carries finalizedAt", () => {
    const start = workWith({}, { s1: finalOf(88) });
    const { work, answer } = grades.unlockGrade(start, "s1", { ...active, now: LATER });
    expect(answer).toBe(true);
    expect(work.finalGrades).toEqual({});
    expect(work.drafts.s1).toEqual({ ...finalOf(88), type: "draft", savedAt: LATER.toISOString() });
  });

  it("unlocking keeps a draft saved after the final grade, and replaces an older one", () => {
    const newer = { ...record(91), savedAt: LATER.toISOString(), type: "draft" as const };
    const kept = grades.unlockGrade(workWith({ s1: newer }, { s1: finalOf(88) }), "s1", { ...active, now: LATER });
    expect(kept.work.drafts.s1).toBe(newer);
    expect(kept.work.finalGrades).toEqual({});
    const older = { ...record(70), savedAt: "2031-08-30T10:00:00.000Z", type: "draft" as const };
    const replaced = grades.unlockGrade(workWith({ s1: older }, { s1: finalOf(88) }), "s1", { ...active, now: LATER });
    expect(replaced.work.drafts.s1).toMatchObject({ totalScore: { rawScore: 88 }, type: "draft" });
    expect(grades.isDraftNewerThanFinal(null, finalOf(1))).toBe(false);
  });

  it.each<[string, (work: AssessmentWork) => unknown, unknown]>([
    ["status of a student without grades", (work) => grades.getGradeStatus(work, "s9"), "none"],
    ["draft of a student without one", (work) => grades.loadDraft(work, "s9"), null],
    ["final grade of a student without one", (work) => grades.loadFinalGrade(work, "s9"), null],
    ["unlocking without a final grade", (work) => grades.unlockGrade(work, "s9", active).answer, false],
    ["a name of the object's prototype is no student", (work) => grades.getGradeStatus(work, "toString"), "none"],
  ])("%s", (_case, read, expected) => {
    expect(read(workWith({ s1: draftOf(1) }, { s2: finalOf(2) }))).toEqual(expected);
  });

  describe("while the timer has expired the session", () => {
    const start = workWith({ s1: draftOf(70) }, { s2: finalOf(90) });
    it.each<[string, (work: AssessmentWork) => Outcome<boolean>, string]>([
      ["saveDraft", (work) => grades.saveDraft(work, "s3", record(50), expired), "Cannot save draft - session inactive"],
      ["saveFinalGrade", (work) => grades.saveFinalGrade(work, "s3", record(50), expired), "Cannot save final grade - session inactive"],
      ["finalizeGrade", (work) => grades.finalizeGrade(work, "s1", expired), "Cannot save final grade - session inactive"],
      ["unlockGrade", (work) => grades.unlockGrade(work, "s2", expired), "Cannot unlock grade - session inactive"],
    ])("%s stores nothing, keeps every grade and answers false", (_name, run, notice) => {
      const result = run(start);
      expect(result.work).toBe(start);
      expect(result.answer).toBe(false);
      expect(result.notice).toBe(notice);
    });
  });
});
