// How far the grading of a class list has come, as the sidebar and the
// status bar show it.

import type { ClassList } from "../model/class-list/classListTypes";
import { roundHalfUp } from "../rubric/roundHalfUp";

export interface GradingProgressSummary {
  completed: number;
  total: number;
  percentage: number;
}

export function gradingProgressSummary(classList: Pick<ClassList, "students" | "gradingProgress"> | null | undefined): GradingProgressSummary {
  const total = Array.isArray(classList?.students) ? classList.students.length : 0;
  const progress = classList?.gradingProgress;
  if (total === 0 || !Array.isArray(progress)) return { completed: 0, total, percentage: 0 };
  const completed = progress.filter((entry) => typeof entry?.status === "string" && entry.status.startsWith("completed")).length;
  return { completed, total, percentage: roundHalfUp((completed / total) * 100) };
}
