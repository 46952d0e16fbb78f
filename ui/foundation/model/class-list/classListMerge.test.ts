import { describe, expect, it, vi } from "vitest";

import type { GradingProgress, GradingSession, Student } from "./classListTypes";
import type { Gradebook as SessionGradebook } from "../gradebook/gradebookTypes";
import { reloadedIntoSession, type ReloadedRoster } from "./classListMerge";

const NOW = new Date("2026-03-02T10:00:00.000Z");
const AT = NOW.toISOString();

function student(id: string, fields: Partial<Student> = {}): Student {
  return { id, name: `Student ${id}`, email: `${id}@college.example`, program: "Biology", level: "1", campus: "North", status: "", component: "LEC", ...fields };
}

const progress = (status: GradingProgress["status"]): GradingProgress => ({ status, gradeType: null, lastModified: null });

function session(students: Student[], index = 0, active = true): GradingSession {
  return {
    active,
    classListData: { students, gradingProgress: students.map(() => progress("completed_draft")), courseMetadata: { courseCode: "BIO101", totalStudents: students.length } },
    currentStudentIndex: index,
    currentStudent: students[index] ?? null,
    startedAt: "2026-03-01T09:00:00.000Z",
  };
}

function book(ids: string[], extra: SessionGradebook["students"] = []): SessionGradebook {
  return {
    projects: [{ id: "p1", name: "Project 1", maxPoints: 100, weight: 100 }],
    students: [...ids.map((id) => ({ id, name: `Student ${id}` })), ...extra],
    grades: { A: { p1: { rawScore: 9 } } },
    metadata: { courseCode: "BIO101", lastModified: null },
  };
}

/** Runs the merge over the given values and answers what the setters made of them. */
function merge(input: Partial<ReloadedRoster> & Pick<ReloadedRoster, "mergedStudents"> & { gradingSession: GradingSession; gradeBook?: SessionGradebook | null }) {
  const nextSession: GradingSession = input.gradingSession;
  const nextBook: SessionGradebook | null = input.gradeBook ?? null;
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  const merged = reloadedIntoSession(
    { gradingSession: nextSession, gradeBook: nextBook },
    { mergedProgress: input.mergedStudents.map(() => progress("pending")), courseMetadata: {}, ...input },
    NOW,
  );
  return { session: merged.gradingSession, book: merged.gradeBook };
}

describe("reloadedIntoSession", () => {
  it("keeps a student who is gone as removed, updates the others and appends the new one with its progress", () => {
    const A = student("A");
    const B = student("B");
    const C = student("C");
    const before = session([A, B, C], 2);
    const reloadedB = student("B", { email: "", program: "Chemistry" });
    const D = student("D");
    const { session: after } = merge({
      gradingSession: before,
      mergedStudents: [reloadedB, C, D],
      mergedProgress: [progress("pending"), progress("pending"), progress("completed_final")],
      courseMetadata: { courseName: "Biology I" },
    });
    const data = after.classListData;
    expect(data?.students.map((entry) => entry.id)).toEqual(["A", "B", "C", "D"]);
    expect(data?.students[0]).toEqual({ ...A, status: "removed", _removedAt: AT });
    // An empty e-mail does not blank the session's; a changed program is taken over.
    expect(data?.students[1]).toEqual({ ...B, program: "Chemistry" });
    expect(data?.students[2]).toBe(C);
    expect(data?.gradingProgress.map((entry) => entry.status)).toEqual(["completed_draft", "completed_draft", "completed_draft", "completed_final"]);
    expect(after.currentStudentIndex).toBe(2);
    expect(after.currentStudent).toBe(C);
    expect(data?.courseMetadata).toEqual({ courseCode: "BIO101", courseName: "Biology I", totalStudents: 4 });
    expect(after.startedAt).toBe(before.startedAt);
  });

  it("gives a student still missing a new removal time, and moves an index past the end to the last student", () => {
    const gone = student("A", { status: "removed", _removedAt: "2026-01-01T00:00:00.000Z" });
    const rest = ["B", "C", "D", "E"].map((id) => student(id));
    const { session: after } = merge({ gradingSession: session([gone, ...rest], 4), mergedStudents: rest.slice(0, 2) });
    expect(after.classListData?.students[0]?._removedAt).toBe(AT);
    expect(after.currentStudentIndex).toBe(4);
    const { session: shrunk } = merge({ gradingSession: { ...session([student("X")]), currentStudentIndex: 4 }, mergedStudents: [] });
    expect(shrunk.currentStudentIndex).toBe(0);
    expect(shrunk.currentStudent?.id).toBe("X");
  });

  it("lets a returning student lose the removed mark, unless the reloaded row carries a status of its own", () => {
    const removed = student("A", { status: "removed", _removedAt: "2026-01-01T00:00:00.000Z" });
    const back = merge({ gradingSession: session([removed]), mergedStudents: [student("A")] }).session;
    expect(back.classListData?.students[0]).toEqual(student("A"));
    const withdrawn = merge({ gradingSession: session([removed]), mergedStudents: [student("A", { status: "Withdrawn" })] }).session;
    expect(withdrawn.classListData?.students[0]).toEqual(student("A", { status: "Withdrawn" }));
  });

  it("leaves a session that is not active, or has no class list, unchanged but still marks the grade book", () => {
    const idle = session([student("A")], 0, false);
    const first = merge({ gradingSession: idle, mergedStudents: [], gradeBook: book(["A"]) });
    expect(first.session).toBe(idle);
    expect(first.book?.students[0]).toEqual({ id: "A", name: "Student A", status: "removed", _removedAt: AT });
    const empty: GradingSession = { ...idle, active: true, classListData: null };
    expect(merge({ gradingSession: empty, mergedStudents: [] }).session).toBe(empty);
  });

  it("marks only the grade book's students who are gone, touching neither the grades nor other students", () => {
    const before = book(["A", "B"], [{ id: "C", name: "Student C", status: "removed", _removedAt: "2026-01-01T00:00:00.000Z" }]);
    const { book: after } = merge({ gradingSession: session([]), mergedStudents: [student("B"), student("C")], gradeBook: before });
    expect(after?.students).toEqual([
      { id: "A", name: "Student A", status: "removed", _removedAt: AT },
      before.students[1],
      { id: "C", name: "Student C" },
    ]);
    expect(after?.students[1]).toBe(before.students[1]);
    expect(after?.grades).toBe(before.grades);
    expect(after?.metadata).toEqual({ courseCode: "BIO101", lastModified: AT });
    expect(merge({ gradingSession: session([]), mergedStudents: [], gradeBook: null }).book).toBeNull();
  });

  it("reports the counts to the console", () => {
    const info = vi.spyOn(console, "info").mockImplementation(() => undefined);
    reloadedIntoSession({ gradingSession: session([student("A")]), gradeBook: null }, { mergedStudents: [student("A"), student("B")], mergedProgress: [], courseMetadata: null }, NOW);
    expect(info).toHaveBeenCalledWith("\u2705 Grading session synced with reload:", { previousCount: 1, newCount: 2, added: 1 });
  });
});
