/// <reference types="node" />
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { describe, expect, it } from "vitest";

import { detectAssignmentDetails, readAssignmentFile, splitAssignmentTitle, type PickedFile } from "./assignmentImport";
import { htmlToAssignment, textToHtml } from "./importHtml";
import { quillmapToDetails } from "./quillmapReader";
import { plainDetails } from "../../model/assignmentDetails";
import { writeZip } from "./zipArchive";
import { NO_DOCUMENT_BODY, NO_DOCUMENT_PART, NOT_A_WORD_DOCUMENT, readDocxDocument, wordDocumentToHtml } from "./wordDocument";

// The host's table of Quillmap cases, run against the page's twin.
interface QuillmapCase {
  name: string;
  input: unknown;
  expect: Record<string, unknown>;
  interface?: { expect?: Record<string, unknown>; convertsTo?: null };
}
const table = JSON.parse(readFileSync(join(import.meta.dirname, "../../../../tests/host/quillmap_cases.json"), "utf8")) as {
  cases: QuillmapCase[];
  noConversion: unknown[];
};

const DETAILS_KEYS = [
  "assignmentDescription", "assignmentNumber", "assignmentTitle", "clos", "courseCode", "directions", "dueDateCustom",
  "dueWeek", "gradingDetails", "hyperlinks", "specialInstructions", "submissionFolderNumber", "weightPercentage",
];

describe("the Quillmap reader on the host's cases", () => {
  it.each(table.cases.map((item) => [item.name, item] as const))("%s", (_name, item) => {
    const details = quillmapToDetails(item.input);
    if (item.interface?.convertsTo === null) {
      expect(details).toBeNull();
      return;
    }
    expect(details).not.toBeNull();
    expect(Object.keys(details ?? {}).sort()).toEqual(DETAILS_KEYS);
    const expected = { ...item.expect, ...(item.interface?.expect ?? {}) };
    for (const [key, value] of Object.entries(expected)) expect([key, (details as Record<string, unknown> | null)?.[key]]).toEqual([key, value]);
  });

  it("converts nothing without an assignment, or with a false-like one", () => {
    for (const value of [...table.noConversion, { kind: "quillmap/assignment", assignment: 0 }, { kind: "quillmap/assignment", assignment: "" }]) {
      expect(quillmapToDetails(value)).toBeNull();
    }
  });

  it("reads a letter code as written and texts of other values as the page writes them", () => {
    const details = quillmapToDetails({
      kind: "quillmap/assignment",
      assignment: { title: "c07_Poster", directions: [1.5, true, null, " Go "], weight: [10, 5], deliverables: { zeta: "Z", alpha: "A" } },
    });
    expect(details?.assignmentNumber).toBe("C07");
    expect(details?.assignmentTitle).toBe("Poster");
    expect(details?.weightPercentage).toBe("10,5");
    expect(details?.directions).toBe(
      "<ol><li><p>1.5</p></li><li><p>true</p></li><li><p>Go</p></li></ol><h2>What to Submit</h2><p><strong>zeta:</strong></p><ul><li><p>Z</p></li></ul><p><strong>alpha:</strong></p><ul><li><p>A</p></li></ul>",
    );
  });
});

describe("splitAssignmentTitle", () => {
  it.each([
    ["Lab 4: Optics", "A4", "Optics"],
    ["Assignment 12 \u2013 Final  essay", "A12", "Final essay"],
    ["abc12 notes", "ABC12", "notes"],
    ["A3 - Pendulum Swing", "A3", "Pendulum Swing"],
    ["B2Lab", "B2", "Lab"],
    ["Week 5 notes", "", "Week 5 notes"],
    ["lab report 2", "", "lab report 2"],
    ["Lab 12", "", "Lab 12"],
    ["CS101", "", "CS101"],
    ["ART 2050 Drawing", "ART2050", "Drawing"],
    ["  Reading   log ", "", "Reading log"],
  ])("%s", (title, code, name) => {
    expect(splitAssignmentTitle(title)).toEqual({ code, name });
  });
});

describe("htmlToAssignment", () => {
  const page = `<!doctype html><html><head><title>Page title</title><style>p{color:red}</style><script>window.ran = true</script></head>\
<body onload="window.ran = true"><div class="x"><h1 id="t">Lab 4:  Optics</h1><p style="color:red" onclick="x()">Bring <B>goggles</B> &amp; <i>notes</i>.</p></div><section><table border="1"><tr><th>Part</th><td>Marks "max"</td></tr></table></section><script>document.write("x")</script><noscript>no</noscript><iframe src="https://example.org"></iframe><p><a href="javascript:alert(1)">bad</a> <a href=" mailto:tutor@example.org ">mail</a> <a href="HTTPS://example.org/a?b=1&c=2">web</a></p><img src="x" onerror="window.ran = true"><!-- a comment --></body></html>`;

  it("takes the first heading as title and keeps only allowed tags without attributes", () => {
    const { title, description } = htmlToAssignment(page, "optics.html");
    expect(title).toBe("Lab 4: Optics");
    expect(description).toBe(
      '<p>Bring <strong>goggles</strong> &amp; <em>notes</em>.</p>\n<table><tbody><tr><th>Part</th><td>Marks &quot;max&quot;</td></tr></tbody></table>\n' +
        '<p><a>bad</a> <a href="mailto:tutor@example.org">mail</a> <a href="HTTPS://example.org/a?b=1&amp;c=2">web</a></p>',
    );
    expect((window as { ran?: boolean }).ran).toBeUndefined();
  });

  it.each([
    ["<html><head><title> Page  title </title></head><body><p>x</p></body></html>", "notes.html", "Page title"],
    ["<body><h2>Second level</h2><h1>First</h1></body>", "a.html", "First"],
    ["<body><h2>Only  h2</h2></body>", "a.html", "Only h2"],
    ["<body><p>none</p></body>", "lab__report_2.htm", "lab report 2"],
  ])("title of %s", (html, fileName, title) => {
    expect(htmlToAssignment(html, fileName).title).toBe(title);
  });
});

describe("textToHtml", () => {
  it.each([
    ["# Title", "<h1>Title</h1>"],
    ["#### Four\n\n##### five", "<h4>Four</h4><p>##### five</p>"],
    ["- one\n* two\n\u2022 three", "<ul><li><p>one</p></li><li><p>two</p></li><li><p>three</p></li></ul>"],
    ["1. one\n2) two", "<ol><li><p>one</p></li><li><p>two</p></li></ol>"],
    ["5 pages minimum, double spaced.", "<p>5 pages minimum, double spaced.</p>"],
    ["2031 brief\n2032 brief", "<p>2031 brief<br>2032 brief</p>"],
    ["... and more", "<p>... and more</p>"],
    ["10) ten\n11. eleven", "<ol><li><p>ten</p></li><li><p>eleven</p></li></ol>"],
    ["- one\nplain", "<p>- one<br>plain</p>"],
    ["a <b> & \"c\"\r\nnext\r\n\r\n\r\nsecond", "<p>a &lt;b&gt; &amp; &quot;c&quot;<br>next</p><p>second</p>"],
    ["\n\n   \n", ""],
  ])("%j", (text, html) => {
    expect(textToHtml(text)).toBe(html);
  });
});

const W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"';
const docXml = (body: string): string => `<?xml version="1.0" encoding="UTF-8"?><w:document ${W}><w:body>${body}</w:body></w:document>`;
const para = (text: string, style = "", extra = ""): string =>
  `<w:p>${style || extra ? `<w:pPr>${style ? `<w:pStyle w:val="${style}"/>` : ""}${extra}</w:pPr>` : ""}<w:r><w:t>${text}</w:t></w:r></w:p>`;

/** A minimal .docx made with the spreadsheet library's zip writer. */
function makeDocx(documentXml: string | null, path = "word/document.xml"): Uint8Array {
  const files: Record<string, Uint8Array> = { "[Content_Types].xml": new TextEncoder().encode("<Types/>") };
  if (documentXml !== null) files[path] = new TextEncoder().encode(documentXml);
  return writeZip(files);
}

describe("Word documents", () => {
  it("turns headings, lists, tables and run styles into HTML", () => {
    const xml = docXml(
      para("Lab 4: Optics", "Title") +
        para("Aim", "Heading2") +
        para("Deep", "Heading7") +
        para("first", "ListBullet") +
        para("second", "", '<w:numPr><w:ilvl w:val="0"/></w:numPr>') +
        para("counted", "ListNumber") +
        `<w:p><w:r><w:rPr><w:b/><w:i/></w:rPr><w:t>both</w:t></w:r><w:r><w:rPr><w:b w:val="true"/></w:rPr><w:t xml:space="preserve"> and</w:t></w:r>` +
        `<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve"> more</w:t></w:r><w:r><w:rPr><w:b w:val="0"/><w:i w:val="false"/></w:rPr><w:tab/><w:t>plain &amp; &lt;x&gt;</w:t><w:br/></w:r>` +
        `<w:hyperlink><w:r><w:t>linked</w:t></w:r></w:hyperlink><w:ins><w:r><w:t>!</w:t></w:r></w:ins></w:p>` +
        `<w:p><w:r><w:t></w:t></w:r></w:p>` +
        `<w:tbl><w:tr><w:tc>${para("cell one")}${para("")}${para("cell two")}</w:tc><w:tc>${para("b")}</w:tc></w:tr></w:tbl>` +
        `<w:sdt><w:sdtContent>${para("in a control")}</w:sdtContent></w:sdt>` +
        `<w:sectPr/>`,
    );
    expect(wordDocumentToHtml(xml)).toBe(
      "<h1>Lab 4: Optics</h1><h2>Aim</h2><h4>Deep</h4><ul><li><p>first</p></li><li><p>second</p></li></ul><ol><li><p>counted</p></li></ol>" +
        "<p><strong><em>both</em> and more</strong> plain &amp; &lt;x&gt;<br>linked!</p>" +
        "<table><tbody><tr><td>cell one<br>cell two</td><td>b</td></tr></tbody></table><p>in a control</p>",
    );
  });

  it("refuses a body-less part", () => {
    expect(() => wordDocumentToHtml(`<w:document ${W}/>`)).toThrow(NO_DOCUMENT_BODY);
  });

  it.each([
    ["bytes that are no zip archive", new TextEncoder().encode("{ not a zip }"), NOT_A_WORD_DOCUMENT],
    ["an archive without its document part", makeDocx(null), NO_DOCUMENT_PART],
    ["an empty document part", makeDocx(""), NO_DOCUMENT_PART],
  ])("refuses %s", (_what, bytes, message) => {
    expect(() => readDocxDocument(bytes)).toThrow(message);
  });

  it("finds the document part in a folder and reads it as UTF-8", () => {
    expect(readDocxDocument(makeDocx(docXml(para("Caf\u00e9")), "Archive/WORD/Document.xml"))).toContain("Caf\u00e9");
  });
});

function picked(name: string, content: string | Uint8Array): PickedFile {
  const bytes = typeof content === "string" ? new TextEncoder().encode(content) : content;
  return {
    name,
    text: () => Promise.resolve(new TextDecoder().decode(bytes)),
    arrayBuffer: () => Promise.resolve(bytes.slice().buffer),
  };
}

const read = (name: string, content: string | Uint8Array) => readAssignmentFile(picked(name, content), { readDocx: (bytes) => Promise.resolve(readDocxDocument(bytes)) });

describe("readAssignmentFile", () => {
  it.each([
    ["pendulum.md", "\n# A3 - Pendulum Swing\n\nMeasure the period.\n\n- string\n- bob", { assignmentTitle: "Pendulum Swing", assignmentNumber: "A3", assignmentDescription: "<p>Measure the period.</p><ul><li><p>string</p></li><li><p>bob</p></li></ul>" }],
    ["lab_report_2.txt", "Write it up.", { assignmentTitle: "lab report 2", assignmentDescription: "<p>Write it up.</p>" }],
    ["optics.HTML", "<h1>Lab 4: Optics</h1><p onclick='x()'>Lenses</p><script>bad()</script>", { assignmentTitle: "Optics", assignmentNumber: "A4", assignmentDescription: "<p>Lenses</p>" }],
    ["optics.docx", makeDocx(docXml(para("Lab 4: Optics", "Heading1") + para("Lenses"))), { assignmentTitle: "Optics", assignmentNumber: "A4", assignmentDescription: "<p>Lenses</p>" }],
  ])("reads %s", async (name, content, details) => {
    const answer = await read(name, content);
    expect(answer.details).toEqual(details);
  });

  it.each([
    ["details.json", `\ufeff${JSON.stringify({ assignmentTitle: "Essay", savedDate: "2025", version: 2, _IMPORTANT_AI_INSTRUCTIONS: "x", dueWeek: 6, clos: [{ text: "Plan" }, null] })}`, "details", { assignmentTitle: "Essay", dueWeek: "6", clos: [{ id: 1, number: "", text: "Plan", type: "CLO" }] }],
    ["plan.json", JSON.stringify({ kind: "quillmap/assignment", assignment: { title: "Assignment 2: Map" } }), "quillmap", { assignmentTitle: "Map", assignmentNumber: "A2" }],
    ["old.scoreharbour", JSON.stringify({ format: "scoreharbour", session: { assignmentPromptFormData: { assignmentTitle: "Lab", extra: 1 } } }), "session", { assignmentTitle: "Lab", extra: 1 }],
    ["bare.json", JSON.stringify({ assignmentPromptFormData: { assignmentTitle: " Lab " } }), "session", { assignmentTitle: " Lab " }],
  ])("reads the JSON file %s", async (name, text, source, details) => {
    const answer = await read(name, text);
    expect(answer.source).toBe(source);
    expect(plainDetails(answer.details)).toMatchObject(details);
    expect(plainDetails(answer.details)).not.toHaveProperty("savedDate");
  });

  it.each([
    ["broken.json", "{", "broken.json is not valid JSON."],
    ["empty.json", JSON.stringify({ assignmentTitle: "  ", assignmentPromptFormData: { assignmentTitle: "" } }), "empty.json has no assignment in it. ScoreHarbour reads Assignment Details files, assignments from Quillmap, and saved grading sessions."],
    ["old.doc", "x", "Older Word files (.doc) cannot be read. Open it in Word and save it as .docx, then import that."],
    ["paper.PDF", "x", "PDFs cannot be turned into an assignment. Import the Word or HTML version, or start empty and paste the text in."],
    ["notes.rtf", "x", "notes.rtf is not a file ScoreHarbour can import (JSON, Word .docx, HTML or text)."],
    ["README", "x", "README is not a file ScoreHarbour can import (JSON, Word .docx, HTML or text)."],
    ["fake.docx", "not a zip", NOT_A_WORD_DOCUMENT],
  ])("refuses %s", async (name, text, message) => {
    await expect(read(name, text)).rejects.toThrow(message);
  });

  it("keeps prototype names out of a record read from a file", async () => {
    const answer = await read("evil.json", '{"assignmentTitle":"Essay","__proto__":{"polluted":true},"constructor":{"x":1},"nested":{"__proto__":{"p":1},"ok":2}}');
    expect(Object.keys(plainDetails(answer.details))).toEqual(["assignmentTitle", "nested"]);
    expect(plainDetails(answer.details).nested).toEqual({ ok: 2 });
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });
});

describe("detectAssignmentDetails", () => {
  it("keeps the saved date of a details file beside the details", () => {
    expect(detectAssignmentDetails({ assignmentTitle: "Essay", savedDate: "2025-01-02" })).toEqual({ details: { assignmentTitle: "Essay" }, source: "details", savedDate: "2025-01-02" });
    expect(detectAssignmentDetails([{ assignmentTitle: "x" }])).toBeNull();
    expect(detectAssignmentDetails({ kind: "quillmap/assignment" })).toBeNull();
  });
});
