// The rubric's shape, its defaults and the sizing of level lists. Every
// function is pure: it answers a new value and never changes its input.

import { finiteOr } from "../../foundation/json/jsonValue";
import type { AchievementLevel, Criterion, CriterionGroup, CriterionLevel, FeedbackLibrary, Rubric } from "../../foundation/model/rubric";
import { defaultAssignmentInfo } from "../../foundation/rubric/defaultAssignmentInfo";
import { DEFAULT_LEVELS } from "../../foundation/rubric/defaultLevels";

export type { AchievementLevel, Criterion, CriterionGroup, CriterionLevel, FeedbackLibrary, Rubric, RubricAssignmentInfo, ScoringMode } from "../../foundation/model/rubric";
export { stripLibraryId } from "../../foundation/model/rubric";
export { DEFAULT_LEVELS } from "../../foundation/rubric/defaultLevels";

export type LevelList = readonly AchievementLevel[];

export const MIN_LEVEL_COUNT = 2;
export const MAX_LEVEL_COUNT = 7;
export const LEVEL_COUNTS: readonly number[] = Object.freeze([2, 3, 4, 5, 6, 7]);
export const DEFAULT_CRITERION_ID = "criterion-1";
export const DEFAULT_MAX_POINTS = 20;
export const DEFAULT_WEIGHT = 20;
/** The colour of a level read without one, and of a level whose colour is unusable in a style. */
export const FALLBACK_LEVEL_COLOR = "#6b7280";

export const defaultLevelCopies = (): AchievementLevel[] => DEFAULT_LEVELS.map((level) => ({ ...level }));

export const emptyFeedbackLibrary = (): FeedbackLibrary => ({ strengths: [], improvements: [], general: [] });

/** One cell with an empty description per level key, in the list's order. */
export function emptyLevelCells(levels: LevelList = DEFAULT_LEVELS): Record<string, CriterionLevel> {
  const cells: Record<string, CriterionLevel> = {};
  for (const level of levels) cells[level.level] = { description: "" };
  return cells;
}

export function createDefaultCriterion(id: string, levels: LevelList = DEFAULT_LEVELS): Criterion {
  return {
    id,
    groupId: null,
    name: "",
    description: "",
    maxPoints: DEFAULT_MAX_POINTS,
    weight: DEFAULT_WEIGHT,
    useAutoPointValues: true,
    levels: emptyLevelCells(levels),
    feedbackLibrary: emptyFeedbackLibrary(),
  };
}

export function createDefaultRubric(): Rubric {
  return {
    assignmentInfo: defaultAssignmentInfo(),
    rubricLevels: defaultLevelCopies(),
    overallAchievementLevels: defaultLevelCopies(),
    groups: [],
    criteria: [createDefaultCriterion(DEFAULT_CRITERION_ID)],
  };
}

/** Copies of the n highest default levels (2: "accomplished" and "exceptional"). */
export function defaultLevelsForCount(count: number): AchievementLevel[] {
  if (!Number.isFinite(count) || count <= 0) return [];
  return DEFAULT_LEVELS.slice(-Math.floor(count)).map((level) => ({ ...level }));
}

/** The n highest default levels, each carrying what the list had on the level of the same key. */
export function resizeLevels(levels: LevelList, count: number): AchievementLevel[] {
  const byKey = new Map(levels.map((level) => [level.level, level]));
  return defaultLevelsForCount(count).map((level) => ({ ...level, ...byKey.get(level.level) }));
}

/** A level count the user may choose, held between 2 and 7. */
export function clampLevelCount(count: number): number {
  return Math.min(MAX_LEVEL_COUNT, Math.max(MIN_LEVEL_COUNT, Math.round(count)));
}

export const rubricGroups = (rubric: Rubric): CriterionGroup[] => rubric.groups ?? [];
export const overallLevelsOf = (rubric: Rubric): AchievementLevel[] =>
  rubric.overallAchievementLevels !== undefined && rubric.overallAchievementLevels.length > 0 ? rubric.overallAchievementLevels : rubric.rubricLevels;

/** The sum of the criteria's `maxPoints`, a value that is not a number (the empty text while a field is retyped) counting 0. */
export function sumMaxPoints(criteria: readonly Criterion[]): number {
  return criteria.reduce((sum, criterion) => sum + finiteOr(criterion.maxPoints, 0), 0);
}
