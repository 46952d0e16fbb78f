// Home's set-up acts, each one change of the session's work: the grade item
// the session is graded into (linked, or added and linked), which gives the
// session its assignment code and name, and those details typed by hand.
// Pure; the page stores the linked item's id in the settings beside the call.

import { outcome, type Outcome } from "../foundation/assessment/outcome";
import { editSessionDetails } from "../foundation/assessment/sessionDetails";
import type { AssessmentWork } from "../foundation/assessment/sessionWork";
import { applyAssignmentCode } from "../foundation/assignments/codes";
import { newGradeItem } from "../foundation/model/gradebook/gradeItems";
import type { GradeItem } from "../foundation/model/gradebook/gradebookTypes";
import type { SessionMetadata } from "../foundation/session/sessionCode";

/** The session graded into `item`, or into no item: the grade book marks it, and the session takes the item's code and name. */
export function linkGradeItem(work: AssessmentWork, item: GradeItem | null): AssessmentWork {
  const book = work.gradeBook;
  const gradeBook = book === null ? book : { ...book, metadata: { ...book.metadata, selectedProjectId: item?.id ?? null } };
  if (item === null && gradeBook === book) return work;
  return { ...work, gradeBook, sessionMetadata: item === null ? work.sessionMetadata : applyAssignmentCode(work.sessionMetadata, item.name) };
}

/** A new item named `name` joins the grade book as it is now and is linked; answers the item. */
export function addGradeItem(work: AssessmentWork, name: string, now: Date): Outcome<GradeItem> {
  const book = work.gradeBook;
  const item = newGradeItem(book?.projects ?? [], now, name);
  const joined = book === null ? work : { ...work, gradeBook: { ...book, projects: [...book.projects, item] } };
  return outcome(linkGradeItem(joined, item), item);
}

/** A project named in Home's prompt: a new linked item with a grade book; without one, only the session's code and name. */
export function nameNewProject(work: AssessmentWork, name: string, now: Date): Outcome<GradeItem | null> {
  if (work.gradeBook !== null) return addGradeItem(work, name, now);
  return outcome({ ...work, sessionMetadata: applyAssignmentCode(work.sessionMetadata, name) }, null);
}

export type AssignmentFields = Partial<Pick<SessionMetadata, "assignmentLetter" | "assignmentNumber" | "sessionName">>;

/** The assignment's letter, number or name as typed on Home: the session's details, as the shell edits them. */
export function editAssignment(work: AssessmentWork, fields: AssignmentFields): AssessmentWork {
  return editSessionDetails(work, fields);
}
