import { describe, expect, it } from "vitest";

import type { Outcome } from "../../foundation/assessment/outcome";
import { initialSessionWork, type AssessmentWork } from "../../foundation/assessment/sessionWork";
import type { ClassList } from "../../foundation/model/class-list/classListTypes";
import type { SavedGrade } from "../../foundation/model/grading-record/gradingRecordTypes";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import * as acts from "./gradebookActs";
import { bulkRowsOf } from "./gradebookEdits";
import { labAndEssayBook } from "./gradebookFixture";
import { normalizeGradebook } from "./gradebookModel";

const NOW = new Date("2032-02-03T04:05:06.000Z");
const AT = NOW.toISOString();
const EARLIER = "2032-01-01T00:00:00.000Z";

/** The grade book as the session holds it once read in: a cell for every item. */
function book(): Gradebook {
  const given = labAndEssayBook();
  return normalizeGradebook({ ...given, metadata: { ...given.metadata, lastModified: EARLIER } });
}

function classList(programType: string): ClassList {
  return { students: [], gradingProgress: [], courseMetadata: { courseCode: "BIO101", programType } };
}

const work = (gradeBook: Gradebook | null = book(), overrides: Partial<AssessmentWork> = {}): AssessmentWork => ({ ...initialSessionWork(), gradeBook, ...overrides });
const saved = (rawScore: number): SavedGrade => ({ totalScore: { rawScore, finalScore: rawScore, finalPercentage: rawScore * 2, totalMaxPoints: 50 } }) as unknown as SavedGrade;
const written = (after: AssessmentWork): Gradebook => after.gradeBook as Gradebook;
/** Everything of the work but its grade book. */
const rest = (of: AssessmentWork): AssessmentWork => ({ ...of, gradeBook: null });

const COLUMN_FILE = JSON.stringify({ projectTitle: "Essay", maxPoints: 100, studentGrades: [{ studentNumber: "1001", grade: { rawScore: 90 } }] });

describe("the acts on the shown grade book", () => {
  it.each<[string, (before: AssessmentWork) => AssessmentWork, Partial<Gradebook>]>([
    ["a typed mark fills the cell", (before) => acts.typeMark(before, { studentId: "s1", itemId: "lab", typed: "23", unreadable: false }, NOW), {
      grades: { s1: { lab: { rawScore: 23, percentage: 58, letterGrade: "F", lastModified: AT }, essay: { rawScore: 80, percentage: 80, letterGrade: "A" } }, s2: { lab: null, essay: null } },
    }],
    ["an empty field clears a mark that is there", (before) => acts.typeMark(before, { studentId: "s1", itemId: "essay", typed: " ", unreadable: false }, NOW), {
      grades: { s1: { lab: null, essay: null }, s2: { lab: null, essay: null } },
    }],
    ["a renamed item", (before) => acts.editHeader(before, { itemId: "essay", field: "name", typed: "Final essay" }, NOW), {
      projects: [{ id: "lab", name: "Lab", maxPoints: 40, weight: 50 }, { id: "essay", name: "Final essay", maxPoints: 100, weight: 50 }],
    }],
    ["a weight takes the typed number", (before) => acts.editHeader(before, { itemId: "lab", field: "weight", typed: "30.5 %" }, NOW), {
      projects: [{ id: "lab", name: "Lab", maxPoints: 40, weight: 30.5 }, { id: "essay", name: "Essay", maxPoints: 100, weight: 50 }],
    }],
    ["a maximum works the item's marks out again", (before) => acts.editHeader(before, { itemId: "essay", field: "maxPoints", typed: "160" }, NOW), {
      projects: [{ id: "lab", name: "Lab", maxPoints: 40, weight: 50 }, { id: "essay", name: "Essay", maxPoints: 160, weight: 50 }],
      grades: { s1: { lab: null, essay: { rawScore: 80, percentage: 50, letterGrade: "F", penaltyCounted: true } }, s2: { lab: null, essay: null } },
    }],
    ["a removed item takes its marks along", (before) => acts.removeItem(before, "essay", NOW), {
      projects: [{ id: "lab", name: "Lab", maxPoints: 40, weight: 50 }],
      grades: { s1: { lab: null }, s2: { lab: null } },
    }],
    ["an added student gets an empty row", (before) => acts.addStudent(before, { id: "s3", name: " Cy Park ", studentNumber: "77", email: "" }, NOW).work, {
      students: [...book().students, { id: "s3", name: "Cy Park", studentNumber: "77", email: "" }],
      grades: { ...book().grades, s3: { lab: null, essay: null } },
    }],
    ["a removed student takes their row along", (before) => acts.removeStudent(before, "s1", NOW), {
      students: [book().students[1] as Gradebook["students"][number]],
      grades: { s2: { lab: null, essay: null } },
    }],
    ["a bulk edit sets every item", (before) => acts.bulkEdit(before, { rows: bulkRowsOf(book().projects).map((row) => ({ ...row, weight: row.id === "lab" ? 60 : 40 })), categories: ["Labs"] }, NOW), {
      projects: [
        { id: "lab", name: "Lab", shortName: "", maxPoints: 40, weight: 60, bonus: false, canExceed: true, scheme: "default", category: "" },
        { id: "essay", name: "Essay", shortName: "", maxPoints: 100, weight: 40, bonus: false, canExceed: true, scheme: "default", category: "" },
      ],
      metadata: { categories: ["Labs"] },
    }],
    ["a column file fills the item's matched cells", (before) => {
      const chosen = acts.planColumn(before, "essay", COLUMN_FILE, NOW);
      if (!chosen.ok) throw new Error(chosen.reason);
      return acts.importColumn(before, { itemId: "essay", plan: chosen.value.plan, newTitle: "Essay 1" }, NOW).work;
    }, {
      projects: [{ id: "lab", name: "Lab", maxPoints: 40, weight: 50 }, { id: "essay", name: "Essay 1", maxPoints: 100, weight: 50 }],
      grades: { s1: { lab: null, essay: { rawScore: 90, percentage: 90, letterGrade: "A+", lastModified: AT } }, s2: { lab: null, essay: null } },
    }],
  ])("%s, stamped, the rest of the work kept", (_act, act, changed) => {
    const before = work();
    const after = act(before);
    expect(written(after)).toEqual({ ...book(), ...changed, metadata: { ...book().metadata, ...changed.metadata, lastModified: AT } });
    expect(rest(after)).toEqual(rest(before));
    expect(before.gradeBook).toEqual(book());
  });

  it.each<[string, (before: AssessmentWork) => AssessmentWork]>([
    ["an empty field on an empty cell", (before) => acts.typeMark(before, { studentId: "s2", itemId: "lab", typed: "", unreadable: false }, NOW)],
    ["a text without a number", (before) => acts.typeMark(before, { studentId: "s1", itemId: "essay", typed: "abc", unreadable: false }, NOW)],
    ["a field the browser could not read", (before) => acts.typeMark(before, { studentId: "s1", itemId: "essay", typed: "", unreadable: true }, NOW)],
    ["a mark for an item that is gone", (before) => acts.typeMark(before, { studentId: "s1", itemId: "quiz", typed: "5", unreadable: false }, NOW)],
    ["the Grading Tool's grades for no student of the book", (before) => acts.importSavedGrades(before, "essay", NOW).work],
    ["a student without a name", (before) => acts.addStudent(before, { id: "s3", name: "  ", studentNumber: "77", email: "" }, NOW).work],
  ])("%s is no change of the work", (_case, act) => {
    const before = work(book(), { finalGrades: { s9: saved(40) } });
    // Shown first, as the page does: the act is made on the book as shown.
    acts.shownGradebook(before);
    expect(act(before)).toBe(before);
  });

  it.each<[string, string, unknown]>([
    ["the points it shows typed again keep it, its late penalty too", "36", { rawScore: 45, adjustedScore: 36, penaltyCounted: true }],
    ["other points replace it", "40", { rawScore: 40, percentage: 40 }],
  ])("a late-penalised cell: %s", (_case, typed, cell) => {
    const late = book();
    late.grades.s2 = { lab: null, essay: { rawScore: 45, adjustedScore: 36, percentage: 36, letterGrade: "F", penaltyCounted: true } };
    const before = work(normalizeGradebook(late));
    acts.shownGradebook(before);
    const after = acts.typeMark(before, { studentId: "s2", itemId: "essay", typed, unreadable: false }, NOW);
    expect(written(after).grades.s2?.essay).toMatchObject(cell as object);
    if (typed === "36") expect(after).toBe(before);
  });

  it("writes no marks into an item removed while the user was asked about its import, and says so", () => {
    const chosen = acts.planColumn(work(), "essay", COLUMN_FILE, NOW);
    if (!chosen.ok) throw new Error(chosen.reason);
    const removed = acts.removeItem(work(), "essay", NOW);
    const result = acts.importColumn(removed, { itemId: "essay", plan: chosen.value.plan, newTitle: null }, NOW);
    expect(result).toEqual({ work: removed, answer: undefined, message: "Error importing project grades: Target project not found in gradebook." });
  });

  it.each<[string, (before: AssessmentWork) => { message?: string }, string | undefined]>([
    ["an added item", (before) => acts.addItem(before, NOW), '\u2705\n\n"Project 3" has been added successfully!\n\nMax Points: 100\nWeight: 0%\n\nYou can now enter grades for this project.'],
    ["an added student", (before) => acts.addStudent(before, { id: "s3", name: "Cy", studentNumber: "", email: "" }, NOW), undefined],
    ["a student without a name", (before) => acts.addStudent(before, { id: "s3", name: "", studentNumber: "", email: "" }, NOW), "Student name is required."],
    ["saved grades taken", (before) => acts.importSavedGrades({ ...before, drafts: { s2: saved(20) } }, "essay", NOW), "Successfully imported grades for 1 students."],
    ["saved grades of no student of the book", (before) => acts.importSavedGrades({ ...before, drafts: { s9: saved(20) } }, "essay", NOW), "No matching student grades found in the Grading Tool's saved data."],
    ["an item's marks file", (before) => {
      const chosen = acts.planColumn(before, "essay", COLUMN_FILE, NOW);
      if (!chosen.ok) throw new Error(chosen.reason);
      return acts.importColumn(before, { itemId: "essay", plan: chosen.value.plan, newTitle: null }, NOW);
    }, 'Imported grades for 1 student(s) into "Essay".'],
    ["a grade book file, timer off", (before) => acts.importGradebookFile(before, { book: book(), studentCount: 2, itemCount: 2 }), "Gradebook imported successfully!\n2 students, 2 projects"],
    ["a grade book file, timer on", (before) => acts.importGradebookFile({ ...before, sessionExpirationEnabled: true }, { book: book(), studentCount: 2, itemCount: 2 }), "Gradebook imported successfully!\n2 students, 2 projects\n\n\u26a0\ufe0f Data will be cleared after 1 hour or when application restarts."],
    ["a grade book from the class list", (before) => acts.createFromClassList({ ...before, classList: { ...classList("Degree"), students: [] } }, NOW), "Gradebook initialized with 0 students and 4 default projects."],
    ["no class list to make a grade book of", (before) => acts.createFromClassList(before, NOW), undefined],
  ])("tells the user of %s", (_case, act, message) => {
    expect(act(work()).message).toBe(message);
  });

  it("adds an item after the others and answers it", () => {
    const { work: after, answer } = acts.addItem(work(), NOW);
    expect(answer).toEqual({ id: `project_${NOW.getTime()}`, name: "Project 3", maxPoints: 100, weight: 0, created: AT });
    expect(written(after).projects).toEqual([...book().projects, answer]);
    expect(written(after).grades.s1).toEqual({ ...book().grades.s1, [answer.id]: null });
    expect(written(after).metadata.lastModified).toBe(AT);
  });

  it.each<[string, Partial<AssessmentWork>, number, unknown]>([
    ["a final grade first", { finalGrades: { s2: saved(45) }, drafts: { s2: saved(10) } }, 1, { rawScore: 45, percentage: 90, penaltyCounted: true, lastModified: AT }],
    ["else a draft", { drafts: { s2: saved(20) } }, 1, { rawScore: 20, percentage: 40 }],
  ])("takes the Grading Tool's saved grades into the column: %s", (_case, grades, count, cell) => {
    const before = work(book(), grades);
    const { work: after, answer } = acts.importSavedGrades(before, "essay", NOW);
    expect(answer).toBe(count);
    expect(written(after).grades.s2?.essay).toMatchObject(cell as object);
    expect(written(after).grades.s1?.essay).toEqual(book().grades.s1?.essay);
  });

  it.each<[string, string, string]>([
    ["a file that is not JSON", "{", "JSON"],
    ["a file without studentGrades", JSON.stringify({ projectTitle: "Essay" }), "Invalid project export file. Missing projectTitle or studentGrades."],
  ])("plans no column import from %s", (_case, content, reason) => {
    const chosen = acts.planColumn(work(), "essay", content, NOW);
    expect(chosen.ok).toBe(false);
    if (!chosen.ok) expect(chosen.reason).toContain(reason);
  });

  it("plans no column import into an item that is gone, and counts the marks a plan replaces", () => {
    expect(acts.planColumn(work(), "quiz", COLUMN_FILE, NOW)).toEqual({ ok: false, reason: "Target project not found in gradebook." });
    const chosen = acts.planColumn(work(), "essay", COLUMN_FILE, NOW);
    expect(chosen.ok && chosen.value.plan.overwrites).toBe(1);
    expect(chosen.ok && chosen.value.item.id).toBe("essay");
  });
});

describe("the class list's program type", () => {
  it.each<[string, (before: AssessmentWork) => AssessmentWork]>([
    ["a typed mark", (before) => acts.typeMark(before, { studentId: "s2", itemId: "lab", typed: "30", unreadable: false }, NOW)],
    ["a removed student", (before) => acts.removeStudent(before, "s1", NOW)],
    ["a grade book read from a file", (before) => acts.replaceGradebook(before, { ...book(), metadata: { courseCode: "CHEM2" } })],
    ["a grade book made from the class list", (before) => (acts.createFromClassList(before, NOW) as Outcome<Gradebook>).work],
  ])("is written into the grade book with %s, in the same write", (_act, act) => {
    const before = work(book(), { classList: classList("diploma") });
    // Showing it writes nothing: the session keeps its book until an act.
    expect(acts.shownGradebook(before).metadata).toMatchObject({ programType: "Diploma", gradingPolicy: "Diploma" });
    expect(before.gradeBook).toEqual(book());
    expect(written(act(before)).metadata).toMatchObject({ programType: "Diploma", gradingPolicy: "Diploma" });
  });

  it.each<[string, AssessmentWork, string]>([
    ["the class list's, as the grade book names it", work(book(), { classList: classList("diploma") }), "Diploma"],
    ["the grade book's without one in the class list", work({ ...book(), metadata: { programType: "Certificate" } }, { classList: classList(" ") }), "Certificate"],
    ["the grade book's policy when it names no type", work({ ...book(), metadata: { gradingPolicy: "diploma" } }), "Diploma"],
    ["Degree when neither names one", work({ ...book(), metadata: {} }), "Degree"],
  ])("letters are worked out under %s", (_case, of, programType) => {
    expect(acts.programTypeOf(of)).toBe(programType);
  });

  it.each([
    ["the grade book's Degree scale without a class list", null, "F"],
    ["the Diploma scale the class list names", classList("Diploma"), "D"],
  ])("a typed mark of 57%% is lettered under %s", (_case, list, letter) => {
    const after = acts.typeMark(work(book(), { classList: list }), { studentId: "s2", itemId: "essay", typed: "57", unreadable: false }, NOW);
    expect(written(after).grades.s2?.essay).toMatchObject({ percentage: 57, letterGrade: letter });
  });
});

describe("the imports that replace the grade book", () => {
  it("reads a file's grade book with its late penalties counted and a cell for every item", () => {
    const file: Gradebook = {
      projects: [{ id: "q", name: "Quiz", maxPoints: 10, weight: 100 }, { id: "r", name: "Report", maxPoints: 20, weight: 0 }],
      students: [{ id: "z", name: "Zoe" }],
      grades: { z: { q: { rawScore: 10, adjustedScore: 8, percentage: 100 } } },
      metadata: { sessionOnly: true },
    };
    const before = work(book(), { finalGrades: { s1: saved(40) } });
    const after = acts.replaceGradebook(before, file);
    expect(written(after)).toEqual({ ...file, grades: { z: { q: { rawScore: 10, adjustedScore: 8, percentage: 80, letterGrade: "A", penaltyCounted: true }, r: null } } });
    expect(rest(after)).toEqual(rest(before));
  });

  it("makes a grade book of the class list's students with four items, and none without a class list", () => {
    const list = { ...classList("Diploma"), students: [{ id: "c1", name: "Ana", email: "a@college.example", program: "", level: "", campus: "", status: "", component: "" }] } as ClassList;
    const { work: after, answer } = acts.createFromClassList(work(null, { classList: list }), NOW);
    expect(answer).toBe(after.gradeBook);
    expect(answer?.students).toEqual([{ id: "c1", name: "Ana", email: "a@college.example", studentNumber: "", program: "" }]);
    expect(answer?.projects.map((item) => [item.id, item.weight])).toEqual([["project_1", 25], ["project_2", 25], ["project_3", 25], ["project_4", 25]]);
    expect(answer?.metadata).toMatchObject({ courseCode: "BIO101", created: AT, lastModified: AT, programType: "Diploma" });
    const none = work(book());
    expect(acts.createFromClassList(none, NOW)).toEqual({ work: none, answer: null });
  });
});

describe("the shown grade book", () => {
  it.each([
    ["its own program type", null],
    ["the class list's program type", classList("Diploma")],
  ])("is made once for a session's book under %s, and a book an act wrote is shown as it is", (_case, list) => {
    const before = work(book(), { classList: list });
    const shown = acts.shownGradebook(before);
    expect(acts.shownGradebook({ ...before })).toBe(shown);
    const after = acts.typeMark(before, { studentId: "s1", itemId: "lab", typed: "12", unreadable: false }, NOW);
    expect(acts.shownGradebook(after)).toBe(after.gradeBook);
    // One typed mark is one new row: the other rows are the very rows shown before.
    expect(written(after).grades.s2).toBe(shown.grades.s2);
    expect(written(after).grades.s1).not.toBe(shown.grades.s1);
  });

  it("is shown again under another program type when the class list names one", () => {
    const before = work();
    const degree = acts.shownGradebook(before);
    const diploma = acts.shownGradebook({ ...before, classList: classList("Diploma") });
    expect(diploma).not.toBe(degree);
    expect(diploma.metadata.programType).toBe("Diploma");
    // The session's book still names Degree: without the class list's type it is shown as it is.
    expect(acts.shownGradebook(before)).toEqual(degree);
    expect(acts.shownGradebook(before).metadata.programType).toBe("Degree");
  });

  it("without a grade book is an empty one under the class list's program type", () => {
    expect(acts.shownGradebook(work(null, { classList: classList("Diploma") }))).toMatchObject({ projects: [], students: [], metadata: { programType: "Diploma" } });
  });
});
