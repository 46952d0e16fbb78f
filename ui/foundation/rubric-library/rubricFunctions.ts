// Small rubric functions several pages share: its summary for lists, and
// finding the rubric inside a parsed file.

import { isRecord } from "../json/jsonValue";
import type { Rubric } from "../model/rubric";
import { roundHalfUp } from "../rubric/roundHalfUp";

export { rubricHasContent } from "../model/rubricContent";

export interface RubricSummary {
  criteria: number;
  groups: number;
  levels: number;
  points: number;
  description: string;
}

const lengthOf = (value: unknown): number => (Array.isArray(value) ? value.length : 0);

function pointsOf(value: unknown): number {
  const number = typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : Number.NaN;
  return Number.isFinite(number) ? number : 0;
}

export function rubricSummary(rubric: Partial<Rubric> | null | undefined): RubricSummary {
  const criteria: unknown[] = Array.isArray(rubric?.criteria) ? rubric.criteria : [];
  const points = criteria.reduce<number>((sum, criterion) => sum + (isRecord(criterion) ? pointsOf(criterion.maxPoints) : 0), 0);
  const description = rubric?.assignmentInfo?.description;
  return {
    criteria: criteria.length,
    groups: lengthOf(rubric?.groups),
    levels: lengthOf(rubric?.rubricLevels),
    points: roundHalfUp(points * 100) / 100,
    description: typeof description === "string" ? description : "",
  };
}

/** The rubric in a parsed file: its `rubric` member when it has no criteria of its own, else itself; null when that is no rubric. */
export function asRubric(parsed: unknown): Rubric | null {
  if (!isRecord(parsed)) return null;
  const candidate = isRecord(parsed.rubric) && !("criteria" in parsed) ? parsed.rubric : parsed;
  return isRecord(candidate) && Array.isArray(candidate.criteria) ? (candidate as Rubric) : null;
}
