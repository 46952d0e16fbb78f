// The texts made from an assignment description: the AI prompt, the D2L HTML
// and the student page, with their file names. Typed texts are escaped; the
// rich-text fields pass the one allow-list sanitiser before they go in.

import { ASSIGNMENT_FIELD_HTML, sanitizeRichHtml } from "../../foundation/editor/commentHtml";
import { LINK_CATEGORIES, type AssignmentDetails, type LearningOutcome, type ResourceLink } from "../../foundation/model/assignmentDetails";
import { assignmentHeaderHtml } from "../../foundation/reports/reportHeaders";
import { isAllowedLinkAddress } from "../../foundation/editor/editorHtml";
import { textOf } from "../../foundation/json/jsonValue";

/** A record as far as it is filled in. */
export type DetailsInput = Partial<AssignmentDetails>;

const isBlank = (value: unknown): boolean => textOf(value).trim() === "";

/** A rich field the editor left without content: it writes an emptied field as "<p></p>" (one per Enter pressed). */
export function isEmptyRichField(value: unknown): boolean {
  return /^(?:\s|&nbsp;|<p(?:\s[^>]*)?>|<\/p>|<br\s*\/?>)*$/i.test(textOf(value));
}

/** Escapes the four characters that would change mark-up. */
export function escapeText(value: unknown): string {
  return textOf(value).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

export function outcomeLines(details: DetailsInput): LearningOutcome[] {
  const clos = Array.isArray(details.clos) ? (details.clos) : [];
  return clos.filter((outcome) => typeof outcome === "object" && outcome !== null && !isBlank(outcome.text));
}

export function linkList(details: DetailsInput): ResourceLink[] {
  const links = Array.isArray(details.hyperlinks) ? (details.hyperlinks) : [];
  return links.filter((link) => typeof link === "object" && link !== null && textOf(link.label) !== "" && textOf(link.url) !== "");
}

export function categoryLabel(category: unknown): string {
  const value = textOf(category);
  return LINK_CATEGORIES.find((entry) => entry.value === value)?.label ?? value;
}

export function submissionFolder(details: DetailsInput): string {
  const folder = textOf(details.submissionFolderNumber) || textOf(details.assignmentNumber) || "X";
  return `Assignment ${folder}`;
}

/**
 * The editor writes each list item's text as a paragraph (<li><p>Home</p></li>);
 * the item takes the paragraph's text, so the paragraph's end does not split it.
 */
export function unwrapListParagraphs(html: string): string {
  return html.replace(/<li(\s[^>]*)?>\s*<p(?:\s[^>]*)?>((?:(?!<\/?(?:p|li)[\s>/]).)*)<\/p>\s*<\/li>/gi, (_match, attributes: string | undefined, content: string) => `<li${attributes ?? ""}>${content}</li>`);
}

/** One rich-text field as plain text for the prompt. */
export function htmlToPromptText(html: unknown): string {
  let out = textOf(html);
  if (out === "") return "";
  const element = (name: string, wrap: (content: string) => string): void => {
    out = out.replace(new RegExp(`<${name}[^>]*>(.*?)</${name}>`, "gi"), (_match, content: string) => wrap(content));
  };
  out = out.replace(/\r\n/g, "\n");
  out = unwrapListParagraphs(out);
  out = out.replace(/<p><br\s*\/?><\/p>/gi, "\n\n");
  out = out.replace(/<br\s*\/?>/gi, "\n");
  out = out.replace(/<\/p>/gi, "\n");
  out = out.replace(/<p[^>]*>/gi, "");
  element("strong", (c) => `**${c}**`);
  element("b", (c) => `**${c}**`);
  element("em", (c) => `*${c}*`);
  element("i", (c) => `*${c}*`);
  element("u", (c) => `_${c}_`);
  element("h1", (c) => `# ${c}\n`);
  element("h2", (c) => `## ${c}\n`);
  element("h3", (c) => `### ${c}\n`);
  element("li", (c) => `• ${c}\n`);
  out = out.replace(/<\/(?:ul|ol)>/gi, "\n");
  out = out.replace(/<[^>]*>/g, "");
  out = out.replace(/&nbsp;/g, " ");
  return decodeBasicEntities(out).trim();
}

/** The five basic character references back to their characters (ampersand last). */
export function decodeBasicEntities(value: string): string {
  return value.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"').replace(/&#39;|&apos;/g, "'").replace(/&amp;/g, "&");
}

function promptDue(details: DetailsInput): string {
  const week = textOf(details.dueWeek);
  const custom = textOf(details.dueDateCustom);
  if (week !== "") return `Week ${week}${custom !== "" ? ` (${custom})` : ""}`;
  return custom !== "" ? custom : "See your Instructional Plan for exact due dates.";
}

const D2L_TEMPLATE = [
  '<div class="container-fluid">',
  '<div class="row justify-content-center">',
  '<div class="col-sm-12 col-md-10">',
  "<p><strong>Due:</strong>&nbsp; [DUE DATE]</p>",
  "<p><strong>Submit to: </strong>The&nbsp;<strong>[SUBMISSION FOLDER]</strong>&nbsp;submission folder. Submission folders can be accessed by selecting <strong>Course Tools</strong> and then <strong>Assignments </strong>on the course navigation bar.</p>",
  "<h2>Description</h2>",
  "[DESCRIPTION]",
  "<h3>Rationale</h3>",
  "[RATIONALE TEXT]",
  "<ul>",
  "[LEARNING OUTCOME LIST ITEMS]",
  "</ul>",
  "<h2>Directions</h2>",
  "[DIRECTIONS]",
  "<h2>How Your Assignment Will be Graded</h2>",
  "[GRADING INFORMATION]",
  "<h2>Grading Criteria</h2>",
  "[GRADING CRITERIA]",
  "<p>See your Program Handbook for the late policy.</p>",
  "<h2>Tips for Success</h2>",
  "[TIPS FOR SUCCESS]",
  "</div>",
  "</div>",
  "</div>",
];

export function buildAiPrompt(details: DetailsInput): string {
  const number = textOf(details.assignmentNumber);
  const weight = textOf(details.weightPercentage);
  const outcomes = outcomeLines(details);
  const links = linkList(details);
  const lines = [
    "Create HTML code for an assignment details page that matches EXACTLY the structure and format of the provided template for D2L. Use the following assignment information:",
    "",
    "**Assignment Information:**",
    `- Assignment Title: Individual Assignment ${number} (${weight}%)`,
    `- Assignment Number: ${number}`,
    `- Weight: ${weight}%`,
    `- Course Code: ${textOf(details.courseCode)}`,
    `- Subject Area: ${textOf(details.subjectArea)}`,
    `- Due Date: ${promptDue(details)}`,
    `- Submission Folder: ${submissionFolder(details)}`,
    "",
    "**Assignment Content:**",
    `- Description: ${htmlToPromptText(details.assignmentDescription)}`,
    `- Rationale: ${htmlToPromptText(details.rationale)}`,
    "- Learning Outcomes:",
    ...(outcomes.length > 0 ? outcomes.map((o) => `- ${textOf(o.type)}${textOf(o.number)}: ${textOf(o.text)}`) : [""]),
    `- Directions: ${htmlToPromptText(details.directions)}`,
    `- Grading Details: ${htmlToPromptText(details.gradingDetails)}`,
    `- Grading Criteria: ${htmlToPromptText(details.gradingCriteria)}`,
    `- Tips for Success: ${htmlToPromptText(details.tipsForSuccess)}`,
    `- Special Instructions: ${htmlToPromptText(details.specialInstructions)}`,
    "",
    ...(links.length > 0 ? ["**Resource Links:**", ...links.map((l) => `- ${textOf(l.label)}: ${textOf(l.url)} (${categoryLabel(l.category)})`), ""] : []),
    "**CRITICAL REQUIREMENTS:**",
    "1. Use EXACTLY this HTML structure for D2L content area (NO DOCTYPE, html, head, or body tags):",
    "",
    "```html",
    ...D2L_TEMPLATE,
    "```",
    "",
    "2. Replace all bracketed placeholders with the appropriate information provided above",
    "3. This is for D2L content area - do NOT include DOCTYPE, html, head, or body tags",
    "4. Follow the content structure exactly as shown in the simple template",
    "5. Use proper HTML formatting with <strong>, <h2>, <h3>, <ul>, <li>, <p> tags",
    "6. For the learning outcome list, create <li> tags with the format: <li>CLO#: [text]</li> or <li>ULO#: [text]</li>",
    "7. For grading section: use the provided grading details and grading criteria text",
    "8. Keep the format simple and clean - this is the basic template structure",
    "",
    "Generate complete, ready-to-paste HTML code for D2L content area that matches the simple template structure exactly.",
  ];
  return lines.join("\n");
}

/** A rich field as export HTML: mark-up normalised and sanitised, plain text escaped into a paragraph. */
export function fieldHtml(value: unknown, fallbackHtml: string): string {
  const field = textOf(value);
  if (isEmptyRichField(field)) return fallbackHtml;
  if (field.includes("<") && field.includes(">")) {
    const normalised = field
      .replace(/<div>/g, "<p>")
      .replace(/<\/div>/g, "</p>")
      .replace(/<br\s*\/?>/gi, "<br>")
      .trim();
    return sanitizeRichHtml(normalised, ASSIGNMENT_FIELD_HTML).trim();
  }
  return `<p>${escapeText(field)}</p>`;
}

/** A link's address as it may go into an href; "" when it is not a web or mail address. */
function safeHref(url: unknown): string {
  const address = textOf(url).trim();
  return isAllowedLinkAddress(address) ? escapeText(address) : "";
}

function linkAnchor(link: ResourceLink, style: string): string {
  const href = safeHref(link.url);
  const label = escapeText(link.label);
  if (href === "") return label;
  return `<a href="${href}" target="_blank" rel="noopener noreferrer"${style}>${label}</a>`;
}

function lmsDue(details: DetailsInput): string {
  const week = textOf(details.dueWeek);
  const custom = textOf(details.dueDateCustom);
  if (week !== "") return custom !== "" ? `(Week ${escapeText(week)} - ${escapeText(custom)})` : `(Week ${escapeText(week)})`;
  return custom !== "" ? `(${escapeText(custom)})` : "(See your Instructional Plan for exact due dates)";
}

function studentDue(details: DetailsInput): string {
  const week = textOf(details.dueWeek);
  const custom = textOf(details.dueDateCustom);
  if (week !== "") return custom !== "" ? `Week ${escapeText(week)} - ${escapeText(custom)}` : `Week ${escapeText(week)}`;
  return custom !== "" ? escapeText(custom) : "See your Instructional Plan for exact due dates";
}

export function buildLmsHtml(details: DetailsInput): string {
  const outcomes = outcomeLines(details);
  const links = linkList(details);
  const lines = [
    '<div class="container-fluid">',
    '<div class="row justify-content-center">',
    '<div class="col-sm-12 col-md-10">',
    `  <h1>Assignment ${escapeText(textOf(details.assignmentNumber) || "X")}: ${escapeText(textOf(details.assignmentTitle) || "[Assignment Title]")}</h1>`,
    `  <p><strong>Due:</strong> ${lmsDue(details)}</p>`,
    `  <p><strong>Weight:</strong> ${escapeText(textOf(details.weightPercentage) || "X")}% of final grade</p>`,
    `  <p><strong>Submit to: </strong>The <strong>${escapeText(submissionFolder(details))}</strong> submission folder. Submission folders can be accessed by selecting <strong>Course Tools</strong> and then <strong>Assignments</strong> on the course navigation bar.</p>`,
    "  <h2>Description</h2>",
    `  ${fieldHtml(details.assignmentDescription, "<p>[Please provide a short description of the assignment]</p>")}`,
    "  <h3>Rationale</h3>",
    fieldHtml(details.rationale, "<p>This assignment will evaluate the following Course Learning Outcomes:</p>"),
    "  <ul>",
    ...(outcomes.length > 0
      ? outcomes.map((o) => `    <li><strong>${escapeText(o.type)} ${escapeText(o.number)}:</strong> ${escapeText(o.text)}</li>`)
      : ["    <li><strong>CLO1:</strong> [Learning outcome description]</li>"]),
    "  </ul>",
    "  <h2>Directions</h2>",
    fieldHtml(details.directions, "<p>[Provide step-by-step instructions if applicable]</p>"),
    "  <h2>How Your Assignment Will be Graded</h2>",
    fieldHtml(details.gradingDetails, "<p>A rubric has been created and can be found attached to the submission folder.</p>"),
    "  <h2>Grading Criteria</h2>",
    fieldHtml(details.gradingCriteria, "<p>(Optional: Describe specific grading criteria here)</p>"),
    "  <p>See your Program Handbook for the late policy.</p>",
    "  <h3>Tips for Success:</h3>",
    fieldHtml(details.tipsForSuccess, "<p>Tips for completing this assignment successfully will be provided here.</p>"),
    ...(isEmptyRichField(details.specialInstructions) ? [""] : ["  <h3>Additional Information:</h3>", fieldHtml(details.specialInstructions, "")]),
    ...(links.length > 0
      ? [
          "  <h2>Resources &amp; Links</h2>",
          "  <ul>",
          ...links.map((l) => `    <li>${linkAnchor(l, "")}${l.category === "other" ? "" : ` <em>(${escapeText(categoryLabel(l.category))})</em>`}</li>`),
          "  </ul>",
        ]
      : [""]),
    "</div>",
    "</div>",
    "</div>",
  ];
  return lines.join("\n");
}

const STUDENT_STYLES = [
  "body { font-family: 'Segoe UI', Tahoma, Geneva, Verdana, sans-serif; line-height: 1.6; margin: 0; padding: 20px; background-color: #f8fafc; color: #334155; }",
  ".container { max-width: 800px; margin: 0 auto; background: white; padding: 30px; border-radius: 10px; box-shadow: 0 4px 6px rgba(0, 0, 0, 0.1); }",
  ".assignment-header { margin-bottom: 30px; padding-bottom: 20px; border-bottom: 2px solid #e2e8f0; }",
  "h1 { color: #1e40af; margin: 0 0 10px 0; font-size: 2rem; font-weight: 700; }",
  "h2 { color: #1e40af; border-bottom: 2px solid #3b82f6; padding-bottom: 5px; margin-top: 30px; margin-bottom: 15px; }",
  "h3 { color: #1f2937; margin-top: 25px; margin-bottom: 10px; }",
  ".due-info { background: #dbeafe; padding: 15px; border-radius: 8px; margin: 20px 0; border-left: 4px solid #3b82f6; }",
  ".submission-info { background: #f0fdf4; padding: 15px; border-radius: 8px; margin: 20px 0; border-left: 4px solid #16a34a; }",
  "ul { padding-left: 20px; }",
  "li { margin-bottom: 8px; }",
  ".school-logo, .assignment-logo { max-height: 70px; max-width: 200px; object-fit: contain; }",
  "footer { margin-top: 40px; padding-top: 20px; border-top: 1px solid #e2e8f0; text-align: center; color: #64748b; font-size: 0.9rem; }",
];

export interface StudentPageContext {
  now?: Date;
  hasLogo?: boolean;
}

export function buildStudentHtml(details: DetailsInput, context: StudentPageContext = {}): string {
  const now = context.now ?? new Date();
  const outcomes = outcomeLines(details);
  const links = linkList(details);
  const section = (heading: string, value: unknown, fallback: string): string[] => [
    `        <h2>${heading}</h2>`,
    fieldHtml(value, `<p>${fallback}</p>`),
  ];
  const lines = [
    "<!DOCTYPE html>",
    '<html lang="en">',
    "<head>",
    '    <meta charset="utf-8"/>',
    '    <meta content="width=device-width, initial-scale=1" name="viewport"/>',
    `    <title>${escapeText(textOf(details.assignmentTitle) || "Assignment")} - ${escapeText(textOf(details.courseCode) || "Course")}</title>`,
    "    <style>",
    ...STUDENT_STYLES.map((rule) => `        ${rule}`),
    "        @media print {",
    "            body { background: white; }",
    "            .container { box-shadow: none; }",
    "            .school-logo, .assignment-logo { max-height: 50px !important; }",
    "        }",
    "    </style>",
    "</head>",
    "<body>",
    '    <div class="container">',
    assignmentHeaderHtml(
      {
        title: textOf(details.assignmentTitle) || "Assignment Title",
        assignmentNumber: textOf(details.assignmentNumber) || "X",
        courseCode: textOf(details.courseCode) || "Course Code",
        weight: textOf(details.weightPercentage) || "X",
      },
      { maxHeight: 70, maxWidth: 200 },
    ),
    `        <div class="due-info"><strong>📅 Due:</strong> ${studentDue(details)}</div>`,
    `        <div class="submission-info"><strong>📤 Submit to:</strong> The <strong>${escapeText(submissionFolder(details))}</strong> submission folder. Submission folders can be accessed by selecting <strong>Course Tools</strong> and then <strong>Assignments</strong> on the course navigation bar.</div>`,
    ...section("📋 Description", details.assignmentDescription, "Please provide a short description of the assignment"),
    ...section("🎯 Rationale", details.rationale, "This assignment will evaluate the following Course Learning Outcomes:"),
    "<ul>",
    ...(outcomes.length > 0
      ? outcomes.map((o) => `            <li><strong>${escapeText(o.type)} ${escapeText(o.number)}:</strong> ${escapeText(o.text)}</li>`)
      : ["    <li><strong>CLO1:</strong> [Learning outcome description]</li>"]),
    "</ul>",
    ...section("📝 Directions", details.directions, "Provide step-by-step instructions if applicable"),
    ...section("📊 How Your Assignment Will be Graded", details.gradingDetails, "A rubric has been created and can be found attached to the submission folder."),
    ...section("🏆 Grading Criteria", details.gradingCriteria, "(Optional: Describe specific grading criteria here)"),
    "<p><strong>⚠️ Late Policy:</strong> See your Program Handbook for the late policy.</p>",
    ...section("💡 Tips for Success", details.tipsForSuccess, "Tips for completing this assignment successfully will be provided here."),
    ...(isEmptyRichField(details.specialInstructions) ? [] : ["<h2>ℹ️ Additional Information</h2>", fieldHtml(details.specialInstructions, "")]),
    ...(links.length > 0
      ? [
          "<h2>🔗 Resources & Links</h2>",
          '<ul style="list-style: none; padding-left: 0;">',
          ...links.map(
            (l) =>
              `<li style="margin-bottom: 8px; padding: 8px 12px; background: #f0f9ff; border-radius: 6px; border-left: 3px solid #0ea5e9;">${linkAnchor(l, ' style="color: #0369a1; text-decoration: none; font-weight: 500;"')}${
                l.category === "other" ? "" : ` <span style="color: #64748b; font-size: 0.85em;">(${escapeText(categoryLabel(l.category))})</span>`
              }</li>`,
          ),
          "</ul>",
        ]
      : []),
    "<footer>",
    `<p><strong>${escapeText(textOf(details.courseCode) || "Course Code")}</strong> | ${now.getFullYear()}</p>`,
    `<p>Last Updated: ${now.toLocaleDateString()}</p>`,
    context.hasLogo === true ? "<p>Generated with institutional branding</p>" : " ".repeat(12),
    "</footer>",
    "    </div>",
    "</body>",
    "</html>",
  ];
  return lines.join("\n");
}

const titleSlug = (details: DetailsInput, joiner: string): string => textOf(details.assignmentTitle).replace(/\s+/g, joiner).toLowerCase();

export function studentHtmlFileName(details: DetailsInput): string {
  return `${textOf(details.courseCode) || "Course"}_Assignment_${textOf(details.assignmentNumber) || "X"}_${titleSlug(details, "_")}_Student.html`;
}

export function lmsHtmlFileName(details: DetailsInput): string {
  return `Assignment_${textOf(details.submissionFolderNumber) || textOf(details.assignmentNumber) || "1"}_${titleSlug(details, "_")}_D2L.html`;
}

export function promptFileName(details: DetailsInput): string {
  return `assignment-${textOf(details.assignmentNumber) || "X"}-ai-prompt-${titleSlug(details, "-")}.txt`;
}
