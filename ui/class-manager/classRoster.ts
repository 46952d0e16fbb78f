// The roster's rules: a row's state and the class counts. Pure.

import type { ClassList, GradingProgress } from "../foundation/model/class-list/classListTypes";
import type { GradeStatus } from "../foundation/assessment/gradeOperations";
import { roundHalfUp } from "../foundation/rubric/roundHalfUp";

export type RowState = GradeStatus;

export function rowState(progress: GradingProgress | null | undefined, status: GradeStatus): RowState {
  return progress?.status === "not_started" ? "none" : status;
}

export interface ClassCounts {
  final: number;
  draft: number;
  completed: number;
  total: number;
  percentage: number;
}

export function classGradingCounts(classList: ClassList | null, statusOf: (studentId: string) => GradeStatus): ClassCounts {
  const students = classList?.students ?? [];
  let final = 0;
  let draft = 0;
  students.forEach((student, index) => {
    if (classList?.gradingProgress[index]?.status === "not_started") return;
    const status = statusOf(student.id);
    if (status === "final") final += 1;
    else if (status === "draft") draft += 1;
  });
  const total = students.length;
  const completed = final + draft;
  return { final, draft, completed, total, percentage: total === 0 ? 0 : roundHalfUp((completed / total) * 100) };
}

export function studentCount(count: number): string {
  return `${count} ${count === 1 ? "student" : "students"}`;
}
