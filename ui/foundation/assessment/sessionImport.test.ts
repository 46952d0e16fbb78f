import { describe, expect, it } from "vitest";

import { DEFAULT_SESSION_METADATA } from "../session/sessionCode";
import { applySnapshot } from "./sessionImport";
import { initialSessionWork, snapshotOfWork, type AssessmentWork } from "./sessionWork";

const LOADED_CLASS = { students: [{ id: "s1", name: "Ada Quill" }], gradingProgress: [] };

function loaded(): AssessmentWork {
  const work = initialSessionWork();
  return {
    ...work,
    classList: applySnapshot(work, { classList: LOADED_CLASS }, true).classList,
    activeTab: "gradebook",
    gradingResetToken: 5,
    sessionExpirationEnabled: true,
  };
}

describe("applySnapshot", () => {
  it.each<[string, object, (work: AssessmentWork) => unknown, unknown]>([
    ["a snapshot without classList keeps the loaded one", {}, (work) => work.classList?.students.length, 1],
    ["a null class list keeps the loaded one", { classList: null }, (work) => work.classList?.students.length, 1],
    ["an empty page id keeps the page", { activeTab: "" }, (work) => work.activeTab, "gradebook"],
    ["a reset token of 0 keeps the token", { gradingResetToken: 0 }, (work) => work.gradingResetToken, 5],
    ["a timer switch of false keeps it on", { sessionExpirationEnabled: false }, (work) => work.sessionExpirationEnabled, true],
    ["a class list of the wrong shape is not taken", { classList: "Ada" }, (work) => work.classList?.students.length, 1],
    ["a gradebook without grades is not taken", { gradeBook: { projects: [], students: [] } }, (work) => work.gradeBook, null],
    ["a page id is taken", { activeTab: "rubric-creator" }, (work) => work.activeTab, "rubric-creator"],
    ["a class list is taken, students read", { classList: { students: [{ id: 7 }] } }, (work) => work.classList?.students[0]?.id, "7"],
    [
      "a grading record is filled with the start values",
      { gradingData: { student: { name: "Ben Moss" } } },
      (work) => [work.gradingData.student, work.gradingData.assignment.totalPoints],
      [{ name: "Ben Moss", id: "", email: "" }, 100],
    ],
    [
      "a grading record's cleared total stays cleared",
      { gradingData: { assignment: { title: "Lab", totalPoints: "" } } },
      (work) => [work.gradingData.assignment.totalPoints, work.gradingData.assignment.maxPoints],
      ["", 100],
    ],
    [
      "a rubric without assignment details is graded with the default ones",
      { rubric: { criteria: [{ id: "c1", name: "Voice" }] } },
      (work) => work.sharedRubric?.assignmentInfo,
      { title: "", description: "", weight: 25, passingThreshold: 60, totalPoints: 100 },
    ],
    ["a class list without students is taken, with none", { classList: { fileName: "old.xlsx" } }, (work) => [work.classList?.fileName, work.classList?.students], ["old.xlsx", []]],
    ["a rubric without criteria is taken, with none", { rubric: { assignmentInfo: { title: "Old" } } }, (work) => [work.sharedRubric?.assignmentInfo.title, work.sharedRubric?.criteria], ["Old", []]],
    [
      "an older late policy keeps its levels and takes its days from them",
      { customLatePolicies: [{ id: "old", name: "Studio", levels: [{ day: 1, multiplier: 0.75 }, { day: 2, multiplier: 0.5 }] }] },
      (work) => [work.customLatePolicies[0]?.penaltiesByDay, work.customLatePolicies[0]?.maxLateDays, (work.customLatePolicies[0] as unknown as { levels: unknown[] }).levels.length],
      [{ 1: 0.25, 2: 0.5 }, 2, 2],
    ],
    [
      "late policies are normalised",
      { currentLatePolicy: { id: "p1", penaltiesByDay: { 1: 2 } } },
      (work) => [work.currentLatePolicy.id, work.currentLatePolicy.penaltiesByDay],
      ["p1", { 1: 1 }],
    ],
  ])("%s", (_case, snapshot, read, expected) => {
    expect(read(applySnapshot(loaded(), snapshot, false))).toEqual(expected);
  });

  it.each([
    ["importing moves to the next version", false, "005"],
    ["restoring keeps the version", true, "004"],
  ])("%s", (_case, restore, version) => {
    const work = applySnapshot(initialSessionWork(), { assignmentLetter: "B", assignmentNumber: 2, sessionName: "Lab", sessionVersion: "004" }, restore);
    expect(work.sessionMetadata).toEqual({ assignmentLetter: "B", assignmentNumber: 2, sessionName: "Lab", version });
  });

  it("keeps the session details when the snapshot has none, and reads them from the display name", () => {
    expect(applySnapshot(initialSessionWork(), {}, false).sessionMetadata).toEqual(DEFAULT_SESSION_METADATA);
    expect(applySnapshot(initialSessionWork(), { exportDisplayName: "C3 - Quiz - v009" }, true).sessionMetadata).toEqual({
      assignmentLetter: "C",
      assignmentNumber: 3,
      sessionName: "Quiz",
      version: "009",
    });
  });

  it("gives back the very session it was saved from", () => {
    const work: AssessmentWork = { ...loaded(), sessionMetadata: { assignmentLetter: "D", assignmentNumber: 4, sessionName: "Exam", version: "012" } };
    const text = JSON.stringify(snapshotOfWork(work));
    expect(applySnapshot(initialSessionWork(), text, true)).toEqual(work);
  });

  it("throws on a text that is not JSON", () => {
    expect(() => applySnapshot(initialSessionWork(), "{not json", false)).toThrow(SyntaxError);
  });
});
