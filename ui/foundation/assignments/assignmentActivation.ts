// What making an assignment active does to the session, as one pure change:
// the session takes the assignment's letter, number and name, its details
// into the Assignment Details form, its grade item as the one graded into,
// and the rubric the user agreed to take. The questions are asked before.

import { openRubric } from "../assessment/rubricActs";
import type { AssessmentWork } from "../assessment/sessionWork";
import type { AssignmentInfo, AssignmentSummary } from "../bridge/projectTypes";
import type { JsonObject, JsonValue } from "../json/jsonValue";
import { plainDetails, readAssignmentDetails, shownDetails, type AssignmentDetails } from "../model/assignmentDetails";
import type { GradeItem, Gradebook } from "../model/gradebook/gradebookTypes";
import type { Rubric } from "../model/rubric";
import type { SessionMetadata } from "../session/sessionCode";
import { jsonText } from "../json/unknownMembers";
import { matchGradeItemForAssignment } from "./codes";

/** The assignment details keys that belong to the assignment's info or its file, not to the form. */
export const INFO_KEYS: readonly string[] = ["app", "letter", "number", "name", "description", "savedDate", "version"];

type AssignmentNaming = Pick<AssignmentInfo, "letter" | "number" | "name">;

/** The session details with what the assignment has of letter, number and name. */
export function metadataFromAssignment(metadata: SessionMetadata, info: AssignmentNaming): SessionMetadata {
  return {
    ...metadata,
    assignmentLetter: info.letter.trim() === "" ? metadata.assignmentLetter : info.letter.trim().toUpperCase(),
    assignmentNumber: info.number > 0 ? info.number : metadata.assignmentNumber,
    sessionName: info.name.trim() === "" ? metadata.sessionName : info.name,
  };
}

function blankValue(value: JsonValue): JsonValue {
  if (Array.isArray(value)) return [];
  if (typeof value === "string") return "";
  return value;
}

/**
 * The form with each list emptied and each text blanked (other values kept),
 * then overlaid with the details but for the members `leaveOut` names.
 */
export function detailsForm(form: Partial<AssignmentDetails>, details: Partial<AssignmentDetails>, leaveOut: readonly string[] = []): Partial<AssignmentDetails> {
  const next: JsonObject = {};
  // Defined, not assigned: the names come from files.
  const put = (key: string, value: JsonValue): void => void Object.defineProperty(next, key, { value, enumerable: true, writable: true, configurable: true });
  for (const [key, value] of Object.entries(plainDetails(form))) put(key, blankValue(value));
  for (const [key, value] of Object.entries(plainDetails(details))) if (!leaveOut.includes(key)) put(key, value);
  return readAssignmentDetails(next) ?? {};
}

/** The session's info taken from the assignment; the same work when it already has it. */
export function takeAssignmentInfo(work: AssessmentWork, info: AssignmentNaming): AssessmentWork {
  const current = work.sessionMetadata;
  const next = metadataFromAssignment(current, info);
  const same = next.assignmentLetter === current.assignmentLetter && next.assignmentNumber === current.assignmentNumber && next.sessionName === current.sessionName;
  return same ? work : { ...work, sessionMetadata: next };
}

/**
 * The form as the page shows it, blanked and filled with the assignment's
 * details (as a file gave them), so what the details lack shows empty; the
 * same work when that changes nothing.
 */
export function takeAssignmentDetails(work: AssessmentWork, details: unknown, leaveOut: readonly string[]): AssessmentWork {
  // assignment.json may be hand-made or older: its details take the record's shape like any other file's.
  const form = detailsForm(shownDetails(work.assignmentPromptFormData), readAssignmentDetails(details) ?? {}, leaveOut);
  return jsonText(form) === jsonText(work.assignmentPromptFormData) ? work : { ...work, assignmentPromptFormData: form };
}

/** The grade item of the grade book the assignment grades into, null when none matches. */
export function gradeItemFor(book: Gradebook, assignment: AssignmentNaming): GradeItem | null {
  return matchGradeItemForAssignment(book.projects, assignment);
}

/** The grade book's chosen grade item, the assignment's (none when nothing matches); the same work without a grade book or when it is chosen. */
export function selectAssignmentGradeItem(work: AssessmentWork, assignment: AssignmentNaming): AssessmentWork {
  const book = work.gradeBook;
  if (book === null) return work;
  const id = gradeItemFor(book, assignment)?.id ?? null;
  if (book.metadata?.selectedProjectId === id) return work;
  return { ...work, gradeBook: { ...book, metadata: { ...book.metadata, selectedProjectId: id } } };
}

export interface ActivationInput {
  assignment: AssignmentNaming & Pick<AssignmentSummary, "details">;
  /** The rubric the session takes, or null to keep its own (none found, the same one, or the user kept it). */
  rubric: Rubric | null;
}

/** The session after `assignment` became the active one. */
export function activateAssignment(work: AssessmentWork, { assignment, rubric }: ActivationInput): AssessmentWork {
  let next = takeAssignmentInfo(work, assignment);
  if (assignment.details !== null) next = takeAssignmentDetails(next, assignment.details, INFO_KEYS);
  next = selectAssignmentGradeItem(next, assignment);
  return rubric === null ? next : openRubric(next, rubric);
}

/** The session after a new assignment was made with these details: its info, and the form filled with them. */
export function takeCreatedAssignment(work: AssessmentWork, info: AssignmentNaming, details: Partial<AssignmentDetails>): AssessmentWork {
  return takeAssignmentDetails(takeAssignmentInfo(work, info), details, []);
}
