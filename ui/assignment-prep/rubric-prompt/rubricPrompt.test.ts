import { describe, expect, it } from "vitest";

import type { JsonObject } from "../../foundation/json/jsonValue";
import type { AssignmentDetails } from "../../foundation/model/assignmentDetails";
import {
  composeRubricPrompt,
  countDetailsCriteria,
  fieldHtmlToText,
  fieldTextToHtml,
  formFileName,
  importFromDetails,
  isFormComplete,
  previewRows,
  promptLevels,
  readFormFile,
  userCriteriaCount,
  withAddedObjective,
  workingForm,
} from "./rubricPrompt";

function smallForm(): JsonObject {
  return {
    ...workingForm({}),
    assignmentType: "Portfolio  Project",
    programType: "Graphic Design",
    programLevel: "Semester 2",
    subjectArea: "Digital Media",
    assignmentDescription: '<p>Build a <strong>"portfolio"</strong> &amp; site</p>',
    totalPoints: "40",
    weightPercentage: "10",
    numCriteria: "4",
    criteriaType: "ai-suggested",
    learningObjectives: [{ id: 1, number: "1", text: "Design layouts", type: "CLO" }, { id: 2, number: "2", text: " ", type: "CLO" }],
    timeFrameNumber: "2",
    timeFrameUnit: "",
  };
}

describe("the seven levels", () => {
  it.each([
    ["degree", "B", [0, 0.3, 0.55, 0.7, 0.8, 0.9, 1]],
    ["diploma", "A", [0, 0.3, 0.5, 0.55, 0.8, 0.9, 1]],
    ["degree", "A", [0, 0.3, 0.55, 0.6, 0.8, 0.9, 1]],
    ["diploma", "B", [0, 0.3, 0.55, 0.7, 0.8, 0.9, 1]],
  ])("%s option %s", (course, option, multipliers) => {
    expect(promptLevels(course, option).map((l) => l.multiplier)).toEqual(multipliers);
  });

  it("previews points and passing levels against the threshold", () => {
    const rows = previewRows(workingForm({ totalPoints: "100", passingThreshold: "60" }));
    expect(rows.map((r) => r.points)).toEqual([0, 30, 55, 70, 80, 90, 100]);
    expect(rows.filter((r) => r.passing).map((r) => r.name)).toEqual(["Acceptable", "Emerging", "Accomplished", "Exceptional"]);
    expect(promptLevels("diploma", "A")[3]?.description).toBe("Passing threshold reached (55%)");
  });
});

describe("the composed prompt", () => {
  it("matches its golden text", async () => {
    const prompt = composeRubricPrompt(smallForm());
    await expect(prompt).toMatchFileSnapshot("./golden/rubric-prompt.txt");
    expect(prompt).toContain("  Unacceptable: 8 pts");
    expect(prompt).toContain("  Accomplished: 23 pts");
    expect(prompt).toContain("- Time frame: 2 weeks");
    expect(prompt).toContain('**Assignment Description:** Build a **"portfolio"** & site');
  });

  it("counts user criteria by their marked lines, else by their lines", () => {
    expect(userCriteriaCount("**Layout**\n**Colour**\nplain")).toBe(2);
    expect(userCriteriaCount("one\ntwo\n\nthree")).toBe(3);
    expect(userCriteriaCount("1. a\n2) b\n• c")).toBe(3);
    const prompt = composeRubricPrompt({ ...smallForm(), criteriaType: "user-provided", userCriteria: "<p>one</p><p>two</p><p>three</p>" });
    expect(prompt).toContain("- Number of Criteria: 3 main criteria");
    expect(prompt).toContain("**User-Specified Criteria to Include:**\none\ntwo\nthree");
  });
});

describe("text and HTML of the rich fields", () => {
  it.each([
    ["<p>One</p><p>Two<br>three</p>", "One\nTwo\nthree"],
    ["<p><strong>bold</strong> <em>it</em> <u>u</u></p>", "**bold** *it* _u_"],
    ["<h3>Head</h3><ul><li>a</li><li>b</li></ul>", "### Head\n• a\n• b"],
    ['<ul><li><p>a</p></li><li><p style="text-align: center">b</p></li></ul>', "• a\n• b"],
    ["<p>a &lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;</p>", "a <b> & \"c\" 'd'"],
  ])("html %j", (html, typed) => {
    expect(fieldHtmlToText(html)).toBe(typed);
  });

  it.each([
    ["**bold** and *it*", "<strong>bold</strong> and <em>it</em>"],
    ["a <script> & b", "a &lt;script&gt; &amp; b"],
    ["lead\n• a\n• b\nend", "lead<br><ul><li>a</li><li>b</li></ul>end"],
    ["### Head\nbody", "<h3>Head</h3>body"],
    ["lead\n• a\n• b", "lead<br><ul><li>a</li><li>b</li></ul>"],
    ["body\n### Head", "body<br><h3>Head</h3>"],
  ])("typed %j", (typed, html) => {
    expect(fieldTextToHtml(typed)).toBe(html);
  });
});

describe("the form", () => {
  it("is complete with the required fields and an objective", () => {
    expect(isFormComplete(smallForm())).toBe(true);
    expect(isFormComplete({ ...smallForm(), learningObjectives: [] })).toBe(false);
    expect(isFormComplete({ ...smallForm(), learningObjectives: "text objectives" })).toBe(true);
    expect(isFormComplete({ ...smallForm(), criteriaType: "user-provided", userCriteria: " " })).toBe(false);
    expect(isFormComplete({ ...smallForm(), assignmentDescription: "<p></p>" })).toBe(false);
    expect(isFormComplete({ ...smallForm(), criteriaType: "user-provided", userCriteria: "<p></p><p></p>" })).toBe(false);
  });

  it.each([
    ["no objectives", "", [{ id: 50, number: "1", text: "", type: "CLO" }]],
    ["a list", [{ id: 1, number: "1", text: "Plan", type: "ULO" }], [{ id: 1, number: "1", text: "Plan", type: "ULO" }, { id: 51, number: "2", text: "", type: "CLO" }]],
    ["objectives kept as text", "Plan a site\n\n  Test it  ", [
      { id: 50, number: "1", text: "Plan a site", type: "CLO" },
      { id: 51, number: "2", text: "Test it", type: "CLO" },
      { id: 52, number: "3", text: "", type: "CLO" },
    ]],
  ])("adds an objective to %s, keeping what is there", (_what, objectives, expected) => {
    expect(withAddedObjective({ learningObjectives: objectives }, 50)).toEqual(expected);
  });

  it("takes Assignment Details in", () => {
    const form = importFromDetails(workingForm({}), {
      assignmentTitle: " Essay ",
      weightPercentage: "30",
      clos: [{ id: 5, number: "1", text: "x", type: "ULO" }, { id: 5, number: "2", text: "y", type: "CLO" }, { id: 6, number: "3", text: "", type: "CLO" }],
      gradingCriteria: "<p></p>",
    }, 1000);
    expect(form).toMatchObject({ assignmentType: "Essay", totalPoints: "120", programLevel: "Semester 1", subjectArea: "General Studies", criteriaType: "ai-suggested", studentPopulation: "Mixed Ability" });
    expect(form.learningObjectives).toEqual([{ id: 5, number: "1", text: "x", type: "ULO" }, { id: 1000, number: "2", text: "y", type: "CLO" }]);
    expect(countDetailsCriteria("<ul><li>a</li><li>b</li><li>c</li></ul>")).toBe(3);
    expect(countDetailsCriteria("<p></p>")).toBeNull();
  });

  describe("keeps what the form holds where the details say nothing", () => {
    const typed = workingForm({
      assignmentType: "Lab report",
      programLevel: "Year 2",
      subjectArea: "Chemistry",
      assignmentDescription: "<p>Titrate it</p>",
      rationale: "<p>Bench skills</p>",
      weightPercentage: "15",
      totalPoints: "60",
      learningObjectives: [{ id: 1, number: "1", text: "Measure", type: "CLO" }],
      specialConsiderations: "Goggles",
      criteriaType: "user-provided",
      userCriteria: "**Accuracy**",
    });
    const untouched = {
      assignmentType: "Lab report", programLevel: "Year 2", subjectArea: "Chemistry", assignmentDescription: "<p>Titrate it</p>", rationale: "<p>Bench skills</p>",
      weightPercentage: "15", totalPoints: "60", learningObjectives: [{ id: 1, number: "1", text: "Measure", type: "CLO" }], specialConsiderations: "Goggles",
      criteriaType: "user-provided", userCriteria: "**Accuracy**",
    };
    it.each<[string, Partial<AssignmentDetails>, Record<string, unknown>]>([
      ["details of a course code only", { courseCode: "CHEM2", clos: [{ id: 1, number: "1", text: " ", type: "CLO" }], gradingCriteria: "<p></p>", assignmentDescription: "<p></p>" }, untouched],
      ["details with a title and a weight", { assignmentTitle: "Buffers", weightPercentage: "20" }, { ...untouched, assignmentType: "Buffers", weightPercentage: "20", totalPoints: "80" }],
      ["details with their own criteria and outcomes", { assignmentTitle: "Buffers", gradingCriteria: "<p>Safety</p>", clos: [{ id: 3, number: "2", text: "Plan", type: "ULO" }] }, {
        ...untouched, assignmentType: "Buffers", criteriaType: "user-provided", userCriteria: "<p>Safety</p>", learningObjectives: [{ id: 3, number: "2", text: "Plan", type: "ULO" }],
      }],
    ])("%s", (_what, details, expected) => {
      expect(importFromDetails(typed, details, 1000)).toMatchObject(expected);
    });

    it("and fills a field nobody typed into with its placeholder", () => {
      expect(importFromDetails(workingForm({}), { courseCode: "CHEM2" }, 1000)).toMatchObject({
        assignmentType: "Assignment", programLevel: "Semester 1", subjectArea: "General Studies", assignmentDescription: "Assignment description imported from assignment prompt.",
        rationale: "", weightPercentage: "", totalPoints: "100", learningObjectives: [], specialConsiderations: "", criteriaType: "ai-suggested", userCriteria: "",
      });
    });
  });

  it("reads its own files only", () => {
    expect(readFormFile("nope")).toEqual({ ok: false, error: "Error importing file: Please ensure it's a valid JSON file." });
    expect(readFormFile('{"assignmentType":"x"}')).toEqual({ ok: false, error: "Invalid file type. Please select an AI Rubric Prompt data file." });
    expect(readFormFile('{"type":"ai-rubric-prompt-data","extra":1,"version":"1.0","exportDate":"2025-01-02T00:00:00Z"}')).toEqual({ ok: true, fields: { extra: 1 }, exportDate: "2025-01-02T00:00:00Z" });
    expect(formFileName({ assignmentType: "" }, new Date(Date.UTC(2025, 0, 2)))).toBe("ai-rubric-prompt-data-untitled-2025-01-02.json");
  });
});
