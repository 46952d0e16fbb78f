import { describe, expect, it } from "vitest";

import type { ClassList } from "../../foundation/model/class-list/classListTypes";
import type { SavedGrade } from "../../foundation/model/grading-record/gradingRecordTypes";
import * as edits from "./gradebookEdits";
import { normalizeGradebook } from "./gradebookModel";
import { shownStudents } from "./gradebookRows";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";

const NOW = new Date("2026-05-06T07:08:09.000Z");
const AT = NOW.toISOString();

function book(): Gradebook {
  return normalizeGradebook({
    projects: [{ id: "p1", name: "Lab", maxPoints: 50, weight: 60 }, { id: "p2", name: "Test", maxPoints: 100, weight: 40 }],
    students: [{ id: "s1", name: "Ana" }, { id: "s2", name: "Ben" }],
    grades: { s1: { p1: { rawScore: 40, adjustedScore: 30, percentage: 60, penaltyCounted: true }, p2: { rawScore: 70, percentage: 70 } } },
    metadata: { courseCode: "BIO101", programType: "Degree" },
  });
}

describe("typed marks", () => {
  it.each<[string, string, boolean, edits.MarkInput]>([
    ["a number", "42", false, { kind: "mark", points: 42 }],
    ["a leading number", "12.5 pts", true, { kind: "mark", points: 12.5 }],
    ["zero is a mark", "0", false, { kind: "mark", points: 0 }],
    ["empty on an empty cell cancels", "  ", false, { kind: "none" }],
    ["empty on a marked cell clears it", "", true, { kind: "clear" }],
    ["a text without a number changes nothing", "abc", true, { kind: "none" }],
  ])("%s", (_name, text, hadMark, expected) => {
    expect(edits.readMarkInput(text, hadMark)).toEqual(expected);
  });

  it("replaces the whole cell, clears it, or leaves the book alone", () => {
    const marked = edits.enterMark(book(), "s1", "p1", { kind: "mark", points: 23 }, "Degree", NOW);
    expect(marked.grades.s1?.p1).toEqual({ rawScore: 23, percentage: 46, letterGrade: "F", lastModified: AT });
    expect(marked.metadata.lastModified).toBe(AT);
    expect(edits.enterMark(book(), "s1", "p2", { kind: "clear" }, "Degree", NOW).grades.s1?.p2).toBeNull();
    const same = book();
    expect(edits.enterMark(same, "s2", "p1", { kind: "none" }, "Degree", NOW)).toBe(same);
  });
});

describe("column headers", () => {
  it.each<[string, number]>([
    ["40", 40],
    ["12.5x", 12.5],
    ["none", 0],
    ["-5", 0],
    ["", 0],
  ])("reads %j as %d", (text, expected) => {
    expect(edits.headerNumber(text)).toBe(expected);
  });

  it("works the item's marks out again on a new maximum, from the effective scores", () => {
    const next = edits.setItemMaximum(book(), "p1", "40", "Degree", NOW);
    expect(next.projects[0]?.maxPoints).toBe(40);
    expect(next.grades.s1?.p1).toMatchObject({ percentage: 75, letterGrade: "B+", penaltyCounted: true });
    expect(next.grades.s1?.p2).toEqual({ rawScore: 70, percentage: 70 });
  });

  it("removes an item with its cells, and a student with their row", () => {
    const withoutItem = edits.removeItem(book(), "p1", NOW);
    expect(withoutItem.projects.map((item) => item.id)).toEqual(["p2"]);
    expect(Object.keys(withoutItem.grades.s1 ?? {})).toEqual(["p2"]);
    const withoutStudent = edits.removeStudent(book(), "s1", NOW);
    expect(withoutStudent.students.map((student) => student.id)).toEqual(["s2"]);
    expect(Object.keys(withoutStudent.grades)).toEqual(["s2"]);
  });

  it("adds a student with trimmed fields and an empty row", () => {
    const next = edits.addStudent(book(), { name: "  Cy  ", studentNumber: " 77 ", email: " cy@college.example " }, "new-id", NOW);
    expect(next.students.at(-1)).toEqual({ id: "new-id", name: "Cy", studentNumber: "77", email: "cy@college.example" });
    expect(next.grades["new-id"]).toEqual({ p1: null, p2: null });
  });
});

describe("Import from Grading Tool", () => {
  const final = (totalScore: unknown): SavedGrade => ({ type: "final", totalScore } as unknown as SavedGrade);

  it("takes the late-adjusted score and its percentage from a final grade, else a draft", () => {
    const saved = {
      finalGrades: { s1: final({ rawScore: 45, finalScore: 36, finalPercentage: 72, totalMaxPoints: 50 }) },
      drafts: { s2: final({ finalScore: 81.26, totalMaxPoints: 90 }), s1: final({ rawScore: 1 }) },
    };
    const { book: next, count } = edits.importSavedGrades(edits.withProgramType(book(), "Degree"), "p2", saved, "Degree", NOW);
    expect(count).toBe(2);
    expect(next.grades.s1?.p2).toEqual({ rawScore: 45, adjustedScore: 36, percentage: 72, letterGrade: "B", penaltyCounted: true, lastModified: AT });
    expect(next.grades.s2?.p2).toEqual({ rawScore: 81.3, adjustedScore: 81.3, percentage: 81, letterGrade: "A", penaltyCounted: true, lastModified: AT });
    expect(edits.savedGradesOverwrite(book(), "p2", saved)).toBe(1);
  });

  it("skips saved grades without a total score", () => {
    const { count, book: same } = edits.importSavedGrades(book(), "p2", { finalGrades: { s1: { type: "final" } as SavedGrade }, drafts: {} }, "Degree", NOW);
    expect(count).toBe(0);
    expect(same.metadata.lastModified).toBeUndefined();
  });
});

describe("Create from Class List and the bulk editor", () => {
  it("makes four items of weight 25 and one student per class-list student", () => {
    const classList = {
      students: [{ id: "c1", name: "Ana", email: "ana@college.example", program: "", level: "", campus: "", status: "", component: "", studentNumber: "9" }],
      gradingProgress: [],
      courseMetadata: { courseCode: "BIO101", courseName: "Biology", instructor: "Dr. Vale", programType: "Diploma" },
    } as ClassList;
    const made = edits.gradebookFromClassList(classList, NOW);
    expect(made.projects.map((item) => [item.id, item.name, item.weight, item.maxPoints])).toEqual([
      ["project_1", "Project 1", 25, 100],
      ["project_2", "Project 2", 25, 100],
      ["project_3", "Project 3", 25, 100],
      ["project_4", "Project 4", 25, 100],
    ]);
    expect(made.students).toEqual([{ id: "c1", name: "Ana", email: "ana@college.example", studentNumber: "9", program: "" }]);
    expect(made.metadata).toEqual({ courseName: "Biology", courseCode: "BIO101", instructor: "Dr. Vale", term: "2026", created: AT, lastModified: AT, programType: "Diploma", gradingPolicy: "Diploma", sessionOnly: true });
  });

  it("refuses a maximum of 0 and totals the weights apart from bonus items", () => {
    const rows = edits.bulkRowsOf(book().projects);
    expect(edits.validateBulkRows(rows)).toBeNull();
    expect(edits.validateBulkRows([{ ...rows[0]!, maxPoints: 0 }])).toBe("Max points must be more than 0.");
    expect(edits.bulkWeights([{ ...rows[0]!, weight: 60 }, { ...rows[1]!, weight: 39.5 }, { ...rows[1]!, id: "b", weight: 5, bonus: true }])).toEqual({ total: 99.5, bonus: 5 });
  });

  it("saves the rows' order and values and works out only the items whose maximum, capping or scheme changed", () => {
    const start = book();
    const [lab, test] = edits.bulkRowsOf(start.projects);
    const next = edits.applyBulkEdit(start, [{ ...test!, name: " Final test ", scheme: "percentage" }, { ...lab!, weight: "" }], ["Labs"], "Degree", NOW);
    expect(next.projects.map((item) => [item.id, item.name, item.weight, item.scheme])).toEqual([
      ["p2", "Final test", 40, "percentage"],
      ["p1", "Lab", 0, "default"],
    ]);
    expect(next.grades.s1?.p2).toMatchObject({ percentage: 70, letterGrade: "", penaltyCounted: true });
    expect(next.grades.s1?.p1).toBe(start.grades.s1?.p1);
    expect(next.metadata).toMatchObject({ categories: ["Labs"], lastModified: AT });
  });
});

describe("search and sort", () => {
  const students = [
    { id: "b2", name: "Zed", email: "ZED@college.example" },
    { id: "A1", name: "Abby" },
    { id: "c3", name: "Cal", email: "CAB@college.example", studentNumber: "77" },
    { id: "d4", name: "Dee" },
  ];
  const finals = new Map([
    ["b2", { percentage: 80, letter: "A" }],
    ["A1", { percentage: 60, letter: "C" }],
    ["d4", { percentage: 60, letter: "C" }],
  ]);

  it.each<[string, string, "name" | "id" | "finalGrade", "asc" | "desc", string[]]>([
    ["finds ab in a name and in an e-mail", "ab", "name", "asc", ["A1", "c3"]],
    ["finds a student number", "77", "name", "asc", ["c3"]],
    ["does not trim the search", " ab", "name", "asc", []],
    ["sorts names in lower case", "", "name", "asc", ["A1", "c3", "d4", "b2"]],
    ["sorts ids as lower-case text, descending", "", "id", "desc", ["d4", "c3", "b2", "A1"]],
    ["puts students without a final grade first, equal ones in stored order", "", "finalGrade", "asc", ["c3", "A1", "d4", "b2"]],
  ])("%s", (_name, search, key, direction, expected) => {
    expect(shownStudents(students, search, key, direction, finals).map((student) => student.id)).toEqual(expected);
  });
});
