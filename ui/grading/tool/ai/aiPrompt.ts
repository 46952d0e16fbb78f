// The AI feedback prompt: the grading of one student as a data object with
// every personal detail scrubbed, and the prompt text around it.

import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import { numberOrNothing, type Rubric } from "../../../foundation/model/rubric";
import { letterGradeForPercent } from "../../../foundation/policies/gradingPolicies";
import { roundHalfUp } from "../../../foundation/rubric/roundHalfUp";
import { commentPlainText } from "../../../foundation/editor/commentHtml";
import { frameNoteLines, frameNotesOf } from "../../../foundation/model/grading-record/mediaRecords";
import { criterionLevels, earnedPoints, oneDecimal, type GradingScore } from "../../../foundation/model/grading-record/gradingScore";
import { OVERALL_FEEDBACK_SECTIONS, scrubProfile, scrubText, type ScrubProfile, type SectionSwitches } from "./scrub";
import { textOf } from "../../../foundation/json/jsonValue";
import { jsonText } from "../../../foundation/json/unknownMembers";

export const NO_RUBRIC = "Please load a rubric before generating an AI feedback prompt.";
export const NO_SECTION = "Turn on at least one overall feedback box to generate an AI feedback prompt.";

export interface PromptInput {
  rubric: Rubric | null;
  record: GradingData;
  score: Pick<GradingScore, "finalScore" | "rawScore" | "penaltyPercentage" | "appliedPolicy" | "total">;
  programType: string;
  switches: SectionSwitches;
}

export function promptProfile(record: GradingData): ScrubProfile {
  return scrubProfile({
    studentName: record.student.name,
    studentId: record.student.id,
    studentEmail: record.student.email,
    staffNames: [record.course.instructor, record.course.evaluator],
  });
}

/** The data object, or null when there is no rubric with criteria. */
export function buildFeedbackData(input: PromptInput): Record<string, unknown> | null {
  const { rubric, record, score } = input;
  if (rubric === null || rubric.criteria.length === 0) return null;
  const criteria = rubric.criteria;
  const profile = promptProfile(record);
  const clean = (value: unknown): string => scrubText(commentPlainText(value), profile);
  // Out of what the page grades against (the criteria's points first), so the AI is told the grade the student gets.
  const total = score.total;
  const percent = total > 0 ? roundHalfUp((score.finalScore / total) * 100) : 0;
  const threshold = numberOrNothing(rubric.assignmentInfo.passingThreshold) ?? 0;
  const penalty = score.penaltyPercentage > 0;
  let withComments = 0;
  const entries = criteria.map((criterion) => {
    const grading = record.rubricGrading[criterion.id];
    const levelKey = grading?.selectedLevel ?? null;
    const level = levelKey === null ? undefined : criterionLevels(rubric, criterion).find((candidate) => candidate.level === levelKey);
    const cell = levelKey === null ? undefined : criterion.levels?.[levelKey];
    const max = numberOrNothing(criterion.maxPoints) ?? 0;
    const earned = levelKey !== null && cell !== undefined ? earnedPoints(rubric, criterion, record) : null;
    const comments = clean(grading?.customComments);
    if (comments !== "" || frameNotesOf(grading).length > 0) withComments += 1;
    return {
      name: textOf(criterion.name),
      description: textOf(criterion.description),
      maxPoints: max,
      earnedPoints: earned === null ? "" : oneDecimal(earned),
      percentage: earned !== null && max > 0 ? roundHalfUp((earned / max) * 100) : 0,
      level: textOf(level?.name),
      levelMeaning: textOf(level?.description),
      levelDescriptor: textOf(cell?.description),
      graderComments: comments,
      frameNotes: frameNoteLines(grading)
        .map((line) => scrubText(line, profile))
        .filter((line) => line !== ""),
    };
  });
  const notes: Record<string, string> = {};
  for (const section of OVERALL_FEEDBACK_SECTIONS) {
    if (input.switches[section.key]) notes[section.jsonKey] = clean(record.feedback[section.key]);
  }
  return {
    course: { code: textOf(record.course.code), name: textOf(record.course.name) },
    assignment: {
      title: textOf(record.assignment.name) || textOf(rubric.assignmentInfo.title),
      description: textOf(rubric.assignmentInfo.description),
      totalPoints: total,
      passingThreshold: threshold,
    },
    gradeData: {
      overallScore: roundHalfUp(score.finalScore),
      rawScore: roundHalfUp(score.rawScore * 10) / 10,
      overallPercentage: percent,
      letterGrade: letterGradeForPercent({ programType: input.programType, percent }).letter ?? "",
      passed: percent >= threshold,
      latePenaltyApplied: penalty,
      latePolicyDescription: penalty ? textOf(score.appliedPolicy?.description) : "",
      criteria: entries,
    },
    graderOverallNotes: notes,
    metadata: { totalCriteria: criteria.length, criteriaWithComments: withComments, personalInformationRemoved: true },
  };
}

const NUMBER_WORDS = ["", "ONE", "TWO", "THREE"];

const TEMPLATE = `NEW SUBMISSION — START FRESH. Do not carry over anything from earlier submissions in this conversation.

You are an experienced college professor writing the overall feedback for one student's graded assignment. The grader has already scored each rubric criterion and typed comments against it. Your job is to turn that criterion-by-criterion grading into {COUNT_PHRASE}: {TITLES}.

GRADING DATA (all personal information has been removed):
{DATA}

HOW TO USE THE DATA:
- The "graderComments" on each criterion are your primary source. Read every one of them.
- "frameNotes", where present, are the grader's comments about specific frames of the animation. Treat them as part of the grader's comments, and keep the frame numbers when you refer to them so the student can find the moment.
- Read each comment together with its criterion: the criterion "name" and "description" say what was being assessed, and "level", "levelDescriptor", "earnedPoints" and "percentage" say how well it was met.
- Do more than summarize. Follow up on the grader's comments: connect related comments from different criteria, explain briefly why each main point matters for that criterion, and say what to do next.
- A criterion with no grader comments can still be mentioned, based on its level and score, but do not invent observations about the work that the grader did not make.
- "graderOverallNotes" holds anything the grader already wrote for the overall sections. Where it has content, keep its points and build on them; where it is empty, write the section from the criterion data alone.
- Keep the feedback consistent with the scores: praise the higher-scoring criteria, and give the most attention to the lower-scoring ones.

WRITE EXACTLY {WRITE_WHAT} (and no others):

{SECTION_BLOCKS}

OUTPUT FORMAT — easy to read, and each section easy to copy on its own:
Each section will be pasted into its own box in the grading tool, so the {SECTION_WORD} must be readable at a glance and copyable one at a time.

If you can create a canvas, artifact or other side-panel document that renders HTML, do this:
- Create ONE small, self-contained HTML page titled "Assignment Feedback" and show it rendered (preview), not as code.
- Lay it out as {CARD_LAYOUT}: {TITLES}.
- Each card has the section heading, the feedback as a normal paragraph that wraps to the width of the page, and its own "Copy" button.
- Each Copy button copies only that card's feedback text (no heading), as plain text, and briefly changes to "Copied" to confirm. Use navigator.clipboard.writeText, and fall back to a hidden textarea with document.execCommand('copy') if that is not available.
- Keep the design clean and readable: a comfortable font size and line height, clear headings, good contrast, and enough spacing between cards. No external libraries, fonts, images or network requests.
- In the chat itself, write one short line saying the feedback is ready. Do not repeat the feedback text in the chat.

If you cannot create a rendered canvas or artifact, write the feedback in the chat instead:
- Put each heading on its own line in bold ({BOLD_TITLES}), followed by that section's text as a normal paragraph.
- Do not put the feedback in code blocks, and add no introduction or closing remarks.

In both cases the feedback text itself is plain prose: no Markdown symbols, no bullet points and no quotation marks around it.

PRIVACY — THIS IS REQUIRED:
- Do not use any person's name. Do not use or invent a name for the student, the professor or the grader, and do not include a student number, email address or signature.
- If a name or other personal detail still appears anywhere in the data, leave it out.
- Do not open the sections with a name or a greeting, and do not sign off.

WRITING STYLE:
- Write as the professor speaking directly to the student, in the second person ("you", "your animation"). Never refer to "the student" in the third person.
- Start each section with the feedback itself, about the work.
- Keep the tone warm, professional, and accessible for a first-year college student.
- Write in plain sentences, no bullet points.
- Do not mention JSON, field names, the rubric data, or how the feedback was produced.
- Base everything on the information above. Do not add facts about the work that are not supported by it.`;

export type PromptResult = { prompt: string } | { message: string };

export function buildFeedbackPrompt(input: PromptInput): PromptResult {
  const sections = OVERALL_FEEDBACK_SECTIONS.filter((section) => input.switches[section.key]);
  const n = sections.length;
  if (n === 0) return { message: NO_SECTION };
  const data = buildFeedbackData(input);
  if (data === null) return { message: NO_RUBRIC };
  const titles = sections.map((section) => section.title).join(", ");
  const fills: Record<string, string> = {
    COUNT_PHRASE: n === 1 ? "one overall feedback section" : `${n} overall feedback sections`,
    TITLES: titles,
    DATA: jsonText(data, 2),
    WRITE_WHAT: n === 1 ? "THIS ONE SECTION" : `THESE ${NUMBER_WORDS[n]} SECTIONS`,
    SECTION_BLOCKS: sections.map((section) => `${section.title}\n${section.guide}`).join("\n\n"),
    SECTION_WORD: n === 1 ? "section" : "sections",
    CARD_LAYOUT: n === 1 ? "one card" : `${n} cards, in this order`,
    BOLD_TITLES: sections.map((section) => `**${section.title}**`).join(", "),
  };
  // One pass, so that text inside the data can never be taken for a placeholder.
  const prompt = TEMPLATE.replace(/\{([A-Z_]+)\}/g, (match, key: string) => fills[key] ?? match);
  return { prompt: prompt.trim() };
}
