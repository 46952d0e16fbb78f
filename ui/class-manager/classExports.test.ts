import { describe, expect, it } from "vitest";

import type { GradeStatus } from "../foundation/assessment/gradeOperations";
import type { ClassList, Student } from "../foundation/model/class-list/classListTypes";
import type { SavedGrade } from "../foundation/model/grading-record/gradingRecordTypes";
import { DEFAULT_LATE_POLICY, normalizeLatePolicy } from "../foundation/policies/latePolicy";
import { criterion, record, rubric } from "../foundation/testing/testRubric";
import { classGradesCsv, classReportHtml, classRows, csvCell, csvFileName, htmlFileName, printedClassReportHtml, studentGradeSummary, type ExportSession } from "./classExports";

const student = (id: string, name: string, extra: Partial<Student> = {}): Student => ({
  component: "",
  id,
  name,
  email: `${id}@example.test`,
  program: "",
  level: "",
  campus: "",
  status: "",
  ...extra,
});

function graded(points: number, late: Record<string, unknown> = {}): SavedGrade {
  return {
    ...record({
      rubricGrading: { c1: { criterionId: "c1", selectedLevel: "exc", customComments: "", customPoints: points } },
      assignment: { dueDate: "2026-03-01", name: "Essay 1" },
      metadata: late,
    }),
    type: "final",
  };
}

function session(overrides: Partial<ExportSession> = {}): ExportSession {
  const classList: ClassList = {
    students: [
      student("S1", 'Avery "Ace" Lin', { program: "BSC" }),
      student("S2", "Moss, Kit"),
      student("S3", "=Rowe"),
    ],
    gradingProgress: [
      { status: "completed_final", gradeType: "final", lastModified: "2026-03-03T12:00:00.000Z" },
      { status: "completed_draft", gradeType: "draft", lastModified: "2026-03-04T12:00:00.000Z" },
      { status: "pending", gradeType: null, lastModified: null },
    ],
    courseMetadata: { courseCode: "HIST2010", courseName: "Maps", programType: "Degree" },
    fileName: "roster.xlsx",
  };
  const records: Record<string, SavedGrade> = {
    S1: graded(80),
    S2: { ...graded(80, { submittedAt: "2026-03-03T10:00:00" }), type: "draft" },
  };
  const statuses: Record<string, GradeStatus> = { S1: "final", S2: "draft" };
  return {
    classList,
    rubric: rubric([criterion("c1", 100)]),
    statusOf: (id) => statuses[id] ?? "none",
    recordOf: (id) => records[id] ?? null,
    lateRulesOf: () => ({ policy: normalizeLatePolicy(DEFAULT_LATE_POLICY), assignmentDetailsDue: "" }),
    programType: "Degree",
    ...overrides,
  };
}

describe("class grades as CSV", () => {
  it("writes the bytes of a small class: quoted cells, CR LF between rows, late penalty applied", () => {
    const csv = classGradesCsv(classRows(session()), (iso) => iso.slice(0, 10));
    expect(csv.split("\r\n")).toEqual([
      '"#","Student ID","Student Name","Email","Program","Status","Grade Type","Numeric Grade","Letter Grade","Percentage","Last Modified"',
      '"1","S1","Avery ""Ace"" Lin","S1@example.test","BSC","completed_final","final","80/100","A","80%","2026-03-03"',
      '"2","S2","Moss, Kit","S2@example.test","N/A","completed_draft","draft","48/100","F","48%","2026-03-04"',
      `"3","S3","'=Rowe","S3@example.test","N/A","pending","N/A","N/A","N/A","N/A","Never"`,
    ]);
    expect(csv.endsWith("\r\n")).toBe(false);
  });

  it.each([
    ["=SUM(A1)", `"'=SUM(A1)"`],
    ["+1 555", `"'+1 555"`],
    ["@cmd", `"'@cmd"`],
    ["-x", `"'-x"`],
    ["-12", `"-12"`],
    ["-", `"'-"`],
    ["  padded  ", `"padded"`],
    ['say "hi"', `"say ""hi"""`],
    [42, `"42"`],
    ["a=b", `"a=b"`],
  ])("cell %j is written as %s", (value, expected) => {
    expect(csvCell(value)).toBe(expected);
  });

  it("a leading tab is trimmed first, and what it hid is still guarded", () => {
    expect(csvCell("\t=1")).toBe(`"'=1"`);
  });

  it("names the files after the course code, or class/Class without one", () => {
    const now = new Date("2026-05-06T23:30:00Z");
    const list = session().classList;
    expect(csvFileName(list, now)).toBe("HIST2010_grades_2026-05-06.csv");
    expect(htmlFileName(list)).toBe("HIST2010_grades.html");
    const bare = { ...list, courseMetadata: {} };
    expect(csvFileName(bare, now)).toBe("class_grades_2026-05-06.csv");
    expect(htmlFileName(bare)).toBe("Class_grades.html");
  });

  it("an approved extension waives the late penalty when the policy only asks for approval", () => {
    const lenient = normalizeLatePolicy({ ...DEFAULT_LATE_POLICY, requiresApprovedExtension24hBefore: false });
    const base = session({ lateRulesOf: () => ({ policy: lenient, assignmentDetailsDue: "" }) });
    const records: Record<string, SavedGrade> = { S2: { ...graded(80, { submittedAt: "2026-03-03T10:00:00", hasApprovedExtension: true }), type: "draft" } };
    const rows = classRows({ ...base, recordOf: (id) => records[id] ?? null });
    expect(rows[1]?.summary).toMatchObject({ score: 80, percentage: 80 });
  });
});

describe("the grade summary", () => {
  it.each<[string, Record<string, unknown>, number]>([
    ["the grader's chosen lateness of one day", { lateOverrideDays: 1 }, 64],
    ["a chosen lateness of 0 days over a late submission", { lateOverrideDays: 0, submittedAt: "2026-03-03T10:00:00" }, 80],
  ])("%s gives the Grading Tool's score", (_name, metadata, expected) => {
    const records: Record<string, SavedGrade> = { S1: graded(80, metadata) };
    expect(studentGradeSummary({ ...session(), recordOf: (id) => records[id] ?? null }, "S1")).toMatchObject({ score: expected, percentage: expected });
  });

  it.each<[string, Record<string, unknown>, number, string]>([
    ["a record without a due date counts from the rubric's", { dueDate: "", dueAt: "" }, 54, "F"],
    ["the record's own due date comes before the rubric's", { dueDate: "2026-03-03", dueAt: "" }, 90, "A+"],
  ])("%s", (_name, due, score, letter) => {
    const late = graded(90, { submittedAt: "2026-03-03T10:00:00" });
    const records: Record<string, SavedGrade> = { S1: { ...late, assignment: { ...late.assignment, ...due } } };
    const dated = rubric([criterion("c1", 100)], { assignmentInfo: { title: "Essay 1", description: "", totalPoints: 100, dueDate: "2026-03-01" } });
    const summary = studentGradeSummary({ ...session({ rubric: dated }), recordOf: (id) => records[id] ?? null }, "S1");
    expect(summary).toEqual({ score, maxPossible: 100, percentage: score, letterGrade: letter });
  });

  it.each<[string, Partial<ExportSession>, string, number]>([
    ["an ungraded student is out of the rubric's total", { rubric: rubric([criterion("c1", 40)], { assignmentInfo: { title: "Quiz", description: "", totalPoints: 40 } }) }, "S3", 40],
    ["without a rubric it is out of 100", { rubric: null }, "S1", 100],
  ])("%s", (_name, overrides, id, expected) => {
    expect(studentGradeSummary(session(overrides), id)).toMatchObject({ score: "N/A", maxPossible: expected });
  });
});

describe("class grades as HTML", () => {
  it.each([
    ["the HTML report", () => classReportHtml(session().classList, null, classRows(session()))],
    ["the printed report", () => printedClassReportHtml(session().classList, null, classRows(session()), new Date("2026-03-05T12:00:00Z"))],
  ])("%s keeps its styles in style elements, none shown as text", (_name, build) => {
    const doc = new DOMParser().parseFromString(build(), "text/html");
    expect(doc.body.textContent).not.toContain("high-grade");
    expect(doc.querySelectorAll("style style")).toHaveLength(0);
    expect([...doc.querySelectorAll("style")].some((style) => style.textContent.includes(".high-grade"))).toBe(true);
  });

  it("escapes every plain value and shows percentages", () => {
    const list = session().classList;
    const html = classReportHtml({ ...list, fileName: "<b>r</b>.xlsx" }, null, classRows(session()));
    expect(html).toContain("Avery &quot;Ace&quot; Lin");
    expect(html).toContain("Imported from: &lt;b&gt;r&lt;/b&gt;.xlsx");
    expect(html).toContain('<tr class="low-grade">');
    expect(html).toContain("<td>Not graded</td>");
    expect(html).not.toContain("<b>r</b>");
  });
});
