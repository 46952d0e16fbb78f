// A class list's progress entries follow the session's saved grades, so every
// page that shows how far the class has come (the status bar, the sidebar,
// the Class Manager, the class exports) counts the same students.

import { defaultProgress } from "../model/class-list/classListMerge";
import type { ClassList, GradingProgress } from "../model/class-list/classListTypes";
import type { GradeStatus } from "../model/grading-record/gradingRecordTypes";

/** The progress list after the saved grades; the same list when nothing changed. It only raises a status. */
export function syncGradingProgress(
  classList: ClassList,
  statusOf: (studentId: string) => GradeStatus,
  now: Date,
): GradingProgress[] {
  const progress = classList.gradingProgress;
  let changed = false;
  const next = classList.students.map((student, index) => {
    const record = progress[index] ?? defaultProgress();
    const status = statusOf(student.id);
    if (status === "none") {
      if (progress[index] === undefined) changed = true;
      return record;
    }
    const gradeType = status;
    const done: GradingProgress["status"] = status === "final" ? "completed_final" : "completed_draft";
    if (record.gradeType === gradeType && record.status === done && progress[index] !== undefined) return record;
    changed = true;
    return { ...record, gradeType, status: done, lastModified: record.lastModified ?? now.toISOString() };
  });
  return changed ? next : progress;
}

/** The entry once the student's grade was saved as `gradeType` now. */
export function progressAfter(progress: GradingProgress | undefined, gradeType: "final" | "draft", now: Date): GradingProgress {
  return {
    ...(progress ?? {}),
    status: gradeType === "final" ? "completed_final" : "completed_draft",
    gradeType,
    lastModified: now.toISOString(),
  };
}

/**
 * The class list with the student's entry as the grade just saved: a final
 * grade or an unlock sets it; a draft only raises it (a draft beside a final
 * grade leaves it final). The same list when nothing changed.
 */
export function progressWithGrade(list: ClassList | null, studentId: string, saved: "final" | "unlocked" | "draft", statusOf: (studentId: string) => GradeStatus, now: Date): ClassList | null {
  if (list === null) return list;
  if (saved === "draft") {
    const gradingProgress = syncGradingProgress(list, statusOf, now);
    return gradingProgress === list.gradingProgress ? list : { ...list, gradingProgress };
  }
  const index = list.students.findIndex((student) => student.id === studentId);
  if (index < 0) return list;
  const gradingProgress = [...list.gradingProgress];
  gradingProgress[index] = progressAfter(gradingProgress[index], saved === "final" ? "final" : "draft", now);
  return { ...list, gradingProgress };
}
