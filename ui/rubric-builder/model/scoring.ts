// The two scoring modes. "Points per level" gives every level column one
// value for all criteria; the cells, `maxPoints` and `totalPoints` then follow
// the level points. In "custom" mode each criterion has its own points.

import { isRecord } from "../../foundation/json/jsonValue";
import { levelPoints } from "../../foundation/rubric/rubricArithmetic";
import { rubricGroups, sumMaxPoints, type AchievementLevel, type Criterion, type CriterionGroup, type LevelList, type Rubric, type ScoringMode } from "./rubricModel";

export const SCORING_MODES: readonly { id: ScoringMode; label: string; hint: string }[] = Object.freeze([
  {
    id: "levelPoints",
    label: "Points per level",
    hint: "Each level column has one point value, the same for every criterion (like D2L Points).",
  },
  {
    id: "custom",
    label: "Custom points",
    hint: "Each criterion has its own points, automatic from the level percentages or typed per cell.",
  },
]);

export function scoringModeOf(rubric: Pick<Rubric, "scoringMode"> | null | undefined): ScoringMode {
  return rubric?.scoringMode === "levelPoints" ? "levelPoints" : "custom";
}

const LEADING_NUMBER = /^\s*[-+]?(?:\d+(?:\.\d*)?|\.\d+)/;

/** A text by its leading decimal number (none when it begins with none); other values as numbers; none when not finite. */
export function parsePoints(value: unknown): number | undefined {
  let number: number;
  if (typeof value === "string") {
    const match = LEADING_NUMBER.exec(value);
    if (match === null) return undefined;
    number = Number(match[0]);
  } else {
    number = Number(value);
  }
  return Number.isFinite(number) ? number : undefined;
}

/** The levels of the criterion's group when it has its own, else the rubric levels. */
export function criterionLevelSet(rubric: Rubric, criterion: Pick<Criterion, "groupId">): AchievementLevel[] {
  return groupLevelSet(rubric, criterion.groupId ?? null);
}

/** The level set of a group id (the rubric levels for none, an unknown group or one without levels). */
export function groupLevelSet(rubric: Rubric, groupId: string | null | undefined): AchievementLevel[] {
  if (groupId !== null && groupId !== undefined) {
    const group = rubricGroups(rubric).find((candidate) => candidate.id === groupId);
    if (group?.levels !== undefined && group.levels.length > 0) return group.levels;
  }
  return Array.isArray(rubric.rubricLevels) ? rubric.rubricLevels : [];
}

/** The points of a level of a criterion, over the criterion's level set. */
export function criterionLevelPoints(criterion: Criterion, levelKey: string, levelSet: LevelList): number {
  return levelPoints({ criterion, levelKey, rubricLevels: levelSet });
}

const hasPoints = (level: AchievementLevel): boolean => level.points !== undefined && level.points !== null;

function pointsOf(levels: LevelList, key: string): number | undefined {
  const level = levels.find((candidate) => candidate.level === key);
  return level === undefined ? undefined : parsePoints(level.points);
}

/**
 * A column's points in "Points per level": a key of the rubric levels takes
 * the rubric level's points (a blank one counts 0, whatever a group's copy of
 * that level still holds), any other key the set's, else 0.
 */
export function levelColumnPoints(rubric: Rubric, levelKey: string, levelSet: LevelList): number {
  const rubricLevels = Array.isArray(rubric.rubricLevels) ? rubric.rubricLevels : [];
  if (rubricLevels.some((level) => level.level === levelKey)) return pointsOf(rubricLevels, levelKey) ?? 0;
  return pointsOf(levelSet, levelKey) ?? 0;
}

/**
 * Gives each level without points (and not passed over) its points: the
 * reference criterion's points for it when that is worth more than 0, else
 * its rank by multiplier. A list that needs nothing is answered as it is.
 */
export function fillMissingLevelPoints(levels: LevelList, reference: Criterion | undefined, passOver: ReadonlySet<string> = new Set()): AchievementLevel[] {
  const missing = (level: AchievementLevel): boolean => !hasPoints(level) && !passOver.has(level.level);
  if (!levels.some(missing)) return levels as AchievementLevel[];
  const byReference = reference !== undefined && (parsePoints(reference.maxPoints) ?? 0) > 0;
  const ranked = levels
    .map((level, index) => ({ level, index, multiplier: typeof level.multiplier === "number" ? level.multiplier : 0 }))
    .sort((a, b) => a.multiplier - b.multiplier || a.index - b.index);
  const rank = new Map(ranked.map((entry, position) => [entry.level, position + 1]));
  return levels.map((level) => {
    if (!missing(level)) return level;
    const points = byReference ? levelPoints({ criterion: reference, levelKey: level.level, rubricLevels: levels }) : (rank.get(level) ?? 0);
    return { ...level, points };
  });
}

function followLevelPoints(rubric: Rubric, criterion: Criterion): Criterion {
  const levelSet = criterionLevelSet(rubric, criterion);
  if (levelSet.length === 0) return criterion;
  let cellsChanged = false;
  const levels = { ...criterion.levels };
  let maxPoints = 0;
  for (const level of levelSet) {
    const points = levelColumnPoints(rubric, level.level, levelSet);
    maxPoints = Math.max(maxPoints, points);
    // A cell read from a file may be no object: it is made again.
    const own = levels[level.level];
    const cell = isRecord(own) ? own : undefined;
    if (cell !== undefined && cell.pointRange === points) continue;
    cellsChanged = true;
    levels[level.level] = { ...(cell ?? { description: "" }), pointRange: points };
  }
  if (!cellsChanged && criterion.maxPoints === maxPoints && criterion.useAutoPointValues === false) return criterion;
  return { ...criterion, levels: cellsChanged ? levels : criterion.levels, maxPoints, useAutoPointValues: false };
}

function fillGroupLevelPoints(rubric: Rubric, group: CriterionGroup, rubricKeys: ReadonlySet<string>): CriterionGroup {
  if (group.levels === undefined || group.levels.length === 0) return group;
  const reference = rubric.criteria.find((criterion) => criterion.groupId === group.id);
  const levels = fillMissingLevelPoints(group.levels, reference, rubricKeys);
  return levels === group.levels ? group : { ...group, levels };
}

const sameItems = <T>(next: readonly T[], previous: readonly T[]): boolean =>
  next.length === previous.length && next.every((item, index) => item === previous[index]);

/** The "Points per level" rule; any other mode, or a rubric without a criteria list, is answered as it is. */
export function applyPointsPerLevel(rubric: Rubric): Rubric {
  if (scoringModeOf(rubric) !== "levelPoints" || !Array.isArray(rubric.criteria)) return rubric;
  let next = rubric;
  const rubricLevels = fillMissingLevelPoints(rubric.rubricLevels ?? [], rubric.criteria[0]);
  if (rubricLevels !== rubric.rubricLevels) next = { ...next, rubricLevels };

  const groups = rubricGroups(next);
  const rubricKeys = new Set(rubricLevels.map((level) => level.level));
  const filledGroups = groups.map((group) => (isRecord(group) ? fillGroupLevelPoints(next, group, rubricKeys) : group));
  if (!sameItems(filledGroups, groups)) next = { ...next, groups: filledGroups };

  const criteria = next.criteria.map((criterion) => followLevelPoints(next, criterion));
  if (!sameItems(criteria, next.criteria)) next = { ...next, criteria };

  const totalPoints = sumMaxPoints(next.criteria);
  const info = isRecord(next.assignmentInfo) ? next.assignmentInfo : undefined;
  if (info?.totalPoints !== totalPoints) {
    next = { ...next, assignmentInfo: (info !== undefined ? { ...info, totalPoints } : { totalPoints }) as Rubric["assignmentInfo"] };
  }
  return next;
}

export function setScoringMode(rubric: Rubric, mode: ScoringMode): Rubric {
  if (mode === "levelPoints") return applyPointsPerLevel(rubric.scoringMode === "levelPoints" ? rubric : { ...rubric, scoringMode: "levelPoints" });
  return rubric.scoringMode === "custom" ? rubric : { ...rubric, scoringMode: "custom" };
}

/** The points of a level column: on the rubric level of that key, else on that level of every group. */
export function setLevelPoints(rubric: Rubric, levelKey: string, value: unknown): Rubric {
  const points: number | "" = value === "" || value === null ? "" : (parsePoints(value) ?? "");
  const withPoints = (level: AchievementLevel): AchievementLevel => (level.level === levelKey ? { ...level, points } : level);
  if (rubric.rubricLevels.some((level) => level.level === levelKey)) {
    return applyPointsPerLevel({ ...rubric, rubricLevels: rubric.rubricLevels.map(withPoints) });
  }
  const groups = rubricGroups(rubric).map((group) => (group.levels === undefined ? group : { ...group, levels: group.levels.map(withPoints) }));
  return applyPointsPerLevel({ ...rubric, groups });
}
