// The session's program type and the grading policies offered for it: which
// type the session grades with, the order of the choices, and writing a
// chosen type into the class list and the grade book.

import type { ClassList } from "../model/class-list/classListTypes";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import { normalizeProgramType } from "../policies/gradingScales";
import type { GradingPolicy } from "../policies/gradingTypes";
import { nonBlankText } from "../json/jsonValue";

/** The class list's program type, else the grade book's, else the remembered one, normalised; "" when none. */
export function sessionProgramType(classList: ClassList | null, gradeBook: Gradebook | null, remembered: string | null): string {
  const candidates: unknown[] = [classList?.courseMetadata?.programType, gradeBook?.metadata?.programType, remembered];
  const first = candidates.map(nonBlankText).find((text) => text !== null) ?? null;
  return first === null ? "" : (normalizeProgramType(first) ?? "");
}

function servesProgram(policy: GradingPolicy, programType: string): boolean {
  const types = policy.associatedProgramTypes.length > 0 ? policy.associatedProgramTypes : policy.programTypes;
  return types.some((type) => normalizeProgramType(type) === programType);
}

/** The active policies; with a program type, those serving it first, each part in list order. */
export function policyChoices(policies: readonly GradingPolicy[], programType: string): GradingPolicy[] {
  const active = policies.filter((policy) => policy.isActive !== false);
  if (programType === "") return active;
  const serving = active.filter((policy) => servesProgram(policy, programType));
  return [...serving, ...active.filter((policy) => !serving.includes(policy))];
}

export function classListWithProgram(classList: ClassList, programType: string): ClassList {
  return { ...classList, courseMetadata: { ...classList.courseMetadata, programType } };
}

export function gradeBookWithProgram(gradeBook: Gradebook, programType: string): Gradebook {
  return { ...gradeBook, metadata: { ...gradeBook.metadata, programType, gradingPolicy: programType } };
}

/** The program type chosen for the session: its class list and its grade book take it together. */
export function withProgramType<T extends { classList: ClassList | null; gradeBook: Gradebook | null }>(work: T, programType: string): T {
  return {
    ...work,
    classList: work.classList === null ? null : classListWithProgram(work.classList, programType),
    gradeBook: work.gradeBook === null ? null : gradeBookWithProgram(work.gradeBook, programType),
  };
}
