// The two normalisers that turn any stored, imported or hand-written rubric
// into a usable one. They never refuse: wrong types fall back to defaults,
// entries that are not objects are skipped, numeric ids become text.

import { idText } from "../../foundation/json/fieldReaders";
import { isRecord, numberOf, stringOf, textOf } from "../../foundation/json/jsonValue";
import { uniqueCriterionIds } from "../../foundation/rubric/criterionIds";
import {
  createDefaultCriterion,
  createDefaultRubric,
  DEFAULT_CRITERION_ID,
  DEFAULT_LEVELS,
  FALLBACK_LEVEL_COLOR,
  type AchievementLevel,
  type Criterion,
  type CriterionGroup,
  type CriterionLevel,
  type FeedbackLibrary,
  type LevelList,
  type Rubric,
} from "./rubricModel";

type Entry = Record<string, unknown>;

const isAbsent = (value: unknown): value is null | undefined => value === null || value === undefined;
/** Missing or empty: absent, the empty text, 0 or false. */
const isEmpty = (value: unknown): boolean => isAbsent(value) || value === "" || value === 0 || value === false;

/** The list's objects; the list itself when it holds nothing else, so an unchanged input keeps its identity. */
function records(value: unknown): Entry[] {
  if (!Array.isArray(value)) return [];
  const list = value as unknown[];
  return list.every(isRecord) ? (list) : list.filter(isRecord);
}
const nonEmptyRecords = (value: unknown): Entry[] | null => {
  const list = records(value);
  return list.length > 0 ? list : null;
};

/**
 * The entry with the texts the page reads as text: the `always` fields a
 * text in every case (empty when missing), the `present` ones only when they
 * are there; a number becomes text, anything else empty. An entry that needs
 * nothing is answered as it is.
 */
function withTexts(entry: Entry, always: readonly string[], present: readonly string[] = []): Entry {
  const needs = (key: string, required: boolean): boolean => typeof entry[key] !== "string" && (required || !isAbsent(entry[key]));
  const fields = [...always.filter((key) => needs(key, true)), ...present.filter((key) => needs(key, false))];
  if (fields.length === 0) return entry;
  const next = { ...entry };
  for (const key of fields) next[key] = textOf(entry[key]);
  return next;
}

/**
 * Levels whose keys are text: cells, columns and styles are found by key, so a
 * numeric key becomes text and a missing or empty one "level_<n>". A list
 * whose keys are all text is answered as it is.
 */
function keyedLevels(levels: Entry[]): Entry[] {
  const keyOf = (level: Entry, index: number): string => idText(level.level) ?? `level_${index + 1}`;
  const read = (level: Entry, index: number): Entry => {
    const named = withTexts(level, [], ["name"]);
    return named.level === keyOf(level, index) ? named : { ...named, level: keyOf(level, index) };
  };
  const next = levels.map(read);
  return sameList(next, levels) ? levels : next;
}

/** A group read as it stands, only with the given id and its texts and level keys as text (groups are repaired by the full normaliser). */
function lightGroup(group: Entry, id: string): Entry {
  // Levels that are no list count as none: the group then uses the rubric levels.
  const levels = Array.isArray(group.levels) ? keyedLevels(records(group.levels)) : group.levels === undefined ? undefined : [];
  const ownLevels = Array.isArray(group.levels) && sameList(levels as Entry[], group.levels);
  const named = withTexts(group, ["name"], ["description"]);
  if (id === group.id && named === group && (ownLevels || group.levels === undefined)) return group;
  return { ...named, id, levels: ownLevels ? group.levels : levels };
}

function sameList<T>(next: readonly T[], previous: unknown): boolean {
  if (next === previous) return true;
  return Array.isArray(previous) && previous.length === next.length && next.every((item, index) => item === previous[index]);
}

/**
 * The light normaliser, used whenever the page takes a rubric from the
 * session. An input that needs nothing is answered as it is.
 */
export function fillRubricDefaults(input: unknown): Rubric {
  if (!isRecord(input)) return createDefaultRubric();
  const readGroups = records(input.groups);
  // A group without an id, or with one an earlier group has, gets "group_<position>", so that its settings and criteria find it alone.
  const seen = new Set<string>();
  const ids = readGroups.map((group, index) => {
    const own = idText(group.id);
    const id = own === null || seen.has(own) ? `group_${index}` : own;
    seen.add(id);
    return id;
  });
  const lightGroups = readGroups.map((group, index) => lightGroup(group, ids[index] as string));
  const groups = sameList(lightGroups, readGroups) ? readGroups : lightGroups;
  // Criteria join only groups the input names: an id given here to a group without one is no group of theirs.
  const groupIds = new Set(readGroups.map((group) => idText(group.id)).filter((id) => id !== null));
  const keyed = (value: unknown): Entry[] | null => {
    const list = nonEmptyRecords(value);
    return list === null ? null : keyedLevels(list);
  };
  const levelSource = keyed(input.rubricLevels) ?? keyed(input.overallAchievementLevels);
  const overallSource = keyed(input.overallAchievementLevels) ?? levelSource;

  const inputCriteria = records(input.criteria);
  const criteria = uniqueCriterionIds(inputCriteria).map((criterion, index) => {
    const own = idText(criterion.groupId);
    const groupId = own !== null && groupIds.has(own) ? own : null;
    const original = inputCriteria[index] as Entry;
    // Every page reads a criterion's cells by level key; a hand-written file may have none.
    const levels = isRecord(original.levels) ? original.levels : {};
    // And its name as text: a file written elsewhere may leave it out.
    const named = withTexts(original, ["name"], ["description"]);
    if (original.id === criterion.id && original.groupId === groupId && original.levels === levels && named === original) return original;
    return { ...named, id: criterion.id, groupId, levels };
  }) as unknown as Criterion[];

  const defaults = createDefaultRubric();
  // The title and description are read as text; the numbers are not added, their readers have their own fallbacks.
  const assignmentInfo = isRecord(input.assignmentInfo) ? withTexts(input.assignmentInfo, ["title", "description"]) : defaults.assignmentInfo;
  const rubricLevels = (levelSource ?? defaults.rubricLevels) as AchievementLevel[];
  const overallAchievementLevels = (overallSource ?? defaults.overallAchievementLevels) as AchievementLevel[];
  const finalCriteria = criteria.length > 0 ? criteria : [createDefaultCriterion(DEFAULT_CRITERION_ID)];

  const unchanged =
    input.assignmentInfo === assignmentInfo &&
    input.rubricLevels === rubricLevels &&
    input.overallAchievementLevels === overallAchievementLevels &&
    sameList(groups, input.groups) &&
    sameList(finalCriteria, input.criteria);
  if (unchanged) return input as unknown as Rubric;
  return {
    ...defaults,
    ...input,
    assignmentInfo,
    groups: sameList(groups, input.groups) ? (input.groups as CriterionGroup[]) : (groups as unknown as CriterionGroup[]),
    rubricLevels,
    overallAchievementLevels,
    criteria: sameList(finalCriteria, input.criteria) ? (input.criteria as Criterion[]) : finalCriteria,
  } as Rubric;
}

const copyLevels = (levels: readonly object[]): AchievementLevel[] => levels.map((level) => ({ ...level }) as AchievementLevel);

function fullGroup(group: Entry, index: number, rubricLevels: LevelList): CriterionGroup {
  const levels = nonEmptyRecords(group.levels);
  return {
    id: idText(group.id) ?? `group_${index}`,
    name: stringOf(group.name),
    description: stringOf(group.description),
    showTotals: group.showTotals !== false,
    collapseByDefault: typeof group.collapseByDefault === "boolean" ? group.collapseByDefault : false,
    order: typeof group.order === "number" && Number.isFinite(group.order) ? group.order : index,
    levels: levels !== null ? copyLevels(levels) : copyLevels(rubricLevels),
  };
}

/** Each of the three comment lists when it is a list (of its texts), else empty; other keys are dropped. */
export function readFeedbackLibrary(value: unknown): FeedbackLibrary {
  const source = isRecord(value) ? value : {};
  const list = (items: unknown): string[] => (Array.isArray(items) ? items.filter((item): item is string => typeof item === "string") : []);
  return { strengths: list(source.strengths), improvements: list(source.improvements), general: list(source.general) };
}

function fullCells(own: unknown, levelSet: LevelList): Record<string, CriterionLevel> {
  const cells: Record<string, CriterionLevel> = {};
  for (const level of levelSet) cells[level.level] = { description: "" };
  if (!isRecord(own)) return cells;
  for (const [key, cell] of Object.entries(own)) {
    if (!isRecord(cell)) continue;
    cells[key] = { ...(cells[key] ?? { description: "" }), ...cell };
  }
  return cells;
}

function fullCriterion(criterion: Criterion, index: number, groups: readonly CriterionGroup[], rubricLevels: LevelList): Criterion {
  const group = groups.find((candidate) => candidate.id === criterion.groupId);
  const levelSet = group?.levels !== undefined && group.levels.length > 0 ? group.levels : rubricLevels;
  return {
    id: idText(criterion.id) ?? `criterion_${index}`,
    name: stringOf(criterion.name),
    description: stringOf(criterion.description),
    // A numeric text counts by its number ("20" is 20 points); anything else 0.
    maxPoints: numberOf(criterion.maxPoints) ?? 0,
    weight: numberOf(criterion.weight) ?? 0,
    useAutoPointValues: criterion.useAutoPointValues !== false,
    groupId: group !== undefined ? group.id : null,
    levels: fullCells(criterion.levels, levelSet),
    feedbackLibrary: readFeedbackLibrary(criterion.feedbackLibrary),
  };
}

/** The full normaliser: exact groups, criteria and overall levels, used before every export and hand-over. */
export function normalizeRubricShape(input: unknown): Rubric {
  const rubric = fillRubricDefaults(input);
  const rubricLevels = rubric.rubricLevels;
  const groups = records(rubric.groups).map((group, index) => fullGroup(group, index, rubricLevels));
  const overall = rubric.overallAchievementLevels ?? [];
  const overallAchievementLevels = normalizeLevels(overall.length > 0 ? overall : rubricLevels, rubricLevels.length > 0 ? rubricLevels : DEFAULT_LEVELS);
  const criteria = rubric.criteria.map((criterion, index) => fullCriterion(criterion, index, groups, rubricLevels));
  return { ...rubric, groups, criteria, overallAchievementLevels };
}

/** A list of levels with exactly their six keys, each missing field from the fallback at the same position. */
export function normalizeLevels(list: unknown, fallback: LevelList = DEFAULT_LEVELS): AchievementLevel[] {
  if (!Array.isArray(list)) return [];
  return list.filter(isRecord).map((entry, index) => {
    const from = fallback[index] as Entry | undefined;
    const pick = (key: string): unknown => (!isEmpty(entry[key]) ? entry[key] : from !== undefined && !isEmpty(from[key]) ? from[key] : undefined);
    const description = typeof entry.description === "string" ? entry.description : typeof entry.overallComment === "string" ? entry.overallComment : "";
    const color = pick("color");
    const ownMultiplier = entry.multiplier;
    const fallbackMultiplier = from?.multiplier;
    return {
      level: idText(pick("level")) ?? `level_${index + 1}`,
      name: stringOf(pick("name")),
      description,
      color: typeof color === "string" ? color : FALLBACK_LEVEL_COLOR,
      multiplier:
        typeof ownMultiplier === "number" && Number.isFinite(ownMultiplier)
          ? ownMultiplier
          : typeof fallbackMultiplier === "number" && Number.isFinite(fallbackMultiplier)
            ? fallbackMultiplier
            : 0,
      overallComment: typeof entry.overallComment === "string" ? entry.overallComment : description,
    };
  });
}
