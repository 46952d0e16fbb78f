import { describe, expect, it, vi } from "vitest";

import type { ClassList, GradingProgress } from "../model/class-list/classListTypes";
import type { GradingData, SavedGrade } from "../model/grading-record/gradingRecordTypes";
import { rosterStudent, threeStudentList } from "../testing/classFixtures";
import { createAssessmentOperations, type AssessmentOperations } from "./assessmentOperations";
import { createAssessmentStore, type AssessmentStore } from "./assessmentStore";
import { withClassList } from "./classListLoading";
import { applySnapshot } from "./sessionImport";
import { withInvariants } from "./sessionInvariants";
import { newGradingData } from "./sessionRecords";
import { SessionManager } from "./sessionTimer";
import { initialSessionWork, snapshotOfWork, type AssessmentWork } from "./sessionWork";

const NOW = new Date("2031-05-06T07:08:09.000Z");
const PENDING: GradingProgress = { status: "pending", gradeType: null, lastModified: null };
const DRAFTED: GradingProgress = { status: "completed_draft", gradeType: "draft", lastModified: NOW.toISOString() };
const FINAL: GradingProgress = { status: "completed_final", gradeType: "final", lastModified: NOW.toISOString() };
const saved = (type: "draft" | "final"): SavedGrade => ({ ...newGradingData(), type, savedAt: "2031-05-01T00:00:00.000Z" });
const withClass = (classList: ClassList | null, extra: Partial<AssessmentWork> = {}): AssessmentWork => ({ ...initialSessionWork(), classList, ...extra });
const LAGGING = withClass(threeStudentList([PENDING, PENDING, PENDING]), { drafts: { A: saved("draft") }, finalGrades: { B: saved("final") } });

describe("the class's progress, kept with every write", () => {
  it.each<[string, AssessmentWork, (work: AssessmentWork) => AssessmentWork, GradingProgress[]]>([
    ["a draft stored", withClass(threeStudentList([PENDING, PENDING, PENDING])), (work) => ({ ...work, drafts: { C: saved("draft") } }), [PENDING, PENDING, DRAFTED]],
    ["a final grade stored", withClass(threeStudentList([PENDING, DRAFTED, PENDING]), { drafts: { B: saved("draft") } }), (work) => ({ ...work, drafts: {}, finalGrades: { B: saved("final") } }), [PENDING, FINAL, PENDING]],
    ["a class list loaded for students who keep their grades", withClass(null, { drafts: { A: saved("draft") }, finalGrades: { B: saved("final") } }), (work) => withClassList(work, threeStudentList([PENDING, PENDING, PENDING]), { code: "", name: "", instructor: "", term: "" }), [DRAFTED, FINAL, PENDING]],
    ["a session opened whose progress lags its grades", withClass(null), (work) => applySnapshot(work, snapshotOfWork(LAGGING), true), [DRAFTED, FINAL, PENDING]],
    ["a class list shorter in progress than in students", withClass(null), (work) => ({ ...work, classList: threeStudentList([PENDING]) }), [PENDING, PENDING, PENDING]],
  ])("follows %s", (_case, before, write, progress) => {
    expect(withInvariants(before, write(before), NOW).classList?.gradingProgress).toEqual(progress);
  });

  it.each<[string, AssessmentWork, (work: AssessmentWork) => AssessmentWork]>([
    ["the page shown, on a session whose progress lags", LAGGING, (work) => ({ ...work, activeTab: "gradebook" })],
    ["the record typed, on a session whose progress lags", LAGGING, (work) => ({ ...work, gradingData: newGradingData({ feedback: { general: "Good" } }) })],
    ["nothing", LAGGING, (work) => work],
    ["drafts of a session without a class list", withClass(null), (work) => ({ ...work, drafts: { A: saved("draft") } })],
    ["a draft for a student whose progress already says so", withClass(threeStudentList([DRAFTED, PENDING, PENDING]), { drafts: { A: saved("draft") } }), (work) => ({ ...work, drafts: { A: saved("draft") } })],
  ])("leaves the progress as the write made it for a write that changes %s", (_case, before, write) => {
    const after = write(before);
    expect(withInvariants(before, after, NOW)).toBe(after);
  });

  it("is kept by the store in every write and set, in that write", () => {
    const store = createAssessmentStore({ now: () => NOW });
    const writes: AssessmentWork[] = [];
    store.subscribe((next, previous) => {
      if (next.work !== previous.work) writes.push(next.work);
    });
    store.updateWork((work) => ({ ...work, classList: threeStudentList([PENDING, PENDING, PENDING]) }));
    store.updateWork((work) => ({ ...work, drafts: { A: saved("draft") } }));
    store.set({ ...store.get(), work: { ...store.get().work, finalGrades: { B: saved("final") } } });
    expect(writes.map((work) => work.classList?.gradingProgress)).toEqual([
      [PENDING, PENDING, PENDING],
      [DRAFTED, PENDING, PENDING],
      [DRAFTED, FINAL, PENDING],
    ]);
  });
});

describe("a move to another student that keeps the marks shown as their draft", () => {
  const students = [rosterStudent("A", "Ann"), rosterStudent("B", "Ben"), rosterStudent("C", "Cal")];
  const classList: ClassList = { students, gradingProgress: [PENDING, PENDING, PENDING] };
  const marked = (id: string): GradingData => newGradingData({ student: { id, name: id, email: "" }, rubricGrading: { c1: { criterionId: "c1", selectedLevel: "good" } } });

  /** A batch over the class at `at`, the record shown holding marks for that student and nothing saved for anyone. */
  function grading(at: number): { store: AssessmentStore; session: AssessmentOperations } {
    const store = createAssessmentStore({ now: () => NOW });
    const session = createAssessmentOperations(store, new SessionManager({ onWarning: vi.fn(), onExpiry: vi.fn() }));
    store.updateWork((work) => ({
      ...work,
      classList,
      currentStudent: students[at] ?? null,
      gradingSession: { active: true, classListData: classList, currentStudentIndex: at, currentStudent: students[at] ?? null, startedAt: NOW.toISOString() },
      gradingData: marked(students[at]?.id ?? ""),
    }));
    return { store, session };
  }

  it.each<[string, number, (session: AssessmentOperations) => unknown, string]>([
    ["the roster's Edit", 0, (session) => session.openStudentForGrading(students[2]!, { assignmentFromRubric: true }), "A"],
    ["a Grade Book cell", 1, (session) => session.openStudentForGrading(students[0]!, { assignmentFromRubric: false }), "B"],
    ["the batch's next student", 0, (session) => session.nextStudentInSession(), "A"],
    ["the batch's previous student", 2, (session) => session.previousStudentInSession(), "C"],
    ["a student picked for the batch", 1, (session) => session.goToStudentInSession(students[2]), "B"],
    ["the batch started again", 2, (session) => session.initializeGradingSession(classList, null), "C"],
  ])("%s raises the progress of the student left", (_case, at, move, left) => {
    const { store, session } = grading(at);
    move(session);
    const work = store.get().work;
    expect(work.drafts[left]).toBeDefined();
    const index = students.findIndex((student) => student.id === left);
    expect(work.classList?.gradingProgress[index]).toMatchObject({ status: "completed_draft", gradeType: "draft", lastModified: expect.any(String) as string });
    expect(work.classList?.gradingProgress.filter((entry) => entry.status === "pending")).toHaveLength(2);
  });
});
