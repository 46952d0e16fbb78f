import { describe, expect, it, vi } from "vitest";

import type { Gradebook } from "../model/gradebook/gradebookTypes";
import { rosterStudent as s, threeStudentList } from "../testing/classFixtures";
import { initializeGradingSession } from "./gradingFlow";
import { reloadRoster } from "./rosterReload";
import { initialSessionWork, type AssessmentWork } from "./sessionWork";

const now = new Date("2026-04-01T10:00:00Z");
const pending = () => ({ status: "pending" as const, gradeType: null, lastModified: null });
const CLASS = threeStudentList([{ status: "completed_final", gradeType: "final", lastModified: "t" }, pending(), pending()]);
const BOOK: Gradebook = {
  projects: [{ id: "p1", name: "Essay", maxPoints: 100, weight: 100 }],
  students: CLASS.students.map(({ id, name, email }) => ({ id, name, email })),
  grades: { A: { p1: { rawScore: 90 } } },
  metadata: {},
};

const idle = (): AssessmentWork => ({ ...initialSessionWork(), classList: CLASS, gradeBook: BOOK });
const running = (): AssessmentWork => initializeGradingSession(idle(), CLASS, null, now).work;

describe("reloading the roster", () => {
  it.each([
    ["outside a grading run", idle],
    ["during a grading run", running],
  ])("%s: a new student joins the list, the grade book and the run; a corrected one is taken over; a missing one stays", (_case, before) => {
    vi.spyOn(console, "info").mockImplementation(() => undefined);
    const work = before();
    const { work: after, answer } = reloadRoster(work, { fileName: "class-2.xlsx", students: [s("A", "Ann"), s("B", "Benjamin"), s("D", "Dee")] }, now);
    expect(answer).toMatchObject({ added: [{ id: "D" }], corrected: [{ id: "B" }], missing: [{ id: "C" }], total: 4 });
    expect(after.classList?.students.map((student) => student.name)).toEqual(["Ann", "Benjamin", "Cal", "Dee"]);
    expect(after.classList?.gradingProgress[0]).toBe(CLASS.gradingProgress[0]);
    expect(after.classList?.gradingProgress[3]).toEqual(pending());
    expect(after.classList?.reloadHistory).toEqual([{ fileName: "class-2.xlsx", reloadTime: now.toISOString(), added: 1, updated: 1 }]);
    expect(after.classList?.courseMetadata?.totalStudents).toBe(4);
    expect(after.gradeBook?.students.map((student) => student.id)).toEqual(["A", "B", "C", "D"]);
    expect(after.gradeBook?.students.find((student) => student.id === "C")?.status).toBeUndefined();
    expect(after.gradeBook?.grades.A).toEqual(BOOK.grades.A);
    expect(after.gradeBook?.grades.D).toEqual({ p1: null });
    if (work.gradingSession.active) {
      expect(after.gradingSession.classListData?.students.map((student) => [student.id, student.status])).toEqual([["A", ""], ["B", ""], ["C", ""], ["D", ""]]);
      expect(after.gradingSession.classListData?.students[1]?.name).toBe("Benjamin");
    } else {
      expect(after.gradingSession).toBe(work.gradingSession);
    }
  });

  it.each([
    ["the same roster", () => idle(), CLASS.students],
    ["no class list", () => ({ ...idle(), classList: null }), [s("A", "Ann")]],
  ])("changes nothing for %s", (_case, before, students) => {
    const work = before();
    const { work: after, answer } = reloadRoster(work, { fileName: "same.xlsx", students }, now);
    expect(after).toBe(work);
    expect(answer).toBeNull();
  });
});
