// Operations on the criteria and groups of a rubric, shared by the editor,
// the picker and the grid. Pure: each answers the new rubric.

import { isRecord } from "../../foundation/json/jsonValue";
import { roundHalfUp } from "../../foundation/rubric/roundHalfUp";
import {
  createDefaultCriterion,
  DEFAULT_CRITERION_ID,
  resizeLevels,
  rubricGroups,
  sumMaxPoints,
  type AchievementLevel,
  type Criterion,
  type CriterionGroup,
  type CriterionLevel,
  type LevelList,
  type Rubric,
} from "./rubricModel";
import { criterionLevelPoints, criterionLevelSet, groupLevelSet, parsePoints, scoringModeOf } from "./scoring";

/** A value typed into a points field: the empty text for an empty field or one that is not a number, else its decimal value. */
export function typedPoints(text: string): number | "" {
  if (text.trim() === "") return "";
  const number = Number.parseFloat(text);
  return Number.isFinite(number) ? number : "";
}

/** The cell of a level key; a cell a hand-written file gives as no object (null, a text) counts as none. */
function ownCell(cells: Readonly<Record<string, CriterionLevel>>, levelKey: string): CriterionLevel | undefined {
  const cell = cells[levelKey];
  return isRecord(cell) ? cell : undefined;
}

/** An id "<prefix>-<time>" that no other item has yet: two made in one millisecond must differ. */
export function freshId(prefix: string, now: number, taken: ReadonlySet<string>): string {
  let time = now;
  while (taken.has(`${prefix}-${time}`)) time += 1;
  return `${prefix}-${time}`;
}

function mapCriterion(rubric: Rubric, id: string, change: (criterion: Criterion) => Criterion): Rubric {
  let changed = false;
  const criteria = rubric.criteria.map((criterion) => {
    if (criterion.id !== id) return criterion;
    const next = change(criterion);
    if (next !== criterion) changed = true;
    return next;
  });
  return changed ? { ...rubric, criteria } : rubric;
}

/** Appends a default criterion with the group's level set; answers the rubric and the new id. */
export function addCriterion(rubric: Rubric, groupId: string | null, now: number): { rubric: Rubric; id: string } {
  const known = groupId !== null && rubricGroups(rubric).some((group) => group.id === groupId) ? groupId : null;
  const id = freshId("criterion", now, new Set(rubric.criteria.map((criterion) => criterion.id)));
  const criterion = { ...createDefaultCriterion(id, groupLevelSet(rubric, known)), groupId: known };
  return { rubric: { ...rubric, criteria: [...rubric.criteria, criterion] }, id };
}

/**
 * The cells of a criterion for a level set: the set's keys first, each its
 * own cell or an empty one; cells of other keys stay behind them, hidden.
 */
export function cellsForLevelSet(cells: Readonly<Record<string, CriterionLevel>>, levelSet: LevelList): Record<string, CriterionLevel> {
  const next: Record<string, CriterionLevel> = {};
  for (const level of levelSet) next[level.level] = ownCell(cells, level.level) ?? { description: "" };
  for (const [key, cell] of Object.entries(cells)) if (!(key in next)) next[key] = cell;
  return next;
}

export type CriterionField = "name" | "description" | "maxPoints" | "weight" | "groupId";

export function updateCriterionField(rubric: Rubric, id: string, field: CriterionField, value: string | number | null): Rubric {
  return mapCriterion(rubric, id, (criterion) => {
    if (criterion[field] === value) return criterion;
    if (field !== "groupId") return { ...criterion, [field]: value };
    const groupId = typeof value === "string" ? value : null;
    const levels = cellsForLevelSet(criterion.levels, groupLevelSet(rubric, groupId));
    return { ...criterion, groupId, levels };
  });
}

function changeCell(criterion: Criterion, levelKey: string, change: Partial<CriterionLevel>): Criterion {
  const cell = ownCell(criterion.levels, levelKey) ?? { description: "" };
  return { ...criterion, levels: { ...criterion.levels, [levelKey]: { ...cell, ...change } } };
}

export function setCellText(rubric: Rubric, id: string, levelKey: string, text: string): Rubric {
  return mapCriterion(rubric, id, (criterion) =>
    ownCell(criterion.levels, levelKey)?.description === text ? criterion : changeCell(criterion, levelKey, { description: text }),
  );
}

export function setCellPoints(rubric: Rubric, id: string, levelKey: string, value: number | ""): Rubric {
  return mapCriterion(rubric, id, (criterion) =>
    ownCell(criterion.levels, levelKey)?.pointRange === value ? criterion : changeCell(criterion, levelKey, { pointRange: value }),
  );
}

const hasCustomPoints = (cell: CriterionLevel | undefined): boolean =>
  cell !== undefined && cell.pointRange !== undefined && cell.pointRange !== null && cell.pointRange !== "";

/** Automatic: every cell loses its custom points. Custom: every cell without them gets its current points. */
export function setPointMode(rubric: Rubric, id: string, automatic: boolean): Rubric {
  return mapCriterion(rubric, id, (criterion) => {
    const levels: Record<string, CriterionLevel> = {};
    if (automatic) {
      for (const key of Object.keys(criterion.levels)) {
        const rest = { ...(ownCell(criterion.levels, key) ?? { description: "" }) };
        delete rest.pointRange;
        levels[key] = rest;
      }
      return { ...criterion, levels, useAutoPointValues: true };
    }
    const levelSet = criterionLevelSet(rubric, criterion);
    Object.assign(levels, criterion.levels);
    for (const level of levelSet) {
      const cell = ownCell(criterion.levels, level.level);
      if (hasCustomPoints(cell)) continue;
      levels[level.level] = { ...(cell ?? { description: "" }), pointRange: criterionLevelPoints(criterion, level.level, levelSet) };
    }
    return { ...criterion, levels, useAutoPointValues: false };
  });
}

/** Points typed into a grid cell: ignored in "Points per level"; an automatic criterion first turns custom. */
export function typeCellPoints(rubric: Rubric, id: string, levelKey: string, text: string): Rubric {
  if (scoringModeOf(rubric) === "levelPoints") return rubric;
  const criterion = rubric.criteria.find((candidate) => candidate.id === id);
  if (criterion === undefined) return rubric;
  const custom = criterion.useAutoPointValues === false ? rubric : setPointMode(rubric, id, false);
  return setCellPoints(custom, id, levelKey, typedPoints(text));
}

/** Enter in "Weight (%)": weight at least 0, points = weight × total / 100 (total 100 when missing or 0). */
export function weightToPoints(rubric: Rubric, id: string, text: string): Rubric {
  const number = Number.parseFloat(text);
  if (!Number.isFinite(number)) return rubric;
  const weight = Math.max(0, number);
  // A hand-written file may give the total as a text ("50").
  const total = parsePoints(rubric.assignmentInfo.totalPoints) || 100;
  return mapCriterion(rubric, id, (criterion) => ({ ...criterion, weight, maxPoints: roundHalfUp((weight / 100) * total) }));
}

const blank = (value: unknown): boolean => typeof value !== "string" || value.trim() === "";

/** Whether deleting asks: anything written in the name, description or a cell (comments do not count). */
export function criterionHasWriting(criterion: Criterion): boolean {
  if (!blank(criterion.name) || !blank(criterion.description)) return true;
  return Object.keys(criterion.levels).some((key) => !blank(ownCell(criterion.levels, key)?.description));
}

export function deleteQuestion(criterion: Criterion): string {
  const name = blank(criterion.name) ? "Untitled" : criterion.name;
  return `Delete the criterion "${name}" and its level descriptions?`;
}

/**
 * Removes the criterion; the selection moves to the one now at its place,
 * else the one before. The last criterion gives way to a fresh default one.
 */
export function deleteCriterion(rubric: Rubric, id: string, selectedId: string): { rubric: Rubric; selectedId: string } {
  const index = rubric.criteria.findIndex((criterion) => criterion.id === id);
  if (index < 0) return { rubric, selectedId };
  const criteria = rubric.criteria.filter((criterion) => criterion.id !== id);
  if (criteria.length === 0) {
    return { rubric: { ...rubric, criteria: [createDefaultCriterion(DEFAULT_CRITERION_ID)] }, selectedId: DEFAULT_CRITERION_ID };
  }
  const stillSelected = criteria.some((criterion) => criterion.id === selectedId);
  const next = stillSelected ? selectedId : (criteria[Math.min(index, criteria.length - 1)] as Criterion).id;
  return { rubric: { ...rubric, criteria }, selectedId: next };
}

export function addGroup(rubric: Rubric, name: string, now: number): { rubric: Rubric; id: string } {
  const groups = rubricGroups(rubric);
  const id = freshId("group", now, new Set(groups.map((group) => group.id)));
  const group: CriterionGroup = {
    id,
    name: name.trim(),
    description: "",
    showTotals: true,
    collapseByDefault: false,
    order: groups.length,
    levels: rubric.rubricLevels.map((level) => ({ ...level })),
  };
  return { rubric: { ...rubric, groups: [...groups, group] }, id };
}

/** The copy the group settings dialog edits: its own levels, or the rubric levels when it has none. */
export function groupDraft(rubric: Rubric, group: CriterionGroup): CriterionGroup {
  const levels = group.levels !== undefined && group.levels.length > 0 ? group.levels : rubric.rubricLevels;
  return { ...group, levels: levels.map((level) => ({ ...level })) };
}

export function resizeGroupDraft(draft: CriterionGroup, count: number): CriterionGroup {
  return { ...draft, levels: resizeLevels(draft.levels ?? [], count) };
}

/** "Save Changes": the edited group replaces its original and its criteria align to its level set. */
export function saveGroup(rubric: Rubric, edited: CriterionGroup): Rubric {
  const levels = edited.levels !== undefined && edited.levels.length > 0 ? edited.levels : rubric.rubricLevels.map((level) => ({ ...level }));
  const group = { ...edited, levels };
  const groups = rubricGroups(rubric).map((candidate) => (candidate.id === group.id ? group : candidate));
  const criteria = rubric.criteria.map((criterion) =>
    criterion.groupId === group.id ? { ...criterion, levels: cellsForLevelSet(criterion.levels, levels) } : criterion,
  );
  return { ...rubric, groups, criteria };
}

/** Removes the group without asking; its criteria become ungrouped, their cells untouched. */
export function deleteGroup(rubric: Rubric, groupId: string): Rubric {
  const groups = rubricGroups(rubric).filter((group) => group.id !== groupId);
  const criteria = rubric.criteria.map((criterion) => (criterion.groupId === groupId ? { ...criterion, groupId: null } : criterion));
  return { ...rubric, groups, criteria };
}

/** Renames the level of that key in the rubric levels and the overall levels. */
export function renameLevel(rubric: Rubric, levelKey: string, name: string): Rubric {
  const rename = (levels: AchievementLevel[]): AchievementLevel[] => levels.map((level) => (level.level === levelKey ? { ...level, name } : level));
  const next: Rubric = { ...rubric, rubricLevels: rename(rubric.rubricLevels) };
  if (rubric.overallAchievementLevels !== undefined) next.overallAchievementLevels = rename(rubric.overallAchievementLevels);
  return next;
}

export function resizeRubricLevels(rubric: Rubric, count: number): Rubric {
  return { ...rubric, rubricLevels: resizeLevels(rubric.rubricLevels, count) };
}

export function reverseLevelOrder(rubric: Rubric): Rubric {
  return { ...rubric, rubricLevels: [...rubric.rubricLevels].reverse() };
}

export interface NumberedCriterion {
  criterion: Criterion;
  /** The position in `criteria`, counting from 1. */
  number: number;
}

export interface CriterionSection {
  /** The group, or null for "Ungrouped". */
  group: CriterionGroup | null;
  criteria: NumberedCriterion[];
}

/** One section per group in order, then "Ungrouped" when it has criteria or there are no groups. */
export function criterionSections(rubric: Rubric): CriterionSection[] {
  const groups = rubricGroups(rubric);
  const byGroup = new Map<string, NumberedCriterion[]>(groups.map((group) => [group.id, []]));
  const ungrouped: NumberedCriterion[] = [];
  rubric.criteria.forEach((criterion, index) => {
    const entry = { criterion, number: index + 1 };
    const list = criterion.groupId === null || criterion.groupId === undefined ? undefined : byGroup.get(criterion.groupId);
    (list ?? ungrouped).push(entry);
  });
  const sections: CriterionSection[] = groups.map((group) => ({ group, criteria: byGroup.get(group.id) ?? [] }));
  if (ungrouped.length > 0 || groups.length === 0) sections.push({ group: null, criteria: ungrouped });
  return sections;
}

/** The criteria in the order the sections show them. */
export function displayOrder(rubric: Rubric): Criterion[] {
  return criterionSections(rubric).flatMap((section) => section.criteria.map((entry) => entry.criterion));
}

export const groupName = (group: CriterionGroup | null, untitled = "Untitled group"): string =>
  group === null ? "Ungrouped" : group.name.trim() === "" ? untitled : group.name;

/** The cell a move in the cell dialog lands on, or null when there is no criterion that way. */
export function moveCell(
  rubric: Rubric,
  at: { criterionId: string; levelKey: string },
  criterionStep: -1 | 0 | 1,
  levelStep: -1 | 0 | 1,
): { criterionId: string; levelKey: string } | null {
  const order = displayOrder(rubric);
  const index = order.findIndex((criterion) => criterion.id === at.criterionId);
  const current = order[index];
  const target = order[index + criterionStep];
  if (current === undefined || target === undefined) return null;
  const position = Math.max(0, criterionLevelSet(rubric, current).findIndex((level) => level.level === at.levelKey));
  const targetSet = criterionLevelSet(rubric, target);
  if (targetSet.length === 0) return null;
  const next = Math.min(targetSet.length - 1, Math.max(0, position + levelStep));
  return { criterionId: target.id, levelKey: (targetSet[next] as AchievementLevel).level };
}

/** A section's points total, for the grid's and the picker's section heads. */
export function sectionPoints(section: CriterionSection): number {
  return sumMaxPoints(section.criteria.map((entry) => entry.criterion));
}
