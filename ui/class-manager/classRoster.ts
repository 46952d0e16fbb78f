// The roster's rules: a row's state, the class counts and the batch start's message. Pure.

import type { ClassList, GradingProgress } from "../foundation/model/class-list/classListTypes";
import type { GradeStatus } from "../foundation/assessment/gradeOperations";
import { textOf } from "../foundation/json/jsonValue";
import type { Rubric } from "../foundation/model/rubric";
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

/** The message that starts batch grading: the rubric, the class and its course, and the first student. */
export function batchStartedMessage(classList: ClassList, rubric: Rubric, evaluator: string): string {
  const meta = classList.courseMetadata ?? {};
  return [
    "\ud83c\udfaf Batch Grading Started!",
    "",
    `Rubric: ${textOf(rubric.assignmentInfo?.title) || "Untitled"}`,
    `Students: ${classList.students.length}`,
    `Course: ${textOf(meta.courseCode) || "N/A"} - ${textOf(meta.courseName) || "N/A"}`,
    `Course Professor: ${textOf(meta.instructor) || textOf(meta.professors) || "N/A"}`,
    ...(evaluator === "" ? [] : [`Course Evaluator: ${evaluator}`]),
    `Term: ${textOf(meta.term) || "N/A"}`,
    "",
    `Starting with: ${textOf(classList.students[0]?.name) || "First Student"}`,
  ].join("\n");
}
