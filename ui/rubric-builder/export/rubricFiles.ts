// The rubric's JSON files: the rubric itself (export, draft, import), the
// blank template, and one criterion for moving it between rubrics. Pure; the
// page offers the texts as downloads and reads the chosen files.

import { isRecord, numberOf, stringOf } from "../../foundation/json/jsonValue";
import { readRubric } from "../../foundation/model/rubric";
import { normalizeRubric } from "../../foundation/rubric/passFailWording";
import { levelPoints } from "../../foundation/rubric/rubricArithmetic";
import { freshId } from "../model/criteria";
import { exportDate, exportJson, exportTitle } from "../model/exportNames";
import { normalizeRubricShape, readFeedbackLibrary } from "../model/normalize";
import { DEFAULT_LEVELS, type AchievementLevel, type Criterion, type CriterionLevel, type Rubric } from "../model/rubricModel";
import { criterionLevelSet } from "../model/scoring";

export const CRITERION_SCHEMA = "scoreharbour-criterion";
export const CRITERION_EXPORT_TYPE = "criterion";
export const TEMPLATE_FILE_NAME = "rubric_template.json";

const copies = (levels: readonly AchievementLevel[]): AchievementLevel[] => levels.map((level) => ({ ...level }));

/** The rubric as its file holds it: normalised, in the file's key order, without the library link unless asked to keep it. */
export function rubricFileValue(working: unknown, keepLibraryId = false): Rubric {
  const rubric = normalizeRubricShape(working);
  const { assignmentInfo, rubricLevels, overallAchievementLevels, groups, criteria, scoringMode, libraryId, ...rest } = rubric;
  const overall = overallAchievementLevels !== undefined && overallAchievementLevels.length > 0 ? overallAchievementLevels : rubricLevels;
  return {
    assignmentInfo,
    rubricLevels: copies(rubricLevels),
    overallAchievementLevels: copies(overall),
    ...(groups === undefined ? {} : { groups }),
    criteria,
    ...(scoringMode === undefined ? {} : { scoringMode }),
    ...rest,
    ...(keepLibraryId && libraryId !== undefined ? { libraryId } : {}),
  };
}

export const rubricFileName = (rubric: Rubric, now: Date): string => `${exportTitle(rubric)} - ${exportDate(now)}.json`;

export function draftFileName(rubric: Rubric): string {
  const title = stringOf(rubric.assignmentInfo?.title);
  return title === "" ? "rubric_draft.json" : `${title.replace(/\s+/g, "_").toLowerCase()}_draft.json`;
}

export function htmlFileName(rubric: Rubric): string {
  const title = stringOf(rubric.assignmentInfo?.title);
  return `rubric_${title === "" ? "untitled" : title.replace(/[^A-Za-z0-9]/gu, "_").toLowerCase()}.html`;
}

export function criterionFileName(criterion: Pick<Criterion, "name">, now: Date): string {
  const name = stringOf(criterion.name) === "" ? "Untitled" : stringOf(criterion.name);
  return `Criterion_${name.replace(/[^A-Za-z0-9]+/g, "_").replace(/^_|_$/g, "")}_${now.toISOString().slice(0, 10)}.json`;
}

/** The blank template, key for key. */
export function blankTemplate(): Record<string, unknown> {
  const levels = (): Record<string, unknown>[] =>
    DEFAULT_LEVELS.map((level) => ({ level: level.level, name: level.name, description: "", color: level.color, multiplier: level.multiplier, overallComment: "" }));
  const cells: Record<string, { description: string }> = {};
  for (const level of DEFAULT_LEVELS) cells[level.level] = { description: "" };
  return {
    assignmentInfo: { title: "", description: "", weight: 0, passingThreshold: 0, totalPoints: 0 },
    rubricLevels: levels(),
    overallAchievementLevels: levels(),
    criteria: [{ id: "criterion-1", name: "", description: "", maxPoints: 0, weight: 0, levels: cells, feedbackLibrary: { strengths: [], improvements: [], general: [] } }],
  };
}

export const fileText = (value: unknown): string => exportJson(value);

/** A parsed rubric file made the working rubric: read, pass/fail words removed, every default filled. */
export function rubricFromFile(value: unknown): Rubric {
  if (!isRecord(value)) return normalizeRubricShape(value);
  return normalizeRubricShape(readRubric(normalizeRubric(value)));
}

// ---- one criterion ----

export function criterionExport(rubric: Rubric, criterionId: string, now: Date): Record<string, unknown> | null {
  const order = rubric.criteria.findIndex((criterion) => criterion.id === criterionId);
  const criterion = rubric.criteria[order];
  if (criterion === undefined) return null;
  const levelSet = criterionLevelSet(rubric, criterion);
  const levels: Record<string, Record<string, unknown>> = {};
  for (const level of levelSet) {
    const cell: Partial<CriterionLevel> = criterion.levels[level.level] ?? {};
    const entry: Record<string, unknown> = {
      label: level.name,
      pointValue: levelPoints({ criterion, levelKey: level.level, rubricLevels: levelSet }),
      description: stringOf(cell.description),
    };
    if (cell.pointRange !== undefined && cell.pointRange !== null && cell.pointRange !== "") entry.customPointRange = cell.pointRange;
    levels[level.level] = entry;
  }
  const library: Record<string, unknown> = isRecord(criterion.feedbackLibrary) ? criterion.feedbackLibrary : {};
  const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
  return {
    schema: CRITERION_SCHEMA,
    schema_version: "1.0",
    export_type: CRITERION_EXPORT_TYPE,
    created_at: now.toISOString(),
    producer: "ScoreHarbour Professional Suite v2.0",
    rubric_context: { level_count: levelSet.length, grading_scale_levels: levelSet.map((level) => level.level) },
    criterion: {
      name: stringOf(criterion.name),
      description: stringOf(criterion.description),
      // As the rubric file reads them: the points are counted from a numeric text too.
      maxPoints: numberOf(criterion.maxPoints) ?? 0,
      weight: numberOf(criterion.weight) ?? 0,
      order,
      useAutoPointValues: criterion.useAutoPointValues !== false,
      levels,
      feedbackLibrary: { strengths: list(library.strengths), improvements: list(library.improvements), general: list(library.general) },
    },
  };
}

export type CriterionImport = { ok: true; rubric: Rubric; id: string; message: string } | { ok: false; message: string };

export const INVALID_CRITERION_JSON = "Error importing criterion: Invalid JSON file.";

/** A criterion file appended to the rubric, its cells matched by level key; or the message that says why nothing changes. */
export function importCriterion(rubric: Rubric, file: unknown, now: Date): CriterionImport {
  const source = isRecord(file) ? file : {};
  if (source.schema !== CRITERION_SCHEMA || source.export_type !== CRITERION_EXPORT_TYPE) {
    return {
      ok: false,
      message: `Invalid file: This does not appear to be a ScoreHarbour criterion export.\n\nExpected a file with schema "${CRITERION_SCHEMA}" and export_type "${CRITERION_EXPORT_TYPE}".`,
    };
  }
  if (!isRecord(source.criterion)) return { ok: false, message: "Invalid file: No criterion data found." };
  const imported = source.criterion;
  const fileLevels = isRecord(imported.levels) ? imported.levels : {};
  const fileKeys = Object.keys(fileLevels);
  const rubricKeys = rubric.rubricLevels.map((level) => level.level);
  if (fileKeys.length !== rubricKeys.length) {
    return {
      ok: false,
      message:
        `Level count mismatch: The imported criterion has ${fileKeys.length} achievement levels, but the current rubric uses ${rubricKeys.length} levels.\n\n` +
        `Imported levels: ${fileKeys.join(", ")}\nCurrent rubric levels: ${rubricKeys.join(", ")}\n\n` +
        "Please adjust the rubric's level count to match before importing, or export a criterion from a rubric with the same number of levels.",
    };
  }
  const levels: Record<string, CriterionLevel> = {};
  for (const key of rubricKeys) {
    const entry = fileLevels[key];
    const cell: CriterionLevel = { description: isRecord(entry) ? stringOf(entry.description) : "" };
    const range = isRecord(entry) ? entry.customPointRange : undefined;
    if (typeof range === "string" || typeof range === "number") cell.pointRange = range;
    levels[key] = cell;
  }
  const id = freshId("criterion", now.getTime(), new Set(rubric.criteria.map((criterion) => criterion.id)));
  const criterion: Criterion = {
    id,
    groupId: null,
    name: stringOf(imported.name),
    description: stringOf(imported.description),
    // As a rubric file's criteria are read: "20" counts 20.
    maxPoints: numberOf(imported.maxPoints) ?? 0,
    weight: numberOf(imported.weight) ?? 0,
    useAutoPointValues: imported.useAutoPointValues !== false,
    levels,
    feedbackLibrary: readFeedbackLibrary(imported.feedbackLibrary),
  };
  const name = criterion.name === "" ? "Untitled" : criterion.name;
  return { ok: true, rubric: { ...rubric, criteria: [...rubric.criteria, criterion] }, id, message: `Criterion "${name}" imported successfully.` };
}

/**
 * Whether a parsed file holds a rubric: an object with the rubric's levels,
 * its assignment information or its criteria, and not one of the page's other
 * files (a criterion, a comment list or a level list).
 */
export function isRubricFile(value: unknown): boolean {
  if (!isRecord(value)) return false;
  if (value.schema === CRITERION_SCHEMA || value.format === "overall-achievement-levels") return false;
  if (Array.isArray(value.rubricLevels) || isRecord(value.assignmentInfo)) return true;
  const commentList = typeof value.rubricTitle === "string" && typeof value.generatedAt === "string";
  return Array.isArray(value.criteria) && !commentList;
}
