// Quillmap assignment files read on the page: the twin of the host's
// conversion, for files the user picks in a wizard or on a page.

import type { AssignmentDetails, LearningOutcome } from "../../model/assignmentDetails";
import { isRecord } from "../../json/jsonValue";

export const QUILLMAP_KIND = "quillmap/assignment";

// The host escapes these three only; both sides must write the same HTML.
function escapeHtml(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

/** A value written as the page writes values as text. */
function writtenText(value: unknown): string {
  if (value === undefined || value === null) return "";
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  if (Array.isArray(value)) return value.map((item) => (item === null || item === undefined ? "" : writtenText(item))).join(",");
  return JSON.stringify(value);
}

/** `writtenText` trimmed; unlike `textOf`, a list, a boolean or an object has a text too. */
function writtenTrimmed(value: unknown): string {
  return writtenText(value).trim();
}

function listOf(value: unknown): string[] {
  if (typeof value === "string") return value.trim() === "" ? [] : [value.trim()];
  if (typeof value === "number" || typeof value === "boolean") return [String(value)];
  if (!Array.isArray(value)) return [];
  return value.map((item) => writtenTrimmed(item)).filter((item) => item !== "");
}

function member(value: unknown, key: string): unknown {
  return isRecord(value) && Object.prototype.hasOwnProperty.call(value, key) ? value[key] : undefined;
}

const paragraphs = (items: readonly string[]): string => items.map((item) => `<p>${escapeHtml(item)}</p>`).join("");

function htmlList(tag: "ul" | "ol", items: readonly string[]): string {
  if (items.length === 0) return "";
  return `<${tag}>${items.map((item) => `<li><p>${escapeHtml(item)}</p></li>`).join("")}</${tag}>`;
}

interface TitleParts {
  number: string;
  name: string;
}

const NUMBER_BEFORE_COLON = /^(?:[^:]*\s)?(\d+)\s*:\s*(.+)$/su;
const LETTER_CODE = /^([A-Za-z])(\d+)[\s.:_-]+(.+)$/su;

function readTitle(title: string, numberMember: unknown): TitleParts {
  const colon = NUMBER_BEFORE_COLON.exec(title);
  if (colon !== null) return { number: `A${colon[1] ?? ""}`, name: (colon[2] ?? "").trim() };
  const code = LETTER_CODE.exec(title);
  if (code !== null) return { number: `${(code[1] ?? "").toUpperCase()}${code[2] ?? ""}`, name: (code[3] ?? "").trim() };
  return { number: writtenTrimmed(numberMember), name: title };
}

export function convertLearningOutcome(element: unknown, position: number): LearningOutcome {
  const code = writtenTrimmed(member(element, "code"));
  const number = code.replace(/^[A-Za-z]+/u, "").trim();
  return {
    id: position,
    number: number === "" ? String(position) : number,
    text: writtenTrimmed(member(element, "text")),
    type: code.toUpperCase().startsWith("ULO") ? "ULO" : "CLO",
  };
}

const DELIVERABLE_LABELS: Record<string, string> = { submitToD2L: "Submit to D2L:", handInToInstructor: "Hand in to the instructor:" };

function whatToSubmit(deliverables: unknown): string {
  if (isRecord(deliverables) && !Array.isArray(deliverables)) {
    // In the order the file has them.
    const pieces = Object.entries(deliverables).flatMap(([name, value]) => {
      const items = listOf(value);
      if (items.length === 0) return [];
      const label = Object.prototype.hasOwnProperty.call(DELIVERABLE_LABELS, name) ? (DELIVERABLE_LABELS[name] ?? "") : `${name}:`;
      return [`<p><strong>${escapeHtml(label)}</strong></p>${htmlList("ul", items)}`];
    });
    return pieces.length === 0 ? "" : `<h2>What to Submit</h2>${pieces.join("")}`;
  }
  const items = listOf(deliverables);
  return items.length === 0 ? "" : `<h2>What to Submit</h2>${htmlList("ul", items)}`;
}

function specialSentences(file: Record<string, unknown>, assignment: unknown): string[] {
  const sentences: string[] = [];
  const due = member(assignment, "due");
  const week = writtenTrimmed(member(due, "week"));
  const timing = writtenTrimmed(member(due, "timing"));
  const parts = [week === "" ? "" : `Week ${week}`, timing].filter((part) => part !== "");
  if (parts.length > 0) sentences.push(`Due ${parts.join(", ")}. ${writtenTrimmed(member(due, "confirmation"))}`.trim());
  const submission = member(assignment, "submission");
  const folder = writtenTrimmed(member(submission, "d2lFolder"));
  if (folder !== "") {
    const path = listOf(member(submission, "accessPath")).join(" > ");
    sentences.push(path === "" ? `Submit to the \u201c${folder}\u201d folder in D2L.` : `Submit to the \u201c${folder}\u201d folder in D2L (${path}).`);
  }
  const note = writtenTrimmed(file.pageNote);
  if (note !== "") sentences.push(note);
  return sentences;
}

/** The Assignment Details of a Quillmap assignment file; null when it has no assignment. */
export function quillmapToDetails(file: unknown): Partial<AssignmentDetails> | null {
  if (!isRecord(file)) return null;
  const assignment = file.assignment;
  if (!assignment) return null;
  const title = readTitle(writtenTrimmed(member(assignment, "title")), member(assignment, "number"));
  const weightPercent = member(assignment, "weightPercent");
  const weight = weightPercent === undefined || weightPercent === null ? member(assignment, "weight") : weightPercent;
  const requirements = [...listOf(member(assignment, "animationRequirements")), ...listOf(member(assignment, "requirements"))];
  const outcomes = member(assignment, "courseLearningOutcomes");
  const grading = member(assignment, "grading");
  const due = member(assignment, "due");
  return {
    assignmentTitle: title.name,
    assignmentNumber: title.number,
    submissionFolderNumber: title.number,
    weightPercentage: writtenTrimmed(weight),
    courseCode: writtenTrimmed(member(member(file, "course"), "code")),
    dueWeek: writtenTrimmed(member(due, "week")),
    dueDateCustom: writtenTrimmed(member(due, "date")),
    assignmentDescription:
      paragraphs(listOf(member(assignment, "description"))) + (requirements.length > 0 ? `<h2>Requirements</h2>${htmlList("ul", requirements)}` : ""),
    clos: Array.isArray(outcomes) ? outcomes.map((element, index) => convertLearningOutcome(element, index + 1)) : [],
    directions: htmlList("ol", listOf(member(assignment, "directions"))) + whatToSubmit(member(assignment, "deliverables")),
    gradingDetails: paragraphs(["method", "studentReminder", "latePolicy"].map((key) => writtenTrimmed(member(grading, key))).filter((text) => text !== "")),
    specialInstructions: paragraphs(specialSentences(file, assignment)),
    hyperlinks: [],
  };
}
