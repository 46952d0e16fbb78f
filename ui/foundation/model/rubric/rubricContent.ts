// Whether a rubric holds anything the user wrote: an empty one (the
// Rubric Builder's blank start) is not worth keeping or asking about.

import { isRecord, nonBlankText } from "../../json/jsonValue";
import { UNKNOWN_MEMBERS, type UnknownMembers } from "../../json/unknownMembers";

function listOrEmpty(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

function feedbackHasComments(library: unknown): boolean {
  if (!isRecord(library)) return false;
  // A read library keeps its further lists apart with its unknown members.
  const kept = (library as UnknownMembers)[UNKNOWN_MEMBERS] ?? {};
  return [...Object.values(library), ...Object.values(kept)].some((list) => Array.isArray(list) && list.length > 0);
}

function criterionHasContent(criterion: unknown): boolean {
  if (!isRecord(criterion)) return false;
  if (nonBlankText(criterion.name) !== null || nonBlankText(criterion.description) !== null) return true;
  const levels = isRecord(criterion.levels) ? Object.values(criterion.levels) : [];
  if (levels.some((cell) => isRecord(cell) && nonBlankText(cell.description) !== null)) return true;
  return feedbackHasComments(criterion.feedbackLibrary);
}

/** True when the rubric has a title, a description, groups, several criteria, any criterion text or an overall comment. */
export function rubricHasContent(rubric: unknown): boolean {
  if (!isRecord(rubric)) return false;
  const info = isRecord(rubric.assignmentInfo) ? rubric.assignmentInfo : {};
  if (nonBlankText(info.title) !== null || nonBlankText(info.description) !== null) return true;
  if (listOrEmpty(rubric.groups).length > 0) return true;
  const criteria = listOrEmpty(rubric.criteria);
  if (criteria.length > 1 || criteria.some(criterionHasContent)) return true;
  return listOrEmpty(rubric.overallAchievementLevels).some((level) => isRecord(level) && nonBlankText(level.overallComment) !== null);
}
