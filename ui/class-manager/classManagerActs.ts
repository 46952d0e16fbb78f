// The Class Manager's own acts on the session, each one change of its work:
// the class's program type, and the progress brought in step before an export.

import { withGradesProgress } from "../foundation/assessment/gradeOperations";
import { outcome, type Outcome } from "../foundation/assessment/outcome";
import type { AssessmentWork } from "../foundation/assessment/sessionWork";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { normalizeProgramType } from "../foundation/policies/gradingScales";

/** The class list's program type chosen in the page's selector, normalised ("Degree" for none); answers the type. */
export function chooseClassProgram(work: AssessmentWork, choice: string): Outcome<string> {
  const programType = normalizeProgramType(choice) ?? "Degree";
  const list = work.classList;
  if (list === null || list.courseMetadata?.programType === programType) return outcome(work, programType);
  return outcome({ ...work, classList: { ...list, courseMetadata: { ...(list.courseMetadata ?? {}), programType } } }, programType);
}

/** The class list with its progress after the saved grades, as every class export reads it; answers that list. */
export function progressInStep(work: AssessmentWork, now: Date): Outcome<ClassList | null> {
  const next = withGradesProgress(work, now);
  return outcome(next, next.classList);
}
