import { describe, expect, it } from "vitest";

import { defaultAssignmentDetails, plainDetails, type AssignmentDetails } from "../../foundation/model/assignmentDetails";
import {
  buildAiPrompt,
  buildLmsHtml,
  buildStudentHtml,
  fieldHtml,
  htmlToPromptText,
  lmsHtmlFileName,
  promptFileName,
  studentHtmlFileName,
} from "./detailsExports";
import { canGenerate, detailsFileName, readPastedDetails, PASTE_FORMAT_ERROR, PASTE_PARSE_ERROR } from "./detailsFiles";
import { holdsAssignmentDetails } from "../../foundation/model/assignmentDetailsHeld";

function smallRecord(): AssignmentDetails {
  return {
    ...defaultAssignmentDetails(),
    assignmentTitle: "Essay  One <draft> & notes",
    assignmentNumber: "2",
    weightPercentage: "25",
    courseCode: "ENGL1010",
    subjectArea: "Writing",
    assignmentDescription: "<p>Build <strong>two</strong> pages</p><ul><li>Home</li><li>About</li></ul>",
    clos: [
      { id: 1, number: "1", text: "Write a clear thesis", type: "CLO" },
      { id: 2, number: "2", text: "   ", type: "CLO" },
      { id: 3, number: "1.1", text: "Cite sources & quote", type: "ULO" },
    ],
    directions: "<p>Step one</p><script>alert(1)</script><p onclick=\"x()\">Step two</p>",
    gradingDetails: "Plain <b>grading</b> text",
    dueWeek: "5",
    dueDateCustom: "2025-10-03",
    submissionFolderNumber: "4",
    specialInstructions: "<table><tr><td colspan=\"2\">Room</td></tr></table>",
    hyperlinks: [
      { id: 1, label: "Style guide", url: "https://example.org/style", category: "d2l" },
      { id: 2, label: "No address", url: "", category: "reference" },
      { id: 3, label: "Other <thing>", url: "https://example.org/other?a=1&b=2", category: "other" },
      { id: 4, label: "Sneaky", url: "javascript:alert(1)", category: "tool" },
    ],
  };
}

const FIXED = new Date(2025, 9, 1, 12, 0, 0);

describe("the three exports of a small record", () => {
  it("match their golden texts", async () => {
    const record = smallRecord();
    await expect(buildAiPrompt(record)).toMatchFileSnapshot("./golden/ai-prompt.txt");
    await expect(buildLmsHtml(record)).toMatchFileSnapshot("./golden/d2l.html");
    await expect(buildStudentHtml(record, { now: FIXED }).replace(FIXED.toLocaleDateString(), "<today>")).toMatchFileSnapshot("./golden/student.html");
  });

  it("read the due date and folder the same way in all three", () => {
    const record = smallRecord();
    expect(buildAiPrompt(record)).toContain("- Due Date: Week 5 (2025-10-03)");
    expect(buildLmsHtml(record)).toContain("<p><strong>Due:</strong> (Week 5 - 2025-10-03)</p>");
    expect(buildStudentHtml(record)).toContain("<strong>📅 Due:</strong> Week 5 - 2025-10-03</div>");
    for (const made of [buildAiPrompt(record), buildLmsHtml(record), buildStudentHtml(record)]) expect(made).toContain("Assignment 4");

    const bare = { ...record, dueWeek: "", dueDateCustom: "", submissionFolderNumber: "" };
    expect(buildAiPrompt(bare)).toContain("- Due Date: See your Instructional Plan for exact due dates.");
    expect(buildLmsHtml(bare)).toContain("(See your Instructional Plan for exact due dates)");
    expect(buildStudentHtml(bare)).toContain("</strong> See your Instructional Plan for exact due dates</div>");
    expect(buildLmsHtml(bare)).toContain("<strong>Assignment 2</strong>");
    expect(lmsHtmlFileName(record)).toMatch(/^Assignment_4_/);
  });

  it("keep typed text as text and live links only for web and mail addresses", () => {
    const record = smallRecord();
    for (const html of [buildLmsHtml(record), buildStudentHtml(record)]) {
      expect(html).toContain("Essay  One &lt;draft&gt; &amp; notes");
      expect(html).not.toContain("<script");
      expect(html).not.toContain("onclick");
      expect(html).not.toContain("javascript:");
      expect(html).toContain("Sneaky");
      expect(html).toContain('href="https://example.org/other?a=1&amp;b=2"');
      expect(html).toContain("Other &lt;thing&gt;</a></li>");
      expect(html).toContain("(D2L Link)");
      expect(html).not.toContain("No address");
      expect(html).toContain('<td colspan="2">Room</td>');
    }
    const week = { ...record, dueWeek: "<b>5</b>" };
    expect(buildLmsHtml(week)).toContain("(Week &lt;b&gt;5&lt;/b&gt; - 2025-10-03)");
    expect(buildLmsHtml({ ...week, dueDateCustom: "" })).toContain("(Week &lt;b&gt;5&lt;/b&gt;)");
    expect(buildStudentHtml(week)).toContain("Week &lt;b&gt;5&lt;/b&gt; - 2025-10-03");
    expect(buildAiPrompt({ ...record, courseCode: undefined } as unknown as AssignmentDetails)).toContain("- Course Code: \n");
  });

  it("name the files from the title", () => {
    const record = { ...smallRecord(), assignmentTitle: "Essay  One" };
    expect(studentHtmlFileName(record)).toBe("ENGL1010_Assignment_2_essay_one_Student.html");
    expect(promptFileName(record)).toBe("assignment-2-ai-prompt-essay-one.txt");
    expect(detailsFileName({ ...record, assignmentTitle: "", courseCode: "", assignmentNumber: "7" })).toBe("Course_Assignment_7_Assignment.json");
    expect(detailsFileName({ ...record, assignmentTitle: "Lab  report 2" })).toMatch(/_Lab_report_2\.json$/);
  });
});

describe("htmlToPromptText", () => {
  it.each([
    ["", ""],
    ["<p>Build <strong>two</strong> pages</p><ul><li>Home</li><li>About</li></ul>", "Build **two** pages\n• Home\n• About"],
    ["<p>Build <strong>two</strong> pages</p><ul><li><p>Home</p></li><li><p>About</p></li></ul>", "Build **two** pages\n• Home\n• About"],
    ['<ol><li><p style="text-align: center">One</p></li><li><p>Two</p><ul><li><p>Inner</p></li></ul></li></ol>', "• One\nTwo\n• Inner"],
    ["<P>One</P><p><br></p><p>Two<br/>three</p>", "One\n\n\nTwo\nthree"],
    ["<h2>Head</h2><em>it</em> <u>under</u>", "## Head\n*it* _under_"],
    ["a&nbsp;b &lt;c&gt; &amp;amp;", "a b <c> &amp;"],
    ["<strong>across\nlines</strong>", "across\nlines"],
  ])("%j", (html, expected) => {
    expect(htmlToPromptText(html)).toBe(expected);
  });
});

describe("fieldHtml", () => {
  it.each([
    ["", "<p>fallback</p>"],
    ["   ", "<p>fallback</p>"],
    ["<p></p><p></p>", "<p>fallback</p>"],
    ["<p><br></p>", "<p>fallback</p>"],
    ["Plain text", "<p>Plain text</p>"],
    ["A & B", "<p>A &amp; B</p>"],
    ["<div>One</div><div>Two<br/>x</div>", "<p>One</p><p>Two<br>x</p>"],
    ['<p><a href="ftp://x">f</a> <img src="x" onerror="y()"></p>', "<p><a>f</a> </p>"],
  ])("%j", (field, expected) => {
    expect(fieldHtml(field, "<p>fallback</p>")).toBe(expected);
  });
});

describe("what the record needs for its exports and its saving", () => {
  const filled = { ...defaultAssignmentDetails(), assignmentTitle: "T", weightPercentage: "10", subjectArea: "S", clos: [{ id: 1, number: "1", text: "x", type: "CLO" as const }] };
  it.each([
    ["a written description", "<p>Build it</p>", true],
    ["a description of blanks", "   ", false],
    ["a description the editor emptied", "<p></p>", false],
    ["a description of empty lines", "<p></p><p><br></p>", false],
    ["a description that is a picture", '<p><img src="data:image/png;base64,AA=="></p>', true],
  ])("%s", (_what, description, ready) => {
    expect(canGenerate({ ...filled, assignmentDescription: description })).toBe(ready);
    expect(holdsAssignmentDetails({ ...defaultAssignmentDetails(), assignmentDescription: description })).toBe(ready);
  });
});

describe("readPastedDetails", () => {
  it.each([
    ["[1,2]", PASTE_FORMAT_ERROR],
    ["null", PASTE_PARSE_ERROR],
    ["{oops", PASTE_PARSE_ERROR],
    ['{"assignmentTitle": ""}', PASTE_FORMAT_ERROR],
  ])("refuses %s", (pasted, error) => {
    expect(readPastedDetails(pasted)).toEqual({ ok: false, error });
  });

  it("loads everything but the file's own keys, in the record's shape", () => {
    const result = readPastedDetails('{"assignmentTitle":"T","savedDate":"2025","weightPercentage":25,"clos":[{"text":"x"}],"extra":1}');
    expect(result.ok && plainDetails(result.details)).toEqual({ assignmentTitle: "T", weightPercentage: "25", clos: [{ id: 1, number: "", text: "x", type: "CLO" }], extra: 1 });
  });
});
