// The Assignment Details page's acts on the session's record: each is one
// write, over the record as the session holds it (the page shows the default
// record under it).

import type { AssessmentWork } from "../../foundation/assessment/sessionWork";
import { overlaidDetails, withFolderNumber, type AssignmentDetails } from "../../foundation/model/assignmentDetails";

/**
 * The record with `changes` set (a typed assignment number carries the
 * submission folder number along); members the changes lack keep their
 * values. The same work when nothing changes.
 */
export function editDetails(work: AssessmentWork, changes: Partial<AssignmentDetails>): AssessmentWork {
  const current = work.assignmentPromptFormData;
  const next = withFolderNumber(changes);
  const keys = Object.keys(next) as (keyof AssignmentDetails)[];
  if (Object.getOwnPropertySymbols(next).length === 0 && keys.every((key) => Object.hasOwn(current, key) && Object.is(current[key], next[key]))) return work;
  return { ...work, assignmentPromptFormData: overlaidDetails(current, next) };
}
