// What holds of the session after every write, kept inside that write: the
// class's progress follows the saved grades. The store applies it to each
// write, so no act can forget it. Only a write that changes the drafts, the
// final grades or the class list is looked at, so a write that changes none of
// them (the page shown, a field typed) never changes the progress with it.

import { getGradeStatus } from "./gradeOperations";
import { syncGradingProgress } from "./progressSync";
import type { AssessmentWork } from "./sessionWork";

/** The session with its class's progress raised to its saved grades; the same session when it already is. */
export function withGradesProgress(work: AssessmentWork, now: Date): AssessmentWork {
  if (work.classList === null) return work;
  const gradingProgress = syncGradingProgress(work.classList, (id) => getGradeStatus(work, id), now);
  return gradingProgress === work.classList.gradingProgress ? work : { ...work, classList: { ...work.classList, gradingProgress } };
}

/** `after`, the session a write makes of `before`, with what must hold of it kept. */
export function withInvariants(before: AssessmentWork, after: AssessmentWork, now: Date): AssessmentWork {
  if (after === before) return after;
  const gradesOrList = after.drafts !== before.drafts || after.finalGrades !== before.finalGrades || after.classList !== before.classList;
  return gradesOrList ? withGradesProgress(after, now) : after;
}
