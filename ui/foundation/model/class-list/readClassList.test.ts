import { describe, expect, it } from "vitest";

import type { ClassList, GradingProgress, GradingSession, Student } from "./classListTypes";
import { readClassList, readGradingSession, readStudent } from "./readClassList";
import { UNKNOWN_MEMBERS } from "../../json/unknownMembers";
import { asWritten, without } from "../../testing/asWritten";

const student = (id: string, fields: Partial<Student> & Record<string, unknown> = {}): Student => ({
  component: "LEC",
  id,
  name: `Student ${id}`,
  email: `${id}@college.example`,
  program: "Biology",
  level: "1",
  campus: "North",
  status: "Active",
  ...fields,
});

const EMPTY_STUDENT = { component: "", id: "", name: "", email: "", program: "", level: "", campus: "", status: "" };
const PENDING: GradingProgress = { status: "pending", lastModified: null, gradeType: null };

// A class list as written, with members the program does not know (a student's `seat`, the course's `room`).
const WELL_FORMED = {
  students: [student("1001"), student("1002", { seat: 4 })],
  gradingProgress: [
    { status: "completed_final", lastModified: "2031-02-01T10:00:00.000Z", gradeType: "final" },
    { status: "pending", lastModified: null, gradeType: null },
  ],
  courseMetadata: { courseCode: "BIO101", courseName: "Cells", instructor: "R. Lark", term: "Fall 2031", totalStudents: 2, programType: "degree", room: "B2" },
  fileName: "bio.xlsx",
  fileSize: 9120,
  importTime: "2031-01-05T09:00:00.000Z",
  validation: { validationScore: 100, issues: [] },
  reloadHistory: [{ fileName: "bio2.xlsx", added: 1 }],
};

describe("readClassList", () => {
  it("gives back the very class list, and each of its parts, when nothing needs a change", () => {
    const list = { ...structuredClone(WELL_FORMED), students: [student("1001"), student("1002")], courseMetadata: without(WELL_FORMED.courseMetadata, "room") };
    expect(readClassList(list)).toBe(list);
    const grown = readClassList({ ...list, students: [...list.students, { id: 7 }] });
    expect(grown?.students[0]).toBe(list.students[0]);
    expect(grown?.gradingProgress).toBe(list.gradingProgress);
    expect(grown?.courseMetadata).toBe(list.courseMetadata);
  });

  it("moves the members it does not know apart once; read again, the class list is itself", () => {
    const list = structuredClone(WELL_FORMED);
    const once = readClassList(list);
    expect(once?.students[1]?.[UNKNOWN_MEMBERS]).toEqual({ seat: 4 });
    expect(once?.courseMetadata).not.toHaveProperty("room");
    expect(once?.students[0]).toBe(list.students[0]);
    expect(readClassList(once)).toBe(once);
    expect(asWritten(once)).toEqual(WELL_FORMED);
  });

  it.each<[string, unknown, Record<string, unknown>]>([
    [
      "numbers for names and ids become texts, and missing fields empty texts",
      { students: [{ id: 1001, name: 42, level: 2 }, { id: 7.5, email: null, program: { name: "Bio" }, component: Number.NaN }] },
      {
        students: [
          { ...EMPTY_STUDENT, id: "1001", name: "42", level: "2" },
          { ...EMPTY_STUDENT, id: "7.5" },
        ],
        gradingProgress: [],
      },
    ],
    [
      "students that are not objects are dropped with the progress at their place",
      {
        students: [null, student("A"), "Ben Okafor", [], student("C"), 4],
        gradingProgress: [PENDING, { status: "completed_draft", lastModified: "t1", gradeType: "draft" }, PENDING, PENDING, { status: "completed_final", lastModified: "t2", gradeType: "final" }, PENDING],
      },
      {
        students: [student("A"), student("C")],
        gradingProgress: [
          { status: "completed_draft", lastModified: "t1", gradeType: "draft" },
          { status: "completed_final", lastModified: "t2", gradeType: "final" },
        ],
      },
    ],
    [
      "a progress entry that is not an object reads as pending, so the ones after it keep their students",
      { students: [student("A"), student("B"), student("C")], gradingProgress: ["done", null, { status: "completed_final", lastModified: 5, gradeType: "finished", note: "kept" }] },
      { gradingProgress: [PENDING, PENDING, { status: "completed_final", lastModified: null, gradeType: null, note: "kept" }] },
    ],
    [
      "a shorter progress list stays shorter",
      { students: [student("A"), student("B")], gradingProgress: [{ status: 3 }] },
      { gradingProgress: [PENDING] },
    ],
    [
      "progress entries past the last student are kept, read",
      { students: [student("A")], gradingProgress: [PENDING, "x"] },
      { gradingProgress: [PENDING, PENDING] },
    ],
    [
      "lists that are not lists read as empty ones",
      { students: { id: "A" }, gradingProgress: "pending" },
      { students: [], gradingProgress: [] },
    ],
    [
      "course details of the wrong kind are left out, numbers for texts become texts",
      { students: [], gradingProgress: [], courseMetadata: { courseCode: 101, section: null, totalStudents: "30", term: ["Fall"] } },
      { courseMetadata: { courseCode: "101", totalStudents: 30 } },
    ],
    [
      "file details and a validation of the wrong kind are left out or read",
      { students: [], gradingProgress: [], courseMetadata: "BIO101", fileName: 12, fileSize: "big", importTime: null, validation: { validationScore: "80", issues: ["Row 2: Missing ID", 3, null] } },
      { fileName: "12", validation: { validationScore: 80, issues: ["Row 2: Missing ID", "3"] } },
    ],
    [
      "the reader's notes on the file are texts; notes that are not a list are left out",
      {
        students: [],
        gradingProgress: [],
        validation: { validationScore: 0, issues: [], notes: ["The column \u201cEmail\u201d has 2 cells that hold formulas without a stored value, read as missing.", 7, {}] },
      },
      { validation: { validationScore: 0, issues: [], notes: ["The column \u201cEmail\u201d has 2 cells that hold formulas without a stored value, read as missing.", "7"] } },
    ],
    [
      "a validation whose notes are no list keeps its score and issues",
      { students: [], gradingProgress: [], validation: { validationScore: 90, issues: [], notes: "none" } },
      { validation: { validationScore: 90, issues: [] } },
    ],
  ])("%s", (_case, value, expected) => {
    const read = readClassList(value);
    expect(asWritten(read)).toMatchObject(expected);
    for (const key of Object.keys(expected)) expect(asWritten(read?.[key as keyof ClassList])).toEqual(expected[key]);
  });

  it("leaves out what is of the wrong kind instead of keeping it", () => {
    const read = readClassList({ students: [], gradingProgress: [], courseMetadata: "BIO101", fileSize: "big", importTime: null, validation: "ok" });
    expect(read).toEqual({ students: [], gradingProgress: [] });
  });

  it("keeps repeated student ids as the workbook gave them: they are the college's numbers, and the page reports them", () => {
    const read = readClassList({ students: [student("1001"), student("1001", { name: "Second" })], gradingProgress: [] });
    expect(read?.students.map((entry) => [entry.id, entry.name])).toEqual([
      ["1001", "Student 1001"],
      ["1001", "Second"],
    ]);
  });

  it("keeps members it does not know, on the list, its students, progress and course", () => {
    const read = readClassList({ ...WELL_FORMED, students: [{ id: 5, seat: 2 }], gradingProgress: [{ status: "pending", by: "me" }] });
    expect(asWritten(read)).toMatchObject({ reloadHistory: WELL_FORMED.reloadHistory, courseMetadata: { room: "B2" } });
    expect(asWritten(read?.students[0])).toEqual({ ...EMPTY_STUDENT, id: "5", seat: 2 });
    expect(asWritten(read?.gradingProgress[0])).toEqual({ ...PENDING, by: "me" });
  });

  it.each([null, undefined, "Ana, Ben", 4, [student("A")]])("reads %j as no class list", (value) => {
    expect(readClassList(value)).toBeNull();
  });

  it("reads again to the same object", () => {
    const once = readClassList({ students: [{ id: 1 }, "x", { id: 2 }], gradingProgress: [null, 4, { status: 1 }], courseMetadata: { courseCode: 5 } });
    expect(readClassList(once)).toBe(once);
  });
});

describe("readStudent", () => {
  it.each<[unknown, Student | null]>([
    [{ id: 12, name: "Ana" }, { ...EMPTY_STUDENT, id: "12", name: "Ana" }],
    ["12", null],
    [null, null],
    [[{ id: "12" }], null],
  ])("reads %j", (value, expected) => {
    expect(readStudent(value)).toEqual(expected);
  });
});

describe("readGradingSession", () => {
  const running: GradingSession = {
    active: true,
    classListData: { students: [student("A"), student("B")], gradingProgress: [PENDING, PENDING], courseMetadata: { courseCode: "BIO101" } },
    currentStudentIndex: 1,
    currentStudent: student("B"),
    startedAt: "2031-03-01T09:00:00.000Z",
  };

  it("gives back the very session when nothing needs a change", () => {
    const session = structuredClone(running);
    expect(readGradingSession(session)).toBe(session);
  });

  it.each<[string, unknown, Partial<GradingSession>]>([
    [
      "its copy of the class list and its student are read as the class list is",
      { ...running, classListData: { students: [{ id: 3 }, null], gradingProgress: [] }, currentStudent: { id: 3 } },
      { classListData: { students: [{ ...EMPTY_STUDENT, id: "3" }], gradingProgress: [] }, currentStudent: { ...EMPTY_STUDENT, id: "3" } },
    ],
    [
      "fields of the wrong kind take their neutral values",
      { active: "yes", classListData: "list", currentStudentIndex: -1, currentStudent: "B", startedAt: 5 },
      { active: false, classListData: null, currentStudentIndex: 0, currentStudent: null, startedAt: null },
    ],
    ["a fractional index starts at the first student", { ...running, currentStudentIndex: 1.5 }, { currentStudentIndex: 0 }],
  ])("%s", (_case, value, expected) => {
    expect(readGradingSession(value)).toMatchObject(expected);
  });

  it.each([null, "active", [running]])("reads %j as no session", (value) => {
    expect(readGradingSession(value)).toBeNull();
  });
});
