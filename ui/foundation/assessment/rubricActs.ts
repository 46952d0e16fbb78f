// Acts on the session's rubric that several pages start: a rubric opened or
// pushed from a page, and its link to the rubric library kept by what the
// library did. Each answers the same work when nothing changes.

import { readRubric, stripLibraryId, type Rubric } from "../model/rubric";
import type { AssessmentWork } from "./sessionWork";

/** `rubric` as the session's rubric, read once here so the session holds only read rubrics. */
export function openRubric(work: AssessmentWork, rubric: Rubric | null): AssessmentWork {
  const next = rubric === null ? null : readRubric(rubric);
  return next === work.sharedRubric ? work : { ...work, sharedRubric: next };
}

const linkedTo = (work: AssessmentWork, libraryId: string): boolean => work.sharedRubric !== null && work.sharedRubric.libraryId === libraryId;

/** The library's new version of its rubric `libraryId` (renamed, edited) in place of the session's, while the session's is that one. */
export function takeLibraryVersion(work: AssessmentWork, libraryId: string, rubric: Rubric): AssessmentWork {
  return linkedTo(work, libraryId) ? openRubric(work, { ...rubric, libraryId }) : work;
}

/** The library rubric `libraryId` was deleted: the session's rubric, while it is that one, keeps its content without the link. */
export function unlinkRubric(work: AssessmentWork, libraryId: string): AssessmentWork {
  const open = work.sharedRubric;
  return open !== null && linkedTo(work, libraryId) ? { ...work, sharedRubric: stripLibraryId(open) } : work;
}

/** The session's rubric, while it is still `seen`, linked to the library rubric it equals. */
export function linkRubric(work: AssessmentWork, seen: Rubric, libraryId: string): AssessmentWork {
  return work.sharedRubric === seen && seen.libraryId !== libraryId ? { ...work, sharedRubric: { ...seen, libraryId } } : work;
}
