// Class-list rows for tests: a student with only what a test names filled in.

import type { ClassList, GradingProgress, Student } from "../model/class-list/classListTypes";

export const rosterStudent = (id: string, name = id, extra: Partial<Student> = {}): Student => ({
  component: "", id, name, email: `${id}@x.test`, program: "", level: "", campus: "", status: "", ...extra,
});

/** Ann, Ben and Cal (ids A, B, C) with `progress`. */
export const threeStudentList = (progress: GradingProgress[]): ClassList => ({
  students: [rosterStudent("A", "Ann"), rosterStudent("B", "Ben"), rosterStudent("C", "Cal")],
  gradingProgress: progress,
});
