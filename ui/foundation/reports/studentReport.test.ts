import { describe, expect, it } from "vitest";

import type { ClassList, Student } from "../model/class-list/classListTypes";
import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import type { Rubric } from "../model/rubric";
import { DEFAULT_LATE_POLICY, normalizeLatePolicy } from "../policies/latePolicy";
import { criterion, record, rubric } from "../testing/testRubric";
import { reportScore, studentReportFileName } from "./studentReport";
import { levelChipColours, studentReportHtml } from "./studentReportHtml";

const POLICY = normalizeLatePolicy(DEFAULT_LATE_POLICY);
const STUDENT: Student = { component: "", id: "S2", name: "Moss, Kit", email: "kit@example.test", program: "", level: "", campus: "", status: "" };
const CLASS: ClassList = { students: [STUDENT], gradingProgress: [], courseMetadata: { courseCode: "HIST2010", courseName: "Maps", section: "Section 2" } };

function graded(grading: GradingData["rubricGrading"], extra: Partial<GradingData> = {}): GradingData {
  return record({ rubricGrading: grading, assignment: { dueDate: "2026-03-01", name: "Essay 1" }, ...extra });
}

function report(the: Rubric, data: GradingData, options: { student?: Student; logoStored?: boolean } = {}): string {
  return studentReportHtml({
    student: options.student ?? STUDENT,
    classList: CLASS,
    rubric: the,
    record: data,
    score: reportScore(the, data, { policy: POLICY, assignmentDetailsDue: "" }),
    policy: POLICY,
    files: null,
    now: new Date(2026, 2, 5, 15, 4),
    logoStored: options.logoStored ?? false,
  });
}

const points = (value: number) => ({ c1: { criterionId: "c1", selectedLevel: "exc", customComments: "", customPoints: value } });
const R = rubric([criterion("c1", 100)]);

describe("a student's grade report from the roster", () => {
  it.each<[string, Rubric, GradingData, string[], string[]]>([
    [
      "a draft two days late: the class's course, the policy by name, raw and final with one decimal",
      R,
      graded(points(80), { metadata: { submittedAt: "2026-03-03T10:00:00" } }),
      [
        "<title>Grade Report - Moss, Kit</title>",
        "📄 Individual Grade Report: Moss, Kit",
        "HIST2010",
        "48.0 / 100 (48.0%)",
        `Rubric: Essay 1 | Late Policy: ${POLICY.name}`,
        `<strong>Policy Status:</strong> ${POLICY.name}`,
        "Raw Score: 80.0/100 → Final Score: 48.0/100",
        "<strong>Total Score:</strong> 48 / 100",
        "✗ NEEDS IMPROVEMENT",
        "<strong>Late Penalty Applied:</strong> Raw Score: 80.0",
        "Report generated on 2026-03-05 at 3:04",
        "Student: Moss, Kit | Assignment: Essay 1",
      ],
      ["Generated with institutional branding"],
    ],
    [
      "a percentage equal to the passing threshold passes",
      R,
      graded(points(60)),
      ["60.0 / 100 (60.0%)", "✓ PASSING", "Rubric: Essay 1</div>"],
      ["Late Submission Policy Applied", "Late Policy:", "NEEDS IMPROVEMENT"],
    ],
    [
      "a record without rubric grading scores nothing",
      R,
      { ...graded({}), rubricGrading: undefined as unknown as GradingData["rubricGrading"] },
      ["0.0 / 100 (0.0%)", "Not Assessed", "No assessment provided"],
      [],
    ],
    [
      "adjusted points count without a level; no level and no points is 0 and not assessed",
      rubric([criterion("c1", 50), criterion("c2", 50)], { assignmentInfo: { title: "", description: "", totalPoints: 100 } }),
      graded({ c1: { criterionId: "c1", selectedLevel: null, customComments: "", customPoints: 30 } }),
      ["<strong>30</strong>", "<strong>0</strong>", "Not Assessed", "Unnamed Assignment", "30.0 / 100 (30.0%)"],
      [],
    ],
    [
      "a record without a due date is late against the rubric's due date",
      rubric([criterion("c1", 100)], { assignmentInfo: { title: "Essay 1", description: "", totalPoints: 100, passingThreshold: 60, dueDate: "2026-03-01" } }),
      record({ rubricGrading: points(90), assignment: { name: "Essay 1" }, metadata: { submittedAt: "2026-03-03T10:00:00" } }),
      ["54.0 / 100 (54.0%)", "Raw Score: 90.0/100 → Final Score: 54.0/100", "✗ NEEDS IMPROVEMENT"],
      [],
    ],
    [
      "non-empty overall feedback gets its own section",
      R,
      graded(points(90), { feedback: { general: "", strengths: "<p>Clear maps</p>" } }),
      ["Strengths Feedback", "Clear maps"],
      ["General Feedback"],
    ],
  ])("%s", (_name, the, data, present, absent) => {
    const html = report(the, data);
    for (const part of present) expect(html).toContain(part);
    for (const part of absent) expect(html).not.toContain(part);
  });

  it("escapes the student's name and mentions a stored logo", () => {
    const html = report(R, graded(points(70)), { student: { ...STUDENT, name: "<b>Kit</b> & Co" }, logoStored: true });
    expect(html).toContain("Grade Report - &lt;b&gt;Kit&lt;/b&gt; &amp; Co");
    expect(html).not.toContain("<b>Kit</b>");
    expect(html).toContain("Generated with institutional branding");
  });

  it.each([
    ["Moss, Kit", "Essay 1", "grade_report_Moss__Kit_Essay_1.html"],
    ["Ana", "", "grade_report_Ana_assignment.html"],
  ])("%s and %j give %s", (name, title, expected) => {
    expect(studentReportFileName(name, title)).toBe(expected);
  });

  it.each([
    ["#f59e0b", "#111827"],
    ["#10b981", "#ffffff"],
    ["#1e3a8a", "#ffffff"],
    ["fff", "#111827"],
    ["teal", "#111827"],
  ])("a chip on %s has %s text", (colour, expected) => {
    expect(levelChipColours(colour)).toEqual({ background: colour, text: expected });
  });
});
