// The AI Rubric Prompt: the seven levels of the grading model, the form's
// text/HTML conversions, importing Assignment Details, the form file and the
// composed prompt that asks an assistant for a rubric the Rubric Builder imports.

import type { JsonObject } from "../../foundation/json/jsonValue";
import type { AssignmentDetails } from "../../foundation/model/assignmentDetails";
import { roundHalfUp } from "../../foundation/rubric/roundHalfUp";
import { decodeBasicEntities, isEmptyRichField, unwrapListParagraphs } from "../details/detailsExports";
import { textOf } from "../../foundation/json/jsonValue";

export type PromptForm = JsonObject;

const blank = (value: unknown): boolean => textOf(value).trim() === "";
const integer = (value: unknown): number | null => {
  const parsed = Number.parseInt(textOf(value), 10);
  return Number.isFinite(parsed) ? parsed : null;
};

export const PROGRAM_LEVELS: readonly string[] = [
  ...Array.from({ length: 6 }, (_, i) => `Semester ${i + 1}`),
  ...Array.from({ length: 4 }, (_, i) => `Year ${i + 1}`),
];
export const STUDENT_POPULATIONS: readonly string[] = ["Beginner Level", "Intermediate Level", "Advanced Level", "Mixed Ability", "Adult Learners", "International Students"];
export const TIME_FRAME_UNITS: readonly { value: string; label: string }[] = [
  { value: "weeks", label: "Weeks" },
  { value: "classes", label: "Classes" },
  { value: "months", label: "Months" },
  { value: "days", label: "Days" },
];

/** The page's working copy: the shared record with its defaults filled in. */
export function workingForm(record: PromptForm | null | undefined): PromptForm {
  const form: PromptForm = { ...(record ?? {}) };
  form.achievementLevels = "7";
  if (blank(form.courseType)) form.courseType = "degree";
  if (blank(form.acceptableLevelOption)) form.acceptableLevelOption = "B";
  if (blank(form.passingThreshold)) form.passingThreshold = "60";
  if (blank(form.timeFrameUnit)) form.timeFrameUnit = "weeks";
  return form;
}

export interface PromptAchievementLevel {
  level: string;
  name: string;
  multiplier: number;
  color: string;
  description: string;
  overallComment: string;
}

export function promptLevels(courseType: unknown, option: unknown): PromptAchievementLevel[] {
  const diploma = courseType === "diploma";
  const optionA = option === "A";
  return [
    { level: "incomplete", name: "Incomplete", multiplier: 0, color: "#95a5a6", description: "No submission or unusable", overallComment: "The submission is missing, unusable, or cannot be assessed against the assignment criteria." },
    { level: "unacceptable", name: "Unacceptable", multiplier: 0.3, color: "#e74c3c", description: "Major requirements missing or unclear", overallComment: "Work at this level is below the selected passing threshold and shows major missing, unclear, or incomplete requirements." },
    { level: "developing", name: "Developing", multiplier: diploma && optionA ? 0.5 : 0.55, color: "#f39c12", description: "Partial understanding below standard", overallComment: "Work at this level shows partial understanding, but execution remains inconsistent or below the selected passing standard." },
    optionA
      ? { level: "acceptable", name: "Acceptable", multiplier: diploma ? 0.55 : 0.6, color: "#27ae60", description: `Passing threshold reached (${diploma ? 55 : 60}%)`, overallComment: "Work at this level meets the minimum passing standard for this program." }
      : { level: "acceptable", name: "Acceptable", multiplier: 0.7, color: "#27ae60", description: "Functional passing standard above minimum threshold", overallComment: "Work at this level demonstrates a clear, functional, and assessable standard above the minimum passing threshold." },
    { level: "emerging", name: "Emerging", multiplier: 0.8, color: "#2980b9", description: "Clear control above minimum standard", overallComment: "Work at this level is above the minimum standard and shows clear control, consistency, and intentional decision-making." },
    { level: "accomplished", name: "Accomplished", multiplier: 0.9, color: "#16a085", description: "Strong and consistently polished work", overallComment: "Work at this level demonstrates strong skill, consistent control, and polished execution with only minor refinements needed." },
    { level: "exceptional", name: "Exceptional", multiplier: 1, color: "#8e44ad", description: "Outstanding professional-level work", overallComment: "Work at this level is outstanding and demonstrates exceptional control, clarity, sophistication, and professional-level presentation." },
  ];
}

export function thresholdOf(form: PromptForm): number {
  return integer(form.passingThreshold) ?? (form.courseType === "diploma" ? 55 : 60);
}

export function totalPointsOf(form: PromptForm): number {
  return integer(form.totalPoints) ?? 100;
}

export interface PreviewRow {
  index: number;
  name: string;
  passing: boolean;
  points: number;
  percent: number;
  multiplier: number;
}

export function previewRows(form: PromptForm): PreviewRow[] {
  const total = totalPointsOf(form);
  const threshold = thresholdOf(form);
  return promptLevels(form.courseType, form.acceptableLevelOption).map((level, i) => {
    const percent = roundHalfUp(level.multiplier * 100);
    return { index: i + 1, name: level.name, passing: percent >= threshold, points: roundHalfUp(total * level.multiplier), percent, multiplier: level.multiplier };
  });
}

// ---- text and HTML of the rich fields ----

/** A rich field as the text box shows it. */
export function fieldHtmlToText(html: unknown): string {
  let out = textOf(html);
  const element = (pattern: string, wrap: (content: string) => string): void => {
    out = out.replace(new RegExp(`<(${pattern})(?:\\s[^>]*)?>(.*?)</\\1>`, "gi"), (_m, _tag, content: string) => wrap(content));
  };
  out = unwrapListParagraphs(out);
  out = out.replace(/<br\s*\/?>/gi, "\n");
  out = out.replace(/<\/p>/gi, "\n");
  out = out.replace(/<p(?:\s[^>]*)?>/gi, "");
  element("strong|b", (c) => `**${c}**`);
  element("em|i", (c) => `*${c}*`);
  element("u", (c) => `_${c}_`);
  element("h3", (c) => `### ${c}\n`);
  element("li", (c) => `• ${c}\n`);
  out = out.replace(/<\/(?:ul|ol)>/gi, "\n");
  out = out.replace(/<(?:ul|ol)(?:\s[^>]*)?>/gi, "");
  out = out.replace(/<[^>]*>/g, "");
  out = out.replace(/\n[ \t]*\n/g, "\n");
  return decodeBasicEntities(out).trim();
}

const escapeTyped = (value: string): string => value.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

/** Typed text back to HTML; the text is escaped first so typed angle brackets stay text. */
export function fieldTextToHtml(typed: string): string {
  let out = escapeTyped(typed);
  out = out.replace(/\*\*(.+?)\*\*/g, "<strong>$1</strong>");
  out = out.replace(/\*(.+?)\*/g, "<em>$1</em>");
  out = out.replace(/_(.+?)_/g, "<u>$1</u>");
  // A heading or list item on the last line ends there: a list at the end of a field keeps its last item.
  out = out.replace(/### (.*)(?:\n|$)/g, "<h3>$1</h3>");
  out = out.replace(/• (.*)(?:\n|$)/g, "<li>$1</li>");
  out = out.replace(/\n/g, "<br>");
  const first = out.indexOf("<li>");
  const last = out.lastIndexOf("</li>");
  if (first !== -1 && last !== -1) out = `${out.slice(0, first)}<ul>${out.slice(first, last + 5)}</ul>${out.slice(last + 5)}`;
  return out;
}

// ---- the form's objectives ----

type Objective = { id: number; number: string; text: string; type: string };

export function objectivesOf(form: PromptForm): Objective[] | string {
  const value = form.learningObjectives;
  if (Array.isArray(value)) return (value as unknown[]).filter((entry): entry is Objective => typeof entry === "object" && entry !== null && !Array.isArray(entry));
  return textOf(value);
}

const emptyRich = (value: unknown): boolean => isEmptyRichField(value);

/**
 * The objectives with one more, blank CLO at the end. Objectives kept as text
 * (older forms) become one entry per line first, so adding one keeps them.
 */
export function withAddedObjective(form: PromptForm, now: number = Date.now()): Objective[] {
  const objectives = objectivesOf(form);
  const list =
    typeof objectives === "string"
      ? objectives
          .split(/\r?\n/)
          .map((line) => line.trim())
          .filter((line) => line !== "")
          .map((line, index) => ({ id: now + index, number: String(index + 1), text: line, type: "CLO" }))
      : objectives;
  return [...list, { id: now + list.length, number: String(list.length + 1), text: "", type: "CLO" }];
}

function hasObjective(form: PromptForm): boolean {
  const objectives = objectivesOf(form);
  return typeof objectives === "string" ? objectives.trim() !== "" : objectives.some((o) => !blank(o.text));
}

export function isFormComplete(form: PromptForm): boolean {
  const required = ["assignmentType", "programType", "programLevel", "subjectArea"].every((key) => !blank(form[key])) && !emptyRich(form.assignmentDescription);
  const criteria = form.criteriaType === "ai-suggested" || (form.criteriaType === "user-provided" && !emptyRich(form.userCriteria));
  return required && criteria && hasObjective(form);
}


/** How many criteria the Assignment Details' grading criteria list, when 1 to 8. */
export function countDetailsCriteria(gradingCriteria: unknown): number | null {
  if (emptyRich(gradingCriteria)) return null;
  const lines = textOf(gradingCriteria)
    .replace(/<br\s*\/?>|<\/p>|<\/li>/gi, "\n")
    .replace(/<[^>]*>/g, "")
    .trim()
    .split("\n")
    .filter((line) => line.trim() !== "");
  return lines.length >= 1 && lines.length <= 8 ? lines.length : null;
}

/**
 * The changes "Import Data" makes from the session's Assignment Details. A
 * field the details leave empty keeps what the form holds: a placeholder only
 * fills a field nobody typed into.
 */
export function importFromDetails(form: PromptForm, details: Partial<AssignmentDetails>, now: number = Date.now()): PromptForm {
  const given = (key: keyof AssignmentDetails): string => (emptyRich(details[key]) ? "" : textOf(details[key]).trim());
  const kept = (field: string, placeholder: string): string => (emptyRich(form[field]) ? placeholder : textOf(form[field]));
  const from = (key: keyof AssignmentDetails, field: string, placeholder: string): string => given(key) || kept(field, placeholder);
  const weight = integer(given("weightPercentage"));
  const seen = new Set<number>();
  let fresh = now;
  const objectives = (details.clos ?? [])
    .filter((c) => !blank(c.text))
    .map((c) => {
      let id = seen.has(c.id) ? fresh++ : c.id;
      while (seen.has(id)) id = fresh++;
      seen.add(id);
      return { id, number: c.number, text: c.text, type: c.type };
    });
  const criteria = details.gradingCriteria;
  const userProvided = !emptyRich(criteria);
  const ownCriteria = !emptyRich(form.userCriteria);
  return {
    ...form,
    assignmentType: from("assignmentTitle", "assignmentType", "Assignment"),
    programLevel: from("programLevel", "programLevel", "Semester 1"),
    subjectArea: from("subjectArea", "subjectArea", "General Studies"),
    assignmentDescription: from("assignmentDescription", "assignmentDescription", "Assignment description imported from assignment prompt."),
    rationale: from("rationale", "rationale", ""),
    weightPercentage: from("weightPercentage", "weightPercentage", ""),
    totalPoints: weight !== null ? String(weight * 4) : kept("totalPoints", "100"),
    passingThreshold: blank(form.passingThreshold) ? "60" : textOf(form.passingThreshold),
    learningObjectives: objectives.length > 0 || !hasObjective(form) ? objectives : (form.learningObjectives ?? []),
    specialConsiderations: from("specialInstructions", "specialConsiderations", ""),
    criteriaType: userProvided ? "user-provided" : ownCriteria ? textOf(form.criteriaType) : "ai-suggested",
    userCriteria: userProvided ? textOf(criteria).trim() : ownCriteria ? textOf(form.userCriteria) : "",
    numCriteria: blank(form.numCriteria) ? "5" : textOf(form.numCriteria),
    timeFrameUnit: blank(form.timeFrameUnit) ? "weeks" : textOf(form.timeFrameUnit),
    studentPopulation: blank(form.studentPopulation) ? "Mixed Ability" : textOf(form.studentPopulation),
    timeFrameNumber: blank(form.timeFrameNumber) ? "" : textOf(form.timeFrameNumber),
    achievementLevels: "7",
  };
}

// ---- the form file ----

export const FORM_FILE_TYPE = "ai-rubric-prompt-data";
const slug = (form: PromptForm): string => textOf(form.assignmentType).replace(/\s+/g, "-").toLowerCase();

export function formFileName(form: PromptForm, now: Date = new Date()): string {
  return `ai-rubric-prompt-data-${slug(form) || "untitled"}-${now.toISOString().slice(0, 10)}.json`;
}

export function formFileText(form: PromptForm, now: Date = new Date()): string {
  return JSON.stringify({ ...form, exportDate: now.toISOString(), version: "1.0", type: FORM_FILE_TYPE }, null, 2);
}

export function promptFileName(form: PromptForm): string {
  return `ai-rubric-prompt-${slug(form)}.txt`;
}

const UNSAFE_KEYS = new Set(["__proto__", "constructor", "prototype"]);

export type FormFileRead = { ok: true; fields: PromptForm; exportDate: string | null } | { ok: false; error: string };

export function readFormFile(fileText: string): FormFileRead {
  let value: unknown;
  try {
    value = JSON.parse(fileText.replace(/^\uFEFF/, ""));
  } catch {
    return { ok: false, error: "Error importing file: Please ensure it's a valid JSON file." };
  }
  if (typeof value !== "object" || value === null || Array.isArray(value) || (value as Record<string, unknown>).type !== FORM_FILE_TYPE)
    return { ok: false, error: "Invalid file type. Please select an AI Rubric Prompt data file." };
  const fields: PromptForm = {};
  for (const [key, member] of Object.entries(value as JsonObject)) {
    if (UNSAFE_KEYS.has(key) || key === "exportDate" || key === "version" || key === "type") continue;
    fields[key] = member;
  }
  const exportDate = (value as Record<string, unknown>).exportDate;
  return { ok: true, fields, exportDate: typeof exportDate === "string" ? exportDate : null };
}

// ---- the prompt ----

const CRITERION_LINE = /^(?:\*\*|•|\d+[.)] )/;

export function userCriteriaCount(criteriaText: string): number {
  const lines = criteriaText.split("\n").map((line) => line.trim());
  const marked = lines.filter((line) => CRITERION_LINE.test(line)).length;
  return marked > 0 ? marked : lines.filter((line) => line !== "").length;
}

function objectivesText(form: PromptForm): string {
  const objectives = objectivesOf(form);
  if (typeof objectives === "string") return objectives.trim() === "" ? "To be determined based on assignment type" : objectives;
  const lines = objectives.filter((o) => !blank(o.text)).map((o) => `${textOf(o.type)}${textOf(o.number)}: ${textOf(o.text)}`);
  return lines.length > 0 ? lines.join("\n") : "To be determined based on assignment type";
}

const multiplierText = (m: number): string => String(m);

export function composeRubricPrompt(form: PromptForm): string {
  const diploma = form.courseType === "diploma";
  const optionA = form.acceptableLevelOption === "A";
  const option = optionA ? "A" : "B";
  const T = thresholdOf(form);
  const P = totalPointsOf(form);
  const C = diploma ? "Diploma" : "Degree";
  const levels = promptLevels(form.courseType, form.acceptableLevelOption);
  const acceptable = levels[3]?.multiplier ?? 0.7;
  const description = fieldHtmlToText(form.assignmentDescription);
  const rationale = fieldHtmlToText(form.rationale);
  const assignmentType = textOf(form.assignmentType);
  const subjectArea = textOf(form.subjectArea);
  const userProvided = form.criteriaType === "user-provided" && !blank(form.userCriteria);
  const criteriaText = userProvided ? fieldHtmlToText(form.userCriteria) : "";
  const N = userProvided ? userCriteriaCount(criteriaText) : textOf(form.numCriteria) || "5";
  const timeFrame = blank(form.timeFrameNumber) ? "Standard assignment duration" : `${textOf(form.timeFrameNumber)} ${textOf(form.timeFrameUnit) || "weeks"}`;

  const criteriaBlock = userProvided
    ? [
        "**User-Specified Criteria to Include:**",
        criteriaText,
        "",
        `Please use these criteria as the basis for your rubric. You may refine the names and add detailed descriptions, but ensure all listed criteria are included. The number of criteria must match exactly the number of criteria listed above (${N}). Do not add extra criteria or merge listed criteria.`,
      ]
    : [
        "**Criteria Generation:**",
        `Please suggest ${N} appropriate criteria for this ${subjectArea} assignment. Base your suggestions on best practices for ${assignmentType} assessment and the specified learning context.`,
      ];

  const template = {
    assignmentInfo: {
      title: assignmentType,
      description,
      weight: integer(form.weightPercentage) ?? 25,
      totalPoints: P,
      passingThreshold: T,
      dueDate: "2025-04-15",
      courseCode: "COURSE_CODE",
      instructor: "Instructor Name",
    },
    rubricSettings: {
      programType: C,
      passingThreshold: T,
      acceptableLevelOption: option,
      roundingMethod: "nearestWholeNumber",
      criterionPointDisplay: "highestPointValue",
      useAutoPointValues: true,
    },
    rubricLevels: levels.map((l) => ({ level: l.level, name: l.name, multiplier: l.multiplier, color: l.color, description: l.description, overallComment: l.overallComment })),
    overallAchievementLevels: levels.map((l) => ({
      level: l.level,
      name: l.name,
      multiplier: l.multiplier,
      color: l.color,
      description: l.overallComment,
      pointThreshold: roundHalfUp(P * l.multiplier),
      percentageThreshold: roundHalfUp(l.multiplier * 100),
    })),
    criteria: [
      {
        id: "criterion_id_1",
        name: "Criterion Name 1",
        description: "What this criterion assesses, in at most 500 characters.",
        maxPoints: 25,
        levels: Object.fromEntries(
          levels.map((l) => [
            l.level,
            {
              pointRange: `Calculate from criterion maxPoints × ${multiplierText(l.multiplier)} = ${roundHalfUp(25 * l.multiplier)} pts (for a 25-point criterion)`,
              description: `Describe the observable performance at the ${l.name} level for this criterion, without pass/fail labels.`,
            },
          ]),
        ),
        feedbackLibrary: {
          strengths: ["Sample strength comment 1", "Sample strength comment 2", "Sample strength comment 3", "Sample strength comment 4"],
          improvements: ["Sample improvement comment 1", "Sample improvement comment 2", "Sample improvement comment 3", "Sample improvement comment 4"],
          general: ["Sample general comment 1", "Sample general comment 2", "Sample general comment 3", "Sample general comment 4"],
        },
      },
    ],
  };

  const lines: string[] = [
    "Create a comprehensive educational rubric for the following assignment:",
    "",
    `**Assignment Type:** ${assignmentType}`,
    `**Course Level:** ${textOf(form.programType)} - ${textOf(form.programLevel)}`,
    `**Subject Area:** ${subjectArea}`,
    `**Assignment Description:** ${description}`,
    ...(rationale !== "" ? [`**Assignment Rationale:** ${rationale}`] : []),
    ...criteriaBlock,
    "",
    "**Specific Requirements:**",
    `- Total Points: ${P} points`,
    `- Weight: ${textOf(form.weightPercentage) || "TBD"}% of Final Grade`,
    `- Passing Threshold: ${T}% (minimum percentage required to pass)`,
    `- Number of Criteria: ${N} main criteria`,
    "- Assessment Levels: Use this 7-level system (always exactly 7 levels — do not add or remove levels):",
    ...levels.map((l, i) => `  ${i + 1}. ${l.name} (${multiplierText(l.multiplier)}x multiplier)`),
    "",
    "**Program Type and Passing Threshold Rules:**",
    `This rubric is for a ${C} course.`,
    "If the course is a Diploma course, the minimum passing threshold is 55%.",
    "If the course is a Degree course, the minimum passing threshold is 60%.",
    `The selected passing threshold for this rubric is ${T}%.`,
    "Use the passing threshold only to set the point values and the thresholds of the overall achievement levels.",
    "",
    "IMPORTANT — NO PASS/FAIL LABELS ANYWHERE IN THE JSON:",
    'Do not use the labels "PASSING", "PASSING:", "PASS", "(PASS)", "FAILING", "FAILING:", "FAIL", "(FAIL)", "PASSING THRESHOLD REACHED" or "BELOW PASSING THRESHOLD" in level names, level descriptions, overall comments, criterion-level descriptions or feedback comments.',
    "Use the level names exactly as listed above.",
    "",
    "**Acceptable Level Calculation:**",
    `The selected Acceptable Level Option is Option ${option}.`,
    "- Option A - Threshold-Aligned Acceptable: Acceptable sits at the passing threshold (55% for a Diploma course, 60% for a Degree course).",
    "- Option B - Higher-Standard Acceptable: Acceptable sits at 70%, a clear, functional standard above the minimum threshold.",
    `This rubric uses Option ${option}, so the Acceptable multiplier is ${multiplierText(acceptable)}.`,
    "",
    "**Criterion-Level Point Calculation Rules:**",
    "- Each criterion's level points are its own maxPoints times the level multiplier, rounded to the nearest whole number.",
    "- Use whole numbers only (no decimals).",
    "- Incomplete is always 0 points.",
    "- Exceptional is always the criterion's full maxPoints.",
    "- Unacceptable is about 30% of maxPoints, never just 1 point.",
    "- Show each level's value as its highest point value, not as a range.",
    "",
    "Example for a 25-point criterion:",
    ...levels.map((l) => `  ${l.name}: ${roundHalfUp(25 * l.multiplier)} pts`),
    "",
    "Example for a 20-point criterion:",
    ...levels.map((l) => `  ${l.name}: ${roundHalfUp(20 * l.multiplier)} pts`),
    "",
    "**Output Format Required:**",
    "```json",
    JSON.stringify(template, null, 2),
    "```",
    "",
    "**Important Notes:**",
    userProvided
      ? "- Include all of the user-specified criteria listed above, refining their names and descriptions for this subject area."
      : `- Generate the criteria from best practices for ${assignmentType} assessment in ${subjectArea}.`,
    "",
    "**CRITICAL FORMAT REQUIREMENTS:**",
    '- Use descriptive criterion ids (for example "animation_principles", "technical_execution").',
    '- Every level of every criterion is an object with "pointRange" and "description".',
    "- Work out point values from each criterion's maxPoints and the level multipliers.",
    "- List every level key (incomplete, unacceptable, developing, acceptable, emerging, accomplished, exceptional) for every criterion.",
    "- Use whole numbers only.",
    "- Give Unacceptable a meaningful score (about 30% of maxPoints).",
    "- Fill all three feedback categories (strengths, improvements, general) with 3-5 sample comments each.",
    "- Return valid, complete JSON that can be imported directly into the Rubric Builder.",
    "- Include exactly 7 rubricLevels and 7 matching overallAchievementLevels.",
    "",
    "**LEVEL DESCRIPTION QUALITY REQUIREMENTS:**",
    "1. Make each level description specific to its criterion.",
    "2. Describe observable qualities of the work.",
    "3. Describe the quality of execution and its consistency.",
    "4. Progress clearly from the lowest level to the highest.",
    "5. Do not begin descriptions with pass/fail prefixes.",
    "- A criterion's description is at most 500 characters; level descriptions have no length limit.",
    "- No pass/fail labels in names, levels or feedback.",
    "",
    "**Additional Context:**",
    `- Learning objectives: ${objectivesText(form)}`,
    `- Student population: ${textOf(form.studentPopulation) || "Mixed ability"}`,
    `- Time frame: ${timeFrame}`,
    `- Special considerations: ${fieldHtmlToText(form.specialConsiderations) || "None specified"}`,
    "",
    "Please provide the complete rubric as a ready-to-import JSON file, either as a downloadable file or in one clearly delimited code block. Include a feedback library for every criterion: strengths (what the student did well), improvements (what to work on) and general (overall remarks).",
    "All three feedback categories (strengths, improvements, general) are required for the rubric to function properly.",
    "",
    "**FINAL VERIFICATION CHECKLIST:**",
    "- ✓ Exactly 7 rubricLevels",
    "- ✓ Exactly 7 matching overallAchievementLevels",
    `- ✓ The passing threshold of ${T}% used in the overall thresholds`,
    "- ✓ No pass/fail labels anywhere",
    "- ✓ Level names exactly as listed",
    "- ✓ Emerging is 0.80 and Accomplished is 0.90",
    "- ✓ Whole numbers only",
    "- ✓ A meaningful Unacceptable value",
    "- ✓ rubricSettings present",
    "- ✓ Complete, valid JSON",
  ];
  return lines.join("\n");
}
