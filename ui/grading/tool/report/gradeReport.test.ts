import { describe, expect, it } from "vitest";

import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import type { Rubric } from "../../../foundation/model/rubric";
import { gradeReportHtml, gradingDataFileName, reportFileName, type ReportInput } from "./gradeReport";

const rubric = {
  assignmentInfo: { title: "Ball <Drop>", description: "", totalPoints: 100 },
  rubricLevels: [{ level: "good", name: "Good", color: "#10b981", multiplier: 1 }],
  criteria: [
    { id: "c1", name: "Timing", maxPoints: 59, levels: { good: { description: "Even arcs" } } },
    { id: "c2", name: "Polish", maxPoints: 41, levels: { good: { description: "Clean" } } },
  ],
} as unknown as Rubric;

const record = (fields: Partial<GradingData> = {}): GradingData =>
  ({
    student: { name: "Ana <b>&</b>", id: "1", email: "" },
    course: { code: "ANIM101", name: "Motion", instructor: "" },
    assignment: { name: "A1" },
    rubricGrading: { c1: { criterionId: "c1", selectedLevel: "good", customComments: "<p>Nice<script>x()</script></p>" } },
    feedback: { general: "<p>Good job</p>", strengths: "<p>Arcs</p>", improvements: "" },
    attachments: [],
    videoLinks: [],
    metadata: {},
    latePolicy: { policyId: "none" },
    ...fields,
  });

const report = (input: Partial<ReportInput> = {}): string =>
  gradeReportHtml({ record: record(), rubric, score: { finalScore: 59, rawScore: 59, penaltyPercentage: 0, total: 100 }, switches: {}, files: null, ...input });

describe("the individual grade report", () => {
  it("escapes the student's name and sanitises comments", () => {
    const html = report();
    expect(html).toContain("<title>Grade Report - Ana &lt;b&gt;&amp;&lt;/b&gt;</title>");
    expect(html).not.toContain("<b>&</b>");
    expect(html).not.toContain("x()");
    expect(html).toContain("Rubric: Ball &lt;Drop&gt;");
  });

  it.each([
    [59, "✗ NEEDS IMPROVEMENT"],
    [60, "✓ PASSING"],
  ])("reads %d%% as %s with no passing threshold", (score, status) => {
    expect(report({ score: { finalScore: score, rawScore: score, penaltyPercentage: 0, total: 100 } })).toContain(status);
  });

  it("counts out of the criteria's points, as the page does, when the rubric's own total differs", () => {
    const sixty = { ...rubric, criteria: [{ ...rubric.criteria[0], maxPoints: 60 }] } as Rubric;
    const html = report({ rubric: sixty, score: { finalScore: 60, rawScore: 60, penaltyPercentage: 0, total: 60 } });
    expect(html).toContain("60 / 60 (100%)");
    expect(html).toContain("<strong>Total Score:</strong> 60 / 60");
    expect(html).toContain("✓ PASSING");
  });

  it("shows an ungraded criterion as not assessed and leaves out switched-off feedback", () => {
    const html = report({ switches: { strengths: false } });
    const ungraded = html.slice(html.indexOf("<strong>Polish</strong>"));
    expect(ungraded).toMatch(/^[^]*?Not Assessed[^]*?<td class="col-points"><strong>0<\/strong><\/td>\s*<td><em>No assessment provided<\/em><\/td>/);
    expect(html).toContain("General Feedback");
    expect(html).not.toContain("Strengths Feedback");
    expect(html).not.toContain("Feedback Files");
  });

  it("adds the late policy parts when a penalty applies", () => {
    const html = report({ score: { finalScore: 50, rawScore: 59.04, penaltyPercentage: 15, total: 100 } });
    expect(html).toContain("📅 Late Submission Policy Applied");
    expect(html).toContain(" | Late Policy Applied");
    expect(html).toContain("<strong>Raw Score:</strong> 59.0/100");
    expect(html).toContain("<strong>Late Penalty Applied:</strong> <strong>Raw Score:</strong> 59.0</div>");
  });

  it("names its files", () => {
    const now = new Date("2026-03-04T05:06:07Z");
    expect(reportFileName(record(), "pdf")).toBe("grade_report_Ana <b>&</b>_A1.pdf");
    expect(gradingDataFileName(record({ student: { name: " Ana  Maria Li " } }), now)).toBe("grading-Ana-Maria-Li-2026-03-04.json");
    expect(gradingDataFileName(record({ student: {} }), now)).toBe("grading-student-2026-03-04.json");
  });
});

describe("the report's video links", () => {
  it.each<[string, string | null]>([
    ["vimeo.example/42", "https://vimeo.example/42"],
    [" https://video.example/a?b=1 ", "https://video.example/a?b=1"],
    ["javascript:alert(1)", null],
  ])("the stored link %j opens %j, as in the page's list", (url, opens) => {
    const html = report({ record: record({ videoLinks: [{ id: 1, url, title: "Review", addedDate: "" }] }) });
    const box = new DOMParser().parseFromString(html, "text/html").querySelector(".video-box");
    expect(box?.textContent).toContain(url.trim());
    expect(box?.querySelector("a")?.getAttribute("href") ?? null).toBe(opens);
  });
});
