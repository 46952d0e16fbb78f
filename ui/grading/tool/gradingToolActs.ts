// The Grading Tool's acts on the session, each one change of its work: the
// rubric loaded on the page, a criterion's comment bank kept in the rubric,
// and the grade-book column graded into. Pure; the page stores the column
// setting each answers beside the call.

import { outcome, type Outcome } from "../../foundation/assessment/outcome";
import { openRubric } from "../../foundation/assessment/rubricActs";
import type { AssessmentWork } from "../../foundation/assessment/sessionWork";
import { chooseColumn, followGradebook, initialColumn } from "../../foundation/model/grading-record/gradeBookSync";
import type { Criterion, Rubric } from "../../foundation/model/rubric";

/** A rubric file read on the page without a rubric becomes the session's rubric. */
export function loadRubric(work: AssessmentWork, rubric: Rubric): AssessmentWork {
  return openRubric(work, rubric);
}

/** The session rubric's criterion `criterionId` after `change` (its comment bank edited); the same work when nothing changed. */
export function changeRubricCriterion(work: AssessmentWork, criterionId: string, change: (criterion: Criterion) => Criterion): AssessmentWork {
  const rubric = work.sharedRubric;
  if (rubric === null) return work;
  let changed = false;
  const criteria = rubric.criteria.map((criterion) => {
    if (criterion.id !== criterionId) return criterion;
    const next = change(criterion);
    changed ||= next !== criterion;
    return next;
  });
  return changed ? openRubric(work, { ...rubric, criteria }) : work;
}

/** The option chosen in the "Grade Book Project" selector: the grade book marks it (N/A too); answers the setting to store. */
export function chooseGradeColumn(work: AssessmentWork, option: string): Outcome<string | null> {
  const chosen = chooseColumn(work.gradeBook, option);
  const same = chosen.book === undefined || chosen.book.metadata.selectedProjectId === work.gradeBook?.metadata.selectedProjectId;
  return outcome(same ? work : { ...work, gradeBook: chosen.book ?? null }, chosen.setting);
}

/**
 * The column after the grade book changed, with `stored` the setting: a column
 * the book no longer has is dropped from its mark. Filling the mark from the
 * setting would change a saved session with no act of the user's, so a live
 * column is only stored. Answers the setting to store (undefined: leave it).
 */
export function followGradeColumn(work: AssessmentWork, stored: string | null): Outcome<string | null | undefined> {
  const book = work.gradeBook;
  const follow = followGradebook(book, initialColumn(book, stored), stored);
  const dropped = follow.book !== undefined && follow.choice === null;
  return outcome(dropped ? { ...work, gradeBook: follow.book ?? null } : work, follow.setting);
}
