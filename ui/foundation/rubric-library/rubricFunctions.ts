// Small rubric functions several pages share: its summary for lists.

import { isRecord, numberOf } from "../json/jsonValue";
import type { Rubric } from "../model/rubric";
import { roundHalfUp } from "../rubric/roundHalfUp";

export { asRubric, rubricHasContent } from "../model/rubric";

export interface RubricSummary {
  criteria: number;
  groups: number;
  levels: number;
  points: number;
  description: string;
}

const lengthOf = (value: unknown): number => (Array.isArray(value) ? value.length : 0);

export function rubricSummary(rubric: Partial<Rubric> | null | undefined): RubricSummary {
  const criteria: unknown[] = Array.isArray(rubric?.criteria) ? rubric.criteria : [];
  const points = criteria.reduce<number>((sum, criterion) => sum + (isRecord(criterion) ? (numberOf(criterion.maxPoints) ?? 0) : 0), 0);
  const description = rubric?.assignmentInfo?.description;
  return {
    criteria: criteria.length,
    groups: lengthOf(rubric?.groups),
    levels: lengthOf(rubric?.rubricLevels),
    points: roundHalfUp(points * 100) / 100,
    description: typeof description === "string" ? description : "",
  };
}
