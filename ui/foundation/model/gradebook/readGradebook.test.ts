import { describe, expect, it } from "vitest";

import { isGradebookShape, readGradebook, readGradebookOrNull } from "./readGradebook";
import { UNKNOWN_MEMBERS } from "../../json/unknownMembers";
import { asWritten, without } from "../../testing/asWritten";

// A grade book as written, with members the program does not know (`color`, `seat`, `note`, `exportedAt`).
const WELL_FORMED = {
  projects: [
    { id: "lab", name: "Lab", maxPoints: 40, weight: 60, canExceed: false, scheme: "degree", category: "Labs", created: "2031-01-05T09:00:00.000Z", color: "teal" },
    { id: "quiz", name: "Quiz", shortName: "Q1", maxPoints: 10, weight: 40, bonus: false },
  ],
  students: [
    { id: "s1", name: "Ana Reyes", email: "ana@example.test", studentNumber: "1001", program: "Biology", seat: 4 },
    { id: "s2", name: "Ben Okafor", status: "removed", _removedAt: "2031-02-01T00:00:00.000Z" },
  ],
  grades: { s1: { lab: { rawScore: 30, percentage: 75, letterGrade: "B" }, quiz: null }, s2: {} },
  metadata: { courseCode: "BIO101", selectedProjectId: "lab", categories: ["Labs"], sessionOnly: true, passingThreshold: 55, note: "kept" },
  exportedAt: "2031-03-01T00:00:00.000Z",
};

describe("readGradebook", () => {
  it("gives back the very grade book, and each of its parts, when nothing needs a change", () => {
    const declared = without(structuredClone(WELL_FORMED), "exportedAt");
    const [lab, quiz] = declared.projects;
    const book = {
      ...declared,
      projects: [without(lab!, "color"), quiz!],
      students: [without(declared.students[0]!, "seat"), declared.students[1]!],
      metadata: without(declared.metadata, "note"),
    };
    const read = readGradebook(book);
    expect(read).toBe(book);
    expect(readGradebook({ ...book }).projects).toBe(book.projects);
    expect(readGradebook({ ...book, students: [...book.students, { id: 7, name: "Cy" }] }).students[0]).toBe(book.students[0]);
  });

  it("moves the members it does not know apart once; read again, the grade book is itself", () => {
    const written = { ...WELL_FORMED, grades: { ...WELL_FORMED.grades, s2: { lab: { rawScore: 3, comment: "late" } } } };
    const book = structuredClone(written);
    const once = readGradebook(book);
    expect(once[UNKNOWN_MEMBERS]).toEqual({ exportedAt: WELL_FORMED.exportedAt });
    expect(once.projects[0]?.[UNKNOWN_MEMBERS]).toEqual({ color: "teal" });
    expect(once.grades.s2?.lab?.[UNKNOWN_MEMBERS]).toEqual({ comment: "late" });
    expect(once.projects[1]).toBe(book.projects[1]);
    expect(once.grades.s1).toBe(book.grades.s1);
    expect(readGradebook(once)).toBe(once);
    expect(asWritten(once)).toEqual(written);
  });

  it.each<[string, unknown, { projects?: unknown; students?: unknown } & Record<string, unknown>]>([
    [
      "numbers for names and ids become texts",
      { projects: [{ id: 3, name: 2031, maxPoints: "50", weight: "25.5" }], students: [{ id: 1001, name: 42, studentNumber: 77 }], grades: { 1001: { 3: { rawScore: 5 } } }, metadata: { courseCode: 101, selectedProjectId: 3 } },
      {
        projects: [{ id: "3", name: "2031", maxPoints: 50, weight: 25.5 }],
        students: [{ id: "1001", name: "42", studentNumber: "77" }],
        grades: { 1001: { 3: { rawScore: 5 } } },
        metadata: { courseCode: "101", selectedProjectId: "3" },
      },
    ],
    [
      "an item without id takes its projectId, then its position",
      { projects: [{ name: "One" }, { projectId: "p-two", name: "Two" }, { projectId: 9, name: "Nine" }, { id: "", name: "Blank" }], students: [], grades: {} },
      {
        projects: [
          { id: "project_1", name: "One" },
          { id: "p-two", projectId: "p-two", name: "Two" },
          { id: "9", projectId: 9, name: "Nine" },
          { id: "project_4", name: "Blank" },
        ],
      },
    ],
    [
      "entries that are not objects are dropped",
      { projects: [null, "Essay", 4, [], { id: "e", name: "Essay", maxPoints: 10, weight: 100 }], students: ["Ana", { id: "s1", name: "Ana" }, null], grades: { s1: { e: 7, f: "x", g: null }, s2: "none", s3: [] } },
      { projects: [{ id: "e", name: "Essay", maxPoints: 10, weight: 100 }], students: [{ id: "s1", name: "Ana" }], grades: { s1: { e: null, f: null, g: null } } },
    ],
    [
      "lists and objects that are not of their kind read as their neutral values",
      { projects: { id: "a" }, students: "Ana, Ben", grades: ["s1"], metadata: ["BIO101"] },
      { projects: [], students: [], grades: {}, metadata: {} },
    ],
    [
      "fields of the wrong kind are left out where absence has a meaning, and a category list keeps its texts",
      {
        projects: [{ id: "a", name: "A", maxPoints: 10, weight: 5, canExceed: "false", bonus: 1, scheme: null, created: 5 }],
        students: [{ id: "s1", name: "Ana", email: null, program: { name: "Bio" } }],
        grades: {},
        metadata: { categories: ["Labs", 2, null], lastModified: 0, created: null, sessionOnly: "yes", passingThreshold: "60" },
      },
      {
        projects: [{ id: "a", name: "A", maxPoints: 10, weight: 5, created: "5" }],
        students: [{ id: "s1", name: "Ana" }],
        metadata: { categories: ["Labs", "2"], created: null, passingThreshold: 60 },
      },
    ],
    [
      "a repeated id gives the later entry one of its own, and its cells stay with the first",
      {
        projects: [{ id: "a", name: "First" }, { id: "a", name: "Second" }, { name: "Third" }, { id: "project_2", name: "Fourth" }],
        students: [{ id: "s1", name: "Ana" }, { id: "s1", name: "Ana again" }, { id: "student_2", name: "Ben" }],
        grades: { s1: { a: { rawScore: 1 } } },
      },
      {
        projects: [
          { id: "a", name: "First" },
          { id: "project_2_2", name: "Second" },
          { id: "project_3", name: "Third" },
          { id: "project_2", name: "Fourth" },
        ],
        students: [
          { id: "s1", name: "Ana" },
          { id: "student_2_2", name: "Ana again" },
          { id: "student_2", name: "Ben" },
        ],
        grades: { s1: { a: { rawScore: 1 } } },
      },
    ],
    [
      "an item's missing or unreadable maximum and weight stay out, and a numeric text is read",
      { projects: [{ id: "a", name: "A" }, { id: "b", name: "B", maxPoints: "lots", weight: null }, { id: "c", name: "C", maxPoints: "40", weight: 0 }], students: [], grades: {} },
      { projects: [{ id: "a", name: "A" }, { id: "b", name: "B" }, { id: "c", name: "C", maxPoints: 40, weight: 0 }] },
    ],
  ])("%s", (_case, value, expected) => {
    expect(asWritten(readGradebook(value))).toMatchObject(expected);
    // Absent, not undefined: what is written again is what the file said.
    for (const [index, item] of ((expected.projects ?? []) as { id: string }[]).entries()) {
      for (const key of ["maxPoints", "weight"]) expect(Object.hasOwn(readGradebook(value).projects[index] ?? {}, key), `${item.id} ${key}`).toBe(Object.hasOwn(item, key));
    }
    if (expected.projects !== undefined) expect(asWritten(readGradebook(value).projects)).toEqual(expected.projects);
    if (expected.students !== undefined) expect(asWritten(readGradebook(value).students)).toEqual(expected.students);
  });

  it("keeps members it does not know, on the book, its items, students and metadata", () => {
    const read = readGradebook({ ...WELL_FORMED, students: [{ id: 5, name: "Cy", seat: 2 }] });
    expect(read[UNKNOWN_MEMBERS]).toEqual({ exportedAt: WELL_FORMED.exportedAt });
    expect(asWritten(read.projects[0])).toMatchObject({ color: "teal" });
    expect(asWritten(read.students[0])).toEqual({ id: "5", name: "Cy", seat: 2 });
    expect(asWritten(read.metadata)).toMatchObject({ note: "kept" });
  });

  it("reads again to the same object", () => {
    const once = readGradebook({ projects: [{ projectId: 4 }], students: [{ id: 1 }, { id: 1 }], grades: { 1: { 4: 3 } } });
    expect(readGradebook(once)).toBe(once);
  });
});

describe("readGradebookOrNull", () => {
  it.each<[string, unknown, boolean]>([
    ["a grade book", WELL_FORMED, true],
    ["a list", [WELL_FORMED], false],
    ["no students list", { projects: [], students: {}, grades: {} }, false],
    ["grades missing", { projects: [], students: [] }, false],
    ["a text", "gradebook", false],
  ])("%s", (_case, value, isBook) => {
    expect(isGradebookShape(value)).toBe(isBook);
    expect(readGradebookOrNull(value) !== null).toBe(isBook);
  });
});
