// The one reading of a rubric that comes from outside (a session, a library,
// a project or a picked file, a pasted text): objects where the rubric has
// objects, lists where it has lists with only entries of their kind, texts
// for ids, keys, names and descriptions, and one id per criterion and group,
// so that grading one criterion never grades another. Unknown members are
// kept apart under `UNKNOWN_MEMBERS`. Numbers stay as written, a numeric text becoming its number; the
// empty text stays too, as the Rubric Builder holds it while a field is
// retyped. A rubric without assignment details takes the default ones (what it
// is graded with: its weight, passing threshold and total); it fills no
// editing defaults and builds no export shape: those stay with the Rubric
// Builder. A rubric already in shape comes back as the same object, and so
// does every part of one that needs no change.

import { ABSENT, idText, revised, sameListOr, type Fix } from "../../json/fieldReaders";
import { isRecord, numberOf, parseJsonText, textOf } from "../../json/jsonValue";
import { declaredMembers, keptApart } from "../../json/unknownMembers";
import { defaultAssignmentInfo } from "../../rubric/defaultAssignmentInfo";
import { COURSE_INFO_FIELDS, type AchievementLevel, type Criterion, type CriterionGroup, type CriterionLevel, type FeedbackLibrary, type Rubric, type RubricAssignmentInfo, type RubricCourseInfo } from "./rubricTypes";

const LEVEL = declaredMembers<AchievementLevel>()("level", "name", "description", "color", "multiplier", "overallComment", "points");
const CELL = declaredMembers<CriterionLevel>()("description", "pointRange");
const FEEDBACK = declaredMembers<FeedbackLibrary>()("strengths", "improvements", "general");
const CRITERION = declaredMembers<Criterion>()("id", "groupId", "name", "title", "description", "maxPoints", "weight", "useAutoPointValues", "levels", "feedbackLibrary");
const GROUP = declaredMembers<CriterionGroup>()("id", "name", "description", "showTotals", "collapseByDefault", "order", "levels");
const INFO = declaredMembers<RubricAssignmentInfo>()("title", "name", "description", "weight", "passingThreshold", "totalPoints", "dueDate");
const COURSE_INFO = declaredMembers<RubricCourseInfo>()(...COURSE_INFO_FIELDS);
const RUBRIC = declaredMembers<Rubric>()("assignmentInfo", "rubricLevels", "overallAchievementLevels", "groups", "criteria", "scoringMode", "libraryId", "courseInfo");

type Fields = Record<string, unknown>;

const optionalText = (value: unknown): Fix => (value === undefined ? ABSENT : textOf(value));
const optionalBoolean = (value: unknown): Fix => (typeof value === "boolean" ? value : ABSENT);
/** A number, a numeric text as its number, the empty text as it is; anything else left out. */
const optionalNumber = (value: unknown): Fix => (value === "" ? value : (numberOf(value) ?? ABSENT));
const optionalId = (value: unknown): Fix => idText(value) ?? ABSENT;

/** The list's objects, each read; the same list when none changed. */
function objects<T>(value: unknown, read: (entry: Fields, index: number) => T): T[] {
  if (!Array.isArray(value)) return [];
  const list: unknown[] = value;
  return sameListOr(list.filter(isRecord).map(read), value);
}

/** Levels are found by key: a numeric key becomes text and a missing or empty one `missingKey`. */
function readLevel(level: Fields, missingKey: string): AchievementLevel {
  const read = revised<AchievementLevel>(level, {
    level: idText(level.level) ?? missingKey,
    name: textOf(level.name),
    description: optionalText(level.description),
    color: typeof level.color === "string" ? level.color : ABSENT,
    multiplier: optionalNumber(level.multiplier),
    overallComment: optionalText(level.overallComment),
    points: optionalNumber(level.points),
  });
  return keptApart(read, LEVEL);
}

/**
 * A list of levels. A level without a key takes the key of the level at the
 * same position of `keysFrom` (the overall levels take the rubric levels'),
 * unless another level of the list has that key, else "level_<position>": so
 * the overall texts stay with their levels when the levels are resized.
 */
function readLevels(value: unknown, keysFrom: readonly AchievementLevel[] = []): AchievementLevel[] {
  const own = new Set(Array.isArray(value) ? (value as unknown[]).filter(isRecord).map((level) => idText(level.level)) : []);
  return objects(value, (level, index) => {
    const borrowed = keysFrom[index]?.level;
    return readLevel(level, borrowed !== undefined && !own.has(borrowed) ? borrowed : `level_${index + 1}`);
  });
}

function readCell(cell: Fields): CriterionLevel {
  const range = cell.pointRange;
  const read = revised<CriterionLevel>(cell, {
    description: textOf(cell.description),
    pointRange: typeof range === "string" || (typeof range === "number" && Number.isFinite(range)) ? range : ABSENT,
  });
  return keptApart(read, CELL);
}

/** A criterion's cells by level key: the cells that are objects, each read. */
function readCells(value: unknown): Record<string, CriterionLevel> {
  if (!isRecord(value)) return {};
  let next: Record<string, CriterionLevel> | null = null;
  for (const [key, cell] of Object.entries(value)) {
    const read = isRecord(cell) ? readCell(cell) : null;
    if (read !== null && read === cell) continue;
    next ??= { ...(value as Record<string, CriterionLevel>) };
    if (read === null) delete next[key];
    else next[key] = read;
  }
  return next ?? (value as Record<string, CriterionLevel>);
}

/** A list of comments: its texts, numbers as their text; the same list when it holds only texts. */
function commentList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const list: unknown[] = value;
  if (list.every((entry) => typeof entry === "string")) return list;
  return list.filter((entry) => typeof entry === "string" || (typeof entry === "number" && Number.isFinite(entry))).map(textOf);
}

function readFeedbackLibrary(value: unknown): Fix {
  if (!isRecord(value)) return ABSENT;
  return keptApart(revised<FeedbackLibrary>(value, { strengths: commentList(value.strengths), improvements: commentList(value.improvements), general: commentList(value.general) }), FEEDBACK);
}

/** A criterion's own id: a text without blanks around it, or a number as its text. */
function ownCriterionId(criterion: Fields): string | null {
  const id = criterion.id;
  if (typeof id === "string") return id.trim() === "" ? null : id.trim();
  return idText(id);
}

/**
 * The ids a list's entries keep: an entry's own when no earlier entry holds
 * it, else "<prefix>_<position>" (from 0, as the Rubric Builder numbers them)
 * made unique. Own ids are claimed first, so a made-up id never takes one
 * that an entry further down gives itself.
 */
function uniqueIds(entries: readonly Fields[], ownId: (entry: Fields) => string | null, prefix: string): string[] {
  const claimed = new Set<string>();
  const kept = entries.map((entry) => {
    const id = ownId(entry);
    if (id === null || claimed.has(id)) return null;
    claimed.add(id);
    return id;
  });
  return kept.map((own, index) => {
    if (own !== null) return own;
    let id = `${prefix}_${index}`;
    for (let copy = 2; claimed.has(id); copy += 1) id = `${prefix}_${index}_${copy}`;
    claimed.add(id);
    return id;
  });
}

function readCriterion(criterion: Fields, id: string): Criterion {
  const groupId = criterion.groupId;
  const read = revised<Criterion>(criterion, {
    id,
    groupId: groupId === null ? null : optionalId(groupId),
    name: textOf(criterion.name),
    title: typeof criterion.title === "string" ? criterion.title : ABSENT,
    description: optionalText(criterion.description),
    maxPoints: optionalNumber(criterion.maxPoints),
    weight: optionalNumber(criterion.weight),
    useAutoPointValues: optionalBoolean(criterion.useAutoPointValues),
    levels: readCells(criterion.levels),
    feedbackLibrary: criterion.feedbackLibrary === undefined ? ABSENT : readFeedbackLibrary(criterion.feedbackLibrary),
  });
  return keptApart(read, CRITERION);
}

function readCriteria(value: unknown): Criterion[] {
  if (!Array.isArray(value)) return [];
  const entries = (value as unknown[]).filter(isRecord);
  const ids = uniqueIds(entries, ownCriterionId, "criterion");
  return sameListOr(
    entries.map((criterion, index) => readCriterion(criterion, ids[index] as string)),
    value,
  );
}

function readGroup(group: Fields, id: string): CriterionGroup {
  const levels = group.levels;
  const read = revised<CriterionGroup>(group, {
    id,
    name: textOf(group.name),
    description: optionalText(group.description),
    showTotals: optionalBoolean(group.showTotals),
    collapseByDefault: optionalBoolean(group.collapseByDefault),
    order: optionalNumber(group.order),
    // Levels that are no list are none: the group then uses the rubric's levels.
    levels: levels === undefined ? ABSENT : readLevels(levels),
  });
  return keptApart(read, GROUP);
}

function readGroups(value: unknown): Fix {
  if (!Array.isArray(value)) return ABSENT;
  const entries = (value as unknown[]).filter(isRecord);
  const ids = uniqueIds(entries, (group) => idText(group.id), "group");
  return sameListOr(
    entries.map((group, index) => readGroup(group, ids[index] as string)),
    value,
  );
}

/** The rubric's assignment details as given, field by field; the default ones when it gives none. */
function readAssignmentInfo(value: unknown): RubricAssignmentInfo {
  if (!isRecord(value)) return defaultAssignmentInfo();
  const info = value;
  const read = revised<RubricAssignmentInfo>(info, {
    title: textOf(info.title),
    name: typeof info.name === "string" ? info.name : ABSENT,
    description: textOf(info.description),
    weight: optionalNumber(info.weight),
    passingThreshold: optionalNumber(info.passingThreshold),
    totalPoints: optionalNumber(info.totalPoints),
    dueDate: typeof info.dueDate === "string" ? info.dueDate : ABSENT,
  });
  return keptApart(read, INFO);
}


function readCourseInfo(value: unknown): Fix {
  if (!isRecord(value)) return ABSENT;
  const read = revised<RubricCourseInfo>(value, Object.fromEntries(COURSE_INFO_FIELDS.map((key) => [key, optionalText(value[key])])));
  return keptApart(read, COURSE_INFO);
}

/** Any value read as a rubric; one that is none reads as an empty one. */
export function readRubric(value: unknown): Rubric {
  const source = isRecord(value) ? value : {};
  const mode = source.scoringMode;
  const rubricLevels = readLevels(source.rubricLevels);
  const overall = source.overallAchievementLevels;
  const read = revised<Rubric>(source, {
    assignmentInfo: readAssignmentInfo(source.assignmentInfo),
    rubricLevels,
    overallAchievementLevels: Array.isArray(overall) ? readLevels(overall, rubricLevels) : ABSENT,
    groups: readGroups(source.groups),
    criteria: readCriteria(source.criteria),
    // A mode the program does not know scores as "custom" and is kept as written.
    scoringMode: typeof mode === "string" ? mode : ABSENT,
    libraryId: optionalId(source.libraryId),
    courseInfo: readCourseInfo(source.courseInfo),
  });
  return keptApart(read, RUBRIC);
}

/** A value read as a rubric when it is an object, else null (no rubric). */
export function readRubricOrNull(value: unknown): Rubric | null {
  return isRecord(value) ? readRubric(value) : null;
}

/** A rubric file's JSON, a leading byte-order mark (a text editor's) left out. */
export function parseRubricFileText(text: string): { ok: true; value: unknown } | { ok: false; error: string } {
  return parseJsonText(text.charCodeAt(0) === 0xfeff ? text.slice(1) : text);
}

/** The rubric a parsed file holds: its `rubric` member (a saved session) when it has no criteria of its own, else itself; null unless that is an object with a criteria list. */
export function asRubric(parsed: unknown): Fields | null {
  if (!isRecord(parsed)) return null;
  const candidate = isRecord(parsed.rubric) && !("criteria" in parsed) ? parsed.rubric : parsed;
  return isRecord(candidate) && Array.isArray(candidate.criteria) ? candidate : null;
}

/** A rubric file, as its text (parsed here) or its parsed value, read as a rubric; null when it is not JSON or holds no rubric. */
export function readRubricFile(file: unknown): Rubric | null {
  let parsed = file;
  if (typeof file === "string") {
    const read = parseRubricFileText(file);
    if (!read.ok) return null;
    parsed = read.value;
  }
  const rubric = asRubric(parsed);
  return rubric === null ? null : readRubric(rubric);
}
