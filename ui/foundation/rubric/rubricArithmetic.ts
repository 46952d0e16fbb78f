// Points and percentages of a graded rubric. The Rubric Builder, the Grading
// Tool, the Class Manager and the Grade Book all score through these, so they
// agree. Rubrics come from files and older sessions: every field is read
// defensively and whatever is missing counts as 0 (a missing total as 100).

import { isRecord } from "../json/jsonValue";
import { roundHalfUp } from "./roundHalfUp";

/** What the arithmetic reads of an achievement level. */
export interface ScoringLevel {
  readonly level: string;
  readonly multiplier?: unknown;
}

/** What the arithmetic reads of a criterion: `maxPoints` and each cell's `pointRange` may be numbers or texts. */
export interface ScoringCriterion {
  readonly id?: unknown;
  readonly maxPoints?: unknown;
  readonly levels?: unknown;
}

/** The grading of one criterion, as kept per criterion id. */
export interface ScoringGrading {
  readonly selectedLevel?: string | null | undefined;
  readonly customPoints?: number | null | undefined;
}

export type ScoringLevels = readonly ScoringLevel[] | null | undefined;

export interface LevelPointsInput {
  criterion: ScoringCriterion | null | undefined;
  levelKey: string | null | undefined;
  rubricLevels?: ScoringLevels;
  customPoints?: number | null | undefined;
}

export interface PointRange {
  min: number;
  max: number;
}

export interface CriterionResult {
  criterionId: string;
  earnedPoints: number;
  maxPoints: number;
  criterionPercent: number;
}

export interface RubricScore {
  finalPoints: number;
  totalEarnedPoints: number;
  totalMaxPoints: number;
  rawPercentage: number;
  finalPercentage: number;
  criteriaResults: CriterionResult[];
}

export interface ScoreRubricInput {
  criteria: readonly ScoringCriterion[] | null | undefined;
  rubricLevels?: ScoringLevels;
  rubricGrading?: Readonly<Record<string, ScoringGrading | undefined>> | null | undefined;
  rubricTotalPoints?: number | string | null | undefined;
  getLevelsForCriterion?: ((criterion: ScoringCriterion) => ScoringLevels) | undefined;
}

const DEFAULT_RUBRIC_TOTAL = 100;
const FIRST_NUMBER = /-?\d+(?:\.\d+)?/;

/** A finite number as it is; a text by the first signed decimal number in it ("8-10" → 8); anything else 0. */
export function pointsFromText(value: unknown): number {
  if (typeof value === "number") return Number.isFinite(value) ? value : 0;
  if (typeof value !== "string") return 0;
  const match = FIRST_NUMBER.exec(value);
  if (match === null) return 0;
  const points = Number(match[0]);
  return Number.isFinite(points) ? points : 0;
}

function cellPointRange(criterion: ScoringCriterion, levelKey: string): unknown {
  const cells = criterion.levels;
  if (!isRecord(cells) || !Object.hasOwn(cells, levelKey)) return undefined;
  const cell = cells[levelKey];
  return isRecord(cell) ? cell.pointRange : undefined;
}

function hasPointRange(value: unknown): value is number | string {
  return typeof value === "number" || (typeof value === "string" && value.trim() !== "");
}

/** Lists read from files may be anything; only a real list counts. */
function listOrEmpty<T>(value: readonly T[] | null | undefined): readonly T[] {
  const list: unknown = value;
  return Array.isArray(list) ? (list as readonly T[]) : [];
}

function findLevelIndex(levels: readonly ScoringLevel[], levelKey: string): number {
  return levels.findIndex((level) => isRecord(level) && level.level === levelKey);
}

/** The points of one level of a criterion: custom points, else the cell's points, else max × multiplier. */
export function levelPoints({ criterion, levelKey, rubricLevels, customPoints }: LevelPointsInput): number {
  if (typeof customPoints === "number" && Number.isFinite(customPoints)) return customPoints;
  if (!isRecord(criterion) || typeof levelKey !== "string" || levelKey === "") return 0;
  const pointRange = cellPointRange(criterion, levelKey);
  if (hasPointRange(pointRange)) return pointsFromText(pointRange);
  const levels = listOrEmpty(rubricLevels);
  const level = levels[findLevelIndex(levels, levelKey)];
  if (level === undefined || typeof level.multiplier !== "number" || !Number.isFinite(level.multiplier)) return 0;
  return roundHalfUp(pointsFromText(criterion.maxPoints) * level.multiplier);
}

/**
 * The points a grader may give within a level: from the level's own points up
 * to one below the next level's, or to the criterion's maximum for the top
 * level. The range never ends below its start: a level worth as much as the
 * next one (or more than the criterion's maximum) is its own points alone.
 */
export function levelPointRange({ criterion, levelKey, rubricLevels }: Omit<LevelPointsInput, "customPoints">): PointRange {
  const levels = listOrEmpty(rubricLevels);
  if (typeof levelKey !== "string" || levelKey === "" || levels.length === 0) return { min: 0, max: 0 };
  const min = levelPoints({ criterion, levelKey, rubricLevels: levels });
  const index = findLevelIndex(levels, levelKey);
  if (index < 0) return { min, max: min };
  const next: unknown = levels[index + 1];
  const nextKey = isRecord(next) && typeof next.level === "string" ? next.level : undefined;
  const top = index === levels.length - 1 ? (isRecord(criterion) ? pointsFromText(criterion.maxPoints) : 0) : levelPoints({ criterion, levelKey: nextKey, rubricLevels: levels }) - 1;
  return { min, max: Math.max(min, top) };
}

function criterionIdOf(criterion: ScoringCriterion): string {
  if (typeof criterion.id === "string") return criterion.id;
  if (typeof criterion.id === "number" && Number.isFinite(criterion.id)) return String(criterion.id);
  return "";
}

function gradingOf(rubricGrading: ScoreRubricInput["rubricGrading"], criterionId: string): ScoringGrading | undefined {
  if (!isRecord(rubricGrading) || !Object.hasOwn(rubricGrading, criterionId)) return undefined;
  const grading: unknown = rubricGrading[criterionId];
  return isRecord(grading) ? grading : undefined;
}

/** Totals and percentages of a graded rubric; an ungraded criterion earns 0 and still counts in the maximum. */
export function scoreRubric({
  criteria,
  rubricLevels,
  rubricGrading,
  rubricTotalPoints = DEFAULT_RUBRIC_TOTAL,
  getLevelsForCriterion,
}: ScoreRubricInput): RubricScore {
  let earnedSum = 0;
  let maxSum = 0;
  const criteriaResults: CriterionResult[] = [];
  for (const criterion of listOrEmpty(criteria)) {
    if (!isRecord(criterion)) continue;
    const criterionId = criterionIdOf(criterion);
    const maxPoints = pointsFromText(criterion.maxPoints);
    const grading = gradingOf(rubricGrading, criterionId);
    const levels = getLevelsForCriterion !== undefined ? getLevelsForCriterion(criterion) : rubricLevels;
    const earnedPoints = levelPoints({
      criterion,
      levelKey: grading?.selectedLevel,
      rubricLevels: levels,
      customPoints: grading?.customPoints,
    });
    earnedSum += earnedPoints;
    maxSum += maxPoints;
    criteriaResults.push({
      criterionId,
      earnedPoints,
      maxPoints,
      criterionPercent: maxPoints > 0 ? (earnedPoints / maxPoints) * 100 : 0,
    });
  }
  const totalMaxPoints = maxSum !== 0 ? maxSum : pointsFromText(rubricTotalPoints ?? DEFAULT_RUBRIC_TOTAL);
  const rawPercentage = totalMaxPoints > 0 ? (earnedSum / totalMaxPoints) * 100 : 0;
  return {
    finalPoints: earnedSum,
    totalEarnedPoints: earnedSum,
    totalMaxPoints,
    rawPercentage,
    finalPercentage: roundHalfUp(rawPercentage),
    criteriaResults,
  };
}
