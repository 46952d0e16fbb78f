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

/** The class list with the student's entry set as the grade just saved now; the same list without that student. */
export function progressWithGrade(list: ClassList | null, studentId: string, gradeType: "final" | "draft", now: Date): ClassList | null {
  if (list === null) return list;
  const index = list.students.findIndex((student) => student.id === studentId);
  if (index < 0) return list;
  const gradingProgress = [...list.gradingProgress];
  gradingProgress[index] = progressAfter(gradingProgress[index], gradeType, now);
  return { ...list, gradingProgress };
}
