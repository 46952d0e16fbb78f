// The Class Manager's own acts on the session, each one change of its work:
// the class's program type and the start of batch grading.

import { declareAct } from "../foundation/assessment/actRunner";
import { initializeGradingSession } from "../foundation/assessment/gradingFlow";
import { outcome, type Outcome } from "../foundation/assessment/outcome";
import type { AssessmentWork } from "../foundation/assessment/sessionWork";
import { textOf } from "../foundation/json/jsonValue";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { normalizeProgramType } from "../foundation/policies/gradingScales";
import { batchStartedMessage } from "./classRoster";

export const NO_STUDENTS_TO_GRADE = "No students available for grading.";
export const RUBRIC_NEEDED = "Please load a rubric before starting batch grading.";

/**
 * The program type the page shows and applies: the class list's, else the
 * stored selection, else the first of the program defaults, else "Degree".
 */
export function classProgramType(list: ClassList | null, stored: string | null, defaults: Readonly<Record<string, unknown>>): string {
  return normalizeProgramType(textOf(list?.courseMetadata?.programType)) ?? normalizeProgramType(stored) ?? Object.keys(defaults)[0] ?? "Degree";
}

/** The class list's program type chosen in the page's selector, normalised ("Degree" for none); answers the type. */
export function chooseClassProgram(work: AssessmentWork, choice: string): Outcome<string> {
  const programType = normalizeProgramType(choice) ?? "Degree";
  const list = work.classList;
  if (list === null || list.courseMetadata?.programType === programType) return outcome(work, programType);
  return outcome({ ...work, classList: { ...list, courseMetadata: { ...(list.courseMetadata ?? {}), programType } } }, programType);
}

/**
 * "Start batch grading": the run begins at the class's first student and the
 * Grading Tool shows, in one change. Answers the message the page shows: why
 * nothing started, or what did.
 */
export function startBatchGrading(work: AssessmentWork, now: Date): Outcome<string> {
  const list = work.classList;
  if (list === null || list.students.length === 0) return outcome(work, NO_STUDENTS_TO_GRADE);
  const rubric = work.sharedRubric;
  if (rubric === null) return outcome(work, RUBRIC_NEEDED);
  // The message names the evaluator the record had when the run was started.
  const message = batchStartedMessage(list, rubric, textOf(work.gradingData.course.evaluator));
  const started = initializeGradingSession(work, list, undefined, now);
  return outcome({ ...started.work, activeTab: "grading-tool" }, message, started.notice);
}

/** "Start batch grading"; the user is told why nothing started, or what did. */
export const startBatchAct = declareAct<void, string>({
  change: (work, _input, { now }) => startBatchGrading(work, now),
  message: (said) => said,
});

/** The "Program Type:" selector; answers the type chosen, to be stored as the selection. */
export const chooseProgramAct = declareAct<string, string>({
  change: (work, choice) => chooseClassProgram(work, choice),
});
