// Which students the table shows, in which order: the search over name, id,
// e-mail and student number, then the sort by name, id or final grade. Pure.

import type { FinalGrade, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";

export type SortKey = "name" | "id" | "finalGrade";
export type SortDirection = "asc" | "desc";

export const SORT_CHOICES: readonly { value: SortKey; label: string }[] = [
  { value: "name", label: "Sort by name" },
  { value: "id", label: "Sort by ID" },
  { value: "finalGrade", label: "Sort by final grade" },
];

const SEARCHED_FIELDS = ["name", "id", "email", "studentNumber"] as const;

function matches(student: GradebookStudent, needle: string): boolean {
  return SEARCHED_FIELDS.some((field) => {
    const value = student[field];
    return typeof value === "string" && value.toLowerCase().includes(needle);
  });
}

const byCodeUnits = (first: string, second: string): number => (first < second ? -1 : first > second ? 1 : 0);

/** The students the search finds (the text as typed, in any letter case), sorted on a copy; equal keys keep their order. */
export function shownStudents(
  students: readonly GradebookStudent[],
  search: string,
  sortKey: SortKey,
  direction: SortDirection,
  finalGrades: ReadonlyMap<string, FinalGrade>,
): GradebookStudent[] {
  const needle = search.toLowerCase();
  const found = needle === "" ? [...students] : students.filter((student) => matches(student, needle));
  const sign = direction === "asc" ? 1 : -1;
  const compare = (first: GradebookStudent, second: GradebookStudent): number => {
    if (sortKey === "finalGrade") return (finalGrades.get(first.id)?.percentage ?? 0) - (finalGrades.get(second.id)?.percentage ?? 0);
    if (sortKey === "id") return byCodeUnits(String(first.id).toLowerCase(), String(second.id).toLowerCase());
    return byCodeUnits((typeof first.name === "string" ? first.name : "").toLowerCase(), (typeof second.name === "string" ? second.name : "").toLowerCase());
  };
  return found.sort((first, second) => sign * compare(first, second));
}
