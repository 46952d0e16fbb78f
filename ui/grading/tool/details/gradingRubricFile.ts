// The Grading Tool's rule for a rubric file the grader loads: it is taken only
// with the assignment details, criteria and levels that grading needs, its
// pass and fail wording left out, then read as every rubric is.

import { isRecord } from "../../../foundation/json/jsonValue";
import { parseRubricFileText, readRubric, type Rubric } from "../../../foundation/model/rubric";
import { normalizeRubric } from "../../../foundation/rubric/passFailWording";

export const INVALID_RUBRIC = "Invalid rubric format. Please ensure the rubric contains assignmentInfo, criteria, and rubricLevels.";
export const INVALID_JSON = "Error loading rubric: Invalid JSON format";

/** A rubric file's text as a rubric, or the message that refuses it: grading needs its assignment details, criteria and levels. */
export function gradingRubricFromText(text: string): { rubric: Rubric } | { error: string } {
  const parsed = parseRubricFileText(text);
  if (!parsed.ok) return { error: INVALID_JSON };
  const rubric = normalizeRubric(parsed.value);
  if (!isRecord(rubric) || rubric.assignmentInfo === undefined || rubric.assignmentInfo === null || !Array.isArray(rubric.criteria) || !Array.isArray(rubric.rubricLevels)) {
    return { error: INVALID_RUBRIC };
  }
  return { rubric: readRubric(rubric) };
}
