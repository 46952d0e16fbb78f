import { describe, expect, it } from "vitest";

import { setSchoolLogo } from "../foundation/logo/logoStore";
import { hostWithSettings } from "../foundation/testing/hostScript";
import { sampleFileName, sampleReportBody, sampleReportDetails, sampleReportHtml } from "./logoSample";

const EXAMPLES = { courseCode: "DSGN1140", courseName: "Animation Principles", section: "1", rubricTitle: "A1 Bouncing Ball" };

describe("sampleReportDetails", () => {
  it.each([
    ["no session", null, null, EXAMPLES],
    ["a course code only", { courseMetadata: { courseCode: "ARTS2210" } }, null, { ...EXAMPLES, courseCode: "ARTS2210" }],
    [
      "the session's course and rubric",
      { courseMetadata: { courseCode: "BIO101", courseName: "Biology", section: "3" } },
      { assignmentInfo: { title: "Lab 2" } },
      { courseCode: "BIO101", courseName: "Biology", section: "3", rubricTitle: "Lab 2" },
    ],
    ["blank values", { courseMetadata: { courseCode: " ", courseName: "" } }, { assignmentInfo: { title: "" } }, EXAMPLES],
  ])("%s", (_, classList, rubric, expected) => {
    expect(sampleReportDetails(classList, rubric)).toEqual(expected);
  });
});

describe("the sample pages", () => {
  it("start with the doctype, the shared report styles and the sample's own style", () => {
    const html = sampleReportHtml("student", EXAMPLES);
    expect(html.startsWith('<!DOCTYPE html>\n<html><head><meta charset="UTF-8"><style>')).toBe(true);
    expect(html).toContain("<style>body { margin: 40px 48px; } h2 { font-size: 17px; color: #1e3a8a; margin: 22px 0 6px; } tr:hover { background: inherit; }</style></head><body>");
    expect(html.endsWith("</body></html>")).toBe(true);
  });

  it.each([
    ["student", ["Individual Grade Report \u2013 ", "<th>Criterion</th><th>Level</th><th>Points</th>", "<td>Timing and spacing</td><td>Exemplary</td><td>10 / 10</td>", "<p><strong>Total:</strong> 25 / 30 (83%)</p>", "Rubric: A1 Bouncing Ball"]],
    ["class", ["Class Grade Report", "<th>#</th><th>Student</th><th>Score</th><th>Grade</th>", "<td>4</td>", "<td>71%</td><td>B</td>"]],
    ["assignment", ["Assignment 1: A1 Bouncing Ball", "Weight: 10% of final grade", "<h2>Overview</h2>", "<li>A 5\u20138 second MP4 render</li>"]],
  ])("the %s sample holds its header and body", (kind, parts) => {
    const body = sampleReportBody(kind, EXAMPLES);
    for (const part of parts) expect(body).toContain(part);
  });

  it("escapes the session's details once, in the header", () => {
    const body = sampleReportBody("class", { ...EXAMPLES, courseName: "R&D <Studio>" });
    expect(body).toContain("R&amp;D &lt;Studio&gt;");
    expect(body).not.toContain("&amp;amp;");
  });

  it("carries the stored logo in every kind, the assignment sheet's at most 70 by 200 px", async () => {
    await hostWithSettings();
    expect(sampleReportBody("student", EXAMPLES)).not.toContain("<img");
    setSchoolLogo({ data: "data:image/png;base64,AAAA", name: "crest.png", size: 3 });
    for (const kind of ["student", "class"]) expect(sampleReportBody(kind, EXAMPLES)).toContain('<img src="data:image/png;base64,AAAA"');
    expect(sampleReportBody("assignment", EXAMPLES)).toMatch(/<img src="data:image\/png;base64,AAAA"[^>]*max-height: 70px; max-width: 200px/);
  });

  it("is saved as sample_<kind>_report.html", () => {
    expect(["student", "class", "assignment"].map((kind) => sampleFileName(kind as "student"))).toEqual([
      "sample_student_report.html",
      "sample_class_report.html",
      "sample_assignment_report.html",
    ]);
  });
});
