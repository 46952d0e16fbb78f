// A class list reloaded from a new roster file: new students join at the end,
// corrected details are taken over, missing students stay, and the running
// grading session and the grade book follow, all in one change. Pure.

import type { ClassList, Student } from "../model/class-list/classListTypes";
import { reloadedIntoSession } from "../model/class-list/classListMerge";
import { compareRoster, gradeBookAfterReload, mergeRoster } from "../model/class-list/rosterComparison";
import { outcome, type Outcome } from "./outcome";
import type { AssessmentWork } from "./sessionWork";

export interface RosterUpload {
  fileName: string;
  students: readonly Student[];
}

/** Who the reload changed; null when the upload matches the class list. */
export interface RosterReloaded {
  added: Student[];
  corrected: Student[];
  missing: Student[];
  total: number;
}

export function reloadRoster(work: AssessmentWork, upload: RosterUpload, now: Date): Outcome<RosterReloaded | null> {
  const classList = work.classList;
  if (classList === null) return outcome(work, null);
  const comparison = compareRoster(classList.students, upload.students);
  const { added, corrected, missing } = comparison;
  if (added.length + corrected.length + missing.length === 0) return outcome(work, null);
  const merged = mergeRoster(classList, comparison);
  const courseMetadata = { ...(classList.courseMetadata ?? {}), totalStudents: merged.students.length };
  const history = classList.reloadHistory ?? [];
  const nextList: ClassList = {
    ...classList,
    students: merged.students,
    gradingProgress: merged.progress,
    courseMetadata,
    reloadHistory: [...history, { fileName: upload.fileName, reloadTime: now.toISOString(), added: added.length, updated: corrected.length }],
  };
  const book = work.gradeBook !== null && added.length + corrected.length > 0 ? gradeBookAfterReload(work.gradeBook, comparison, now) : work.gradeBook;
  const parts = reloadedIntoSession(
    { gradingSession: work.gradingSession, gradeBook: book },
    { mergedStudents: merged.students, mergedProgress: merged.progress, courseMetadata },
    now,
  );
  return outcome({ ...work, classList: nextList, ...parts }, { added, corrected, missing, total: merged.students.length });
}
