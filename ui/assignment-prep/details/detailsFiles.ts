// The page's JSON files: the saved description, the template for an AI
// assistant, and reading an assistant's pasted answer back.

import { plainDetails, readAssignmentDetails, type AssignmentDetails } from "../../foundation/model/assignmentDetails";
import { jsonText } from "../../foundation/json/unknownMembers";
import { isEmptyRichField, type DetailsInput } from "./detailsExports";
import { textOf } from "../../foundation/json/jsonValue";


/** Keys a file carries that are no part of the record. */
export const FILE_ONLY_KEYS: readonly string[] = ["savedDate", "version", "_IMPORTANT_AI_INSTRUCTIONS"];

export function detailsFileName(details: DetailsInput): string {
  const course = textOf(details.courseCode) || "Course";
  const number = textOf(details.assignmentNumber) || "X";
  const title = (textOf(details.assignmentTitle) || "Assignment").replace(/\s+/g, "_");
  return `${course}_Assignment_${number}_${title}.json`;
}

export function detailsFileText(details: DetailsInput, now: Date = new Date()): string {
  return jsonText({ ...plainDetails(details), savedDate: now.toISOString(), version: "1.0" }, 2);
}

export const AI_TEMPLATE_FILE_NAME = "ScoreHarbour_Assignment_Template.json";

export const AI_TEMPLATE_INSTRUCTIONS: readonly string[] = [
  "You are filling in a ScoreHarbour assignment JSON file.",
  "CRITICAL RULES — you must follow all of these exactly:",
  "1. Keep EVERY field name exactly as written. Do NOT rename, restructure, or add new fields.",
  "2. Replace only the VALUES (the text after the colons) with the real assignment content.",
  "3. All text fields that contain HTML tags (like assignmentDescription, rationale, directions, gradingDetails, gradingCriteria, tipsForSuccess, specialInstructions) MUST remain as HTML strings — wrap content in <p> tags, use <ul><li> for lists, <ol><li> for numbered lists, <strong> for bold.",
  "4. The 'clos' array must remain an array of objects. Each object must have exactly: id (number), number (string like '1' or '1.1'), text (string), type (either 'CLO' or 'ULO').",
  "5. The 'hyperlinks' array must remain an array of objects with exactly: id (number), label (string), url (string), category (one of: 'handout','d2l','reference','tool','video','other'). Leave as empty array [] if no links.",
  "6. 'programLevel' must be one of: 'degree', 'diploma', 'certificate', 'continuing-education'.",
  "7. 'weightPercentage' must be a plain number string like '25', not '25%'.",
  "8. 'dueWeek' must be a number string '1' through '16', or leave empty string '' if unknown.",
  "9. Remove this entire '_IMPORTANT_AI_INSTRUCTIONS' field from your output.",
  "10. Return ONLY the raw JSON object — no markdown, no code fences, no explanation text.",
];

export function aiTemplateText(now: Date = new Date()): string {
  const template = {
    _IMPORTANT_AI_INSTRUCTIONS: AI_TEMPLATE_INSTRUCTIONS,
    assignmentTitle: "Digital Portfolio Project",
    assignmentNumber: "1",
    weightPercentage: "25",
    courseCode: "COMP1001",
    programLevel: "degree",
    subjectArea: "Web Development, Digital Media",
    assignmentDescription:
      "<p>Design and build a personal portfolio web site that presents you and your work: a home page, an about section, a projects gallery with at least three projects, and a working contact form.</p>",
    rationale: "<p>This assignment will evaluate the following Course Learning Outcomes:</p>",
    clos: [
      { id: 1, number: "1", text: "Build responsive web pages that adapt to phones, tablets and desktops.", type: "CLO" },
      { id: 2, number: "2", text: "Design clear, consistent navigation for a small web site.", type: "CLO" },
      { id: 3, number: "3", text: "Communicate design decisions in clear written form.", type: "CLO" },
    ],
    directions:
      "<p>Work through these steps and submit the finished site as one zip file.</p><ol><li>Sketch the layout of each page.</li><li>Build the home page.</li><li>Add the about section.</li><li>Build the projects gallery.</li><li>Add the contact form.</li><li>Test the site on three screen sizes and write a short reflection.</li></ol>",
    gradingDetails:
      "<p>A rubric has been created and can be found attached to the submission folder. Submission folders can be accessed by selecting <strong>Course Tools</strong> and then <strong>Assignments</strong> on the course navigation bar.</p><p>See your Program Handbook for the late policy.</p>",
    gradingCriteria:
      "<p>Your work will be assessed on these criteria:</p><ul><li>Layout and visual design (20%)</li><li>Responsive behaviour (20%)</li><li>Navigation (20%)</li><li>Content and writing (20%)</li><li>Code quality (20%)</li></ul>",
    tipsForSuccess: "<p>Start with the layout sketches, test on a phone early, and keep your code tidy as you go.</p>",
    specialInstructions: "<p>Use only images you made yourself or that are free to reuse, and name their sources on the about page.</p>",
    dueWeek: "5",
    dueDateCustom: "",
    submissionFolderNumber: "1",
    hyperlinks: [
      { id: 1, label: "HTML reference", url: "https://developer.mozilla.org/en-US/docs/Web/HTML", category: "reference" },
      { id: 2, label: "CSS layout guide", url: "https://developer.mozilla.org/en-US/docs/Learn/CSS/CSS_layout", category: "reference" },
      { id: 3, label: "Markup validator", url: "https://validator.w3.org/", category: "tool" },
    ],
    savedDate: now.toISOString(),
    version: "1.0",
  };
  return JSON.stringify(template, null, 2);
}

export const PASTE_PARSE_ERROR =
  "Could not parse JSON. Make sure you copied the entire JSON output from the AI, with no extra text before or after the curly braces.";
export const PASTE_FORMAT_ERROR =
  'Invalid format: JSON must contain an "assignmentTitle" field. Make sure the AI followed the template structure exactly.';

export type PasteResult = { ok: true; details: Partial<AssignmentDetails> } | { ok: false; error: string };

/** An assistant's pasted answer read into the record's shape, without the file's own keys. */
export function readPastedDetails(pasted: string): PasteResult {
  let value: unknown;
  try {
    value = JSON.parse(pasted.replace(/^\uFEFF/, ""));
  } catch {
    return { ok: false, error: PASTE_PARSE_ERROR };
  }
  if (value === null || value === undefined) return { ok: false, error: PASTE_PARSE_ERROR };
  if (typeof value !== "object" || Array.isArray(value)) return { ok: false, error: PASTE_FORMAT_ERROR };
  const title = (value as Record<string, unknown>).assignmentTitle;
  if (typeof title !== "string" || title === "") return { ok: false, error: PASTE_FORMAT_ERROR };
  const rest: Record<string, unknown> = { ...value };
  for (const key of FILE_ONLY_KEYS) delete rest[key];
  return { ok: true, details: readAssignmentDetails(rest) ?? {} };
}

/** The page can make its exports once these are filled in. */
export function canGenerate(details: DetailsInput): boolean {
  const filled = (key: "assignmentTitle" | "assignmentNumber" | "weightPercentage" | "subjectArea"): boolean => textOf(details[key]).trim() !== "";
  const outcomes = Array.isArray(details.clos) ? details.clos : [];
  return (
    (["assignmentTitle", "assignmentNumber", "weightPercentage", "subjectArea"] as const).every(filled) &&
    !isEmptyRichField(details.assignmentDescription) &&
    outcomes.some((outcome) => typeof outcome === "object" && outcome !== null && textOf((outcome as { text?: unknown }).text).trim() !== "")
  );
}
