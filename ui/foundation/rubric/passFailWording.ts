// Older rubric files carry pass and fail wording in their level texts
// ("PASS: Good work", "Exceptional (PASS)"). The pass mark now comes from the
// grading policy, so imported rubrics are read without it.

import { isRecord } from "../json/jsonValue";

// Leading blanks and tags are kept; the word, a separator and the blanks after it go.
const LEADING_WORDING =
  /^((?:\s|<[^<>]*>)*)(?:PASSING THRESHOLD REACHED|BELOW PASSING THRESHOLD|BELOW THE PASSING THRESHOLD|PASSING|FAILING|PASS|FAIL)\s*[:\-\u2013\u2014]\s*/i;
const TRAILING_WORDING = /[([](?:PASSING|FAILING|PASS|FAIL)[)\]]\s*$/i;

/** The text without a leading "PASS:"-style prefix and a trailing "(PASS)"-style mark. */
export function withoutPassFailWording(text: string): string {
  let result = text.replace(LEADING_WORDING, "$1");
  const trailing = TRAILING_WORDING.exec(result);
  if (trailing !== null) result = result.slice(0, trailing.index).trimEnd();
  return result;
}

function cleanText<T>(value: T): T {
  return (typeof value === "string" ? withoutPassFailWording(value) : value) as T;
}

const LEVEL_TEXT_FIELDS = ["name", "description", "overallComment"] as const;

function cleanLevel(level: unknown): unknown {
  if (!isRecord(level)) return level;
  const copy: Record<string, unknown> = { ...level };
  for (const field of LEVEL_TEXT_FIELDS) {
    if (Object.hasOwn(copy, field)) copy[field] = cleanText(copy[field]);
  }
  return copy;
}

function cleanLevelList(levels: unknown): unknown {
  return Array.isArray(levels) ? levels.map(cleanLevel) : levels;
}

/** A criterion's cells: a list of levels, or a map whose texts are cleaned directly and whose objects as levels. */
function cleanCriterionLevels(levels: unknown): unknown {
  if (Array.isArray(levels)) return levels.map(cleanLevel);
  if (!isRecord(levels)) return levels;
  const copy: Record<string, unknown> = {};
  for (const [key, cell] of Object.entries(levels)) copy[key] = isRecord(cell) ? cleanLevel(cell) : cleanText(cell);
  return copy;
}

function cleanFeedbackLibrary(library: unknown): unknown {
  if (!isRecord(library)) return library;
  const copy: Record<string, unknown> = {};
  for (const [key, comments] of Object.entries(library)) copy[key] = Array.isArray(comments) ? comments.map(cleanText) : comments;
  return copy;
}

function cleanCriterion(criterion: unknown): unknown {
  if (!isRecord(criterion)) return criterion;
  const copy: Record<string, unknown> = { ...criterion };
  if (Object.hasOwn(copy, "levels")) copy.levels = cleanCriterionLevels(copy.levels);
  if (Object.hasOwn(copy, "feedbackLibrary")) copy.feedbackLibrary = cleanFeedbackLibrary(copy.feedbackLibrary);
  return copy;
}

function cleanGroup(group: unknown): unknown {
  if (!isRecord(group)) return group;
  const copy: Record<string, unknown> = { ...group };
  if (Object.hasOwn(copy, "levels")) copy.levels = cleanLevelList(copy.levels);
  return copy;
}

/**
 * A copy of the rubric with pass and fail wording removed from its level
 * texts (rubric, overall and group levels), its criterion cells and its
 * feedback comments. Every other field is copied unchanged; a value that is
 * not an object is answered as it is.
 */
export function normalizeRubric<T>(rubric: T): T {
  if (!isRecord(rubric)) return rubric;
  const copy: Record<string, unknown> = { ...rubric };
  if (Object.hasOwn(copy, "rubricLevels")) copy.rubricLevels = cleanLevelList(copy.rubricLevels);
  if (Object.hasOwn(copy, "overallAchievementLevels")) copy.overallAchievementLevels = cleanLevelList(copy.overallAchievementLevels);
  if (Array.isArray(copy.groups)) copy.groups = copy.groups.map(cleanGroup);
  if (Array.isArray(copy.criteria)) copy.criteria = copy.criteria.map(cleanCriterion);
  return copy as T;
}
