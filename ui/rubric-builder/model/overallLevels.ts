// The overall achievement levels: their default texts and the file that
// carries them.

import { isRecord } from "../../foundation/json/jsonValue";
import { exportDate, exportTitle } from "./exportNames";
import { normalizeLevels } from "./normalize";
import { DEFAULT_LEVELS, overallLevelsOf, resizeLevels, type AchievementLevel, type Rubric } from "./rubricModel";

export const DEFAULT_OVERALL_DESCRIPTIONS: Readonly<Record<string, string>> = Object.freeze({
  incomplete:
    "FAILING. No assessable submission is present. Required components are missing, unusable, or not provided in a format that can be evaluated. The assignment criteria cannot be meaningfully assessed at this time.",
  unacceptable:
    "FAILING. The submission does not meet the minimum expectations for the assignment. Significant deficiencies are present across multiple areas such as completeness, clarity, execution, or required process. Substantial revision is required.",
  developing:
    "PASSING (Minimum Threshold). The submission meets the minimum requirements to pass. Core components are present and the overall intent is understandable, but execution is inconsistent or underdeveloped. Targeted refinement is needed to improve clarity and consistency.",
  acceptable:
    "PASSING. The submission meets assignment expectations in a clear and competent manner. Required components are complete and generally consistent. Minor issues may be present but do not prevent understanding or progress.",
  emerging:
    "PASSING. A strong and cohesive submission demonstrating growing control and confidence. Components work well together and intent is clearly communicated. Only minor refinements are needed.",
  accomplished:
    "PASSING. A highly polished submission demonstrating strong proficiency and attention to detail. The work is cohesive, consistent, and well executed, approaching professional standards.",
  exceptional:
    "PASSING. An outstanding submission demonstrating exceptional clarity, consistency, and control. All components are seamlessly integrated, and decisions are confident and purposeful. The work exceeds expectations.",
});

export const REPLACE_DESCRIPTIONS_QUESTION =
  "Some Overall Achievement levels already have descriptions.\n\nDo you want to replace them with the default descriptions?";

export const OVERALL_INSTRUCTIONS =
  "Edit the description field for each level to update the Overall Feedback text shown in the Professional Rubric Builder.";

const withOverall = (rubric: Rubric, levels: AchievementLevel[]): Rubric => ({ ...rubric, overallAchievementLevels: levels });

export function setOverallFeedback(rubric: Rubric, levelKey: string, text: string): Rubric {
  return withOverall(
    rubric,
    overallLevelsOf(rubric).map((level) => (level.level === levelKey ? { ...level, description: text, overallComment: text } : level)),
  );
}

export function resizeOverallLevels(rubric: Rubric, count: number): Rubric {
  return withOverall(rubric, resizeLevels(rubric.overallAchievementLevels ?? [], count));
}

/** Whether "Apply Default Descriptions" must ask first. */
export function hasOverallDescriptions(rubric: Rubric): boolean {
  return overallLevelsOf(rubric).some((level) => typeof level.description === "string" && level.description.trim() !== "");
}

export function applyDefaultDescriptions(rubric: Rubric): Rubric {
  return withOverall(
    rubric,
    overallLevelsOf(rubric).map((level) => {
      // Own keys only: a level keyed "constructor" must not take the object's own function.
      const text = Object.hasOwn(DEFAULT_OVERALL_DESCRIPTIONS, level.level) ? DEFAULT_OVERALL_DESCRIPTIONS[level.level] : undefined;
      return text === undefined ? level : { ...level, description: text, overallComment: text };
    }),
  );
}

const present = (value: unknown): value is string => typeof value === "string";

export function buildOverallExport(rubric: Rubric, now: Date) {
  const levels = overallLevelsOf(rubric);
  return {
    format: "overall-achievement-levels",
    formatVersion: 1,
    rubricTitle: exportTitle(rubric),
    generatedAt: now.toISOString(),
    instructions: OVERALL_INSTRUCTIONS,
    overallLevelCount: levels.length,
    overallAchievementLevels: levels.map((level) => ({
      level: level.level,
      name: present(level.name) ? level.name : "",
      description: present(level.description) ? level.description : present(level.overallComment) ? level.overallComment : "",
      color: present(level.color) ? level.color : "",
      multiplier: typeof level.multiplier === "number" && Number.isFinite(level.multiplier) ? level.multiplier : null,
      overallComment: present(level.overallComment) ? level.overallComment : present(level.description) ? level.description : "",
    })),
  };
}

export const overallExportName = (rubric: Rubric, now: Date): string =>
  `${exportTitle(rubric)} - Overall Achievement Levels - ${exportDate(now)}.json`;

/** The rubric with the overall levels of a parsed file (a list, or an object's level list), or null when it holds none. */
export function importOverallLevels(rubric: Rubric, parsed: unknown): Rubric | null {
  const list = Array.isArray(parsed)
    ? parsed
    : isRecord(parsed) && Array.isArray(parsed.overallAchievementLevels)
      ? parsed.overallAchievementLevels
      : isRecord(parsed) && Array.isArray(parsed.rubricLevels)
        ? parsed.rubricLevels
        : null;
  if (list === null) return null;
  const current = overallLevelsOf(rubric);
  const levels = normalizeLevels(list, current.length > 0 ? current : DEFAULT_LEVELS);
  return levels.length > 0 ? withOverall(rubric, levels) : null;
}
