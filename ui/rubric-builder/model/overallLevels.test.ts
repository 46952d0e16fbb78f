import { describe, expect, it } from "vitest";

import {
  applyDefaultDescriptions,
  buildOverallExport,
  DEFAULT_OVERALL_DESCRIPTIONS,
  hasOverallDescriptions,
  importOverallLevels,
  overallExportName,
  resizeOverallLevels,
  setOverallFeedback,
} from "./overallLevels";
import { createDefaultRubric, DEFAULT_LEVELS, type Rubric } from "./rubricModel";

const overall = (rubric: Rubric | null) => rubric?.overallAchievementLevels ?? [];

describe("overall achievement levels", () => {
  it("a new rubric shows the short descriptions, so the defaults ask first; blank ones fill at once", () => {
    const rubric = createDefaultRubric();
    expect(hasOverallDescriptions(rubric)).toBe(true);
    const blank = { ...rubric, overallAchievementLevels: overall(rubric).map((level) => ({ ...level, description: " " })) };
    expect(hasOverallDescriptions(blank)).toBe(false);
    const filled = applyDefaultDescriptions(blank);
    expect(overall(filled)[0]).toMatchObject({ description: DEFAULT_OVERALL_DESCRIPTIONS.incomplete, overallComment: DEFAULT_OVERALL_DESCRIPTIONS.incomplete });
  });

  it("fills the defaults of the known keys only", () => {
    const rubric = { ...resizeOverallLevels(createDefaultRubric(), 4) };
    rubric.overallAchievementLevels = [
      ...overall(rubric),
      { level: "level_5", name: "Extra", description: "Mine", multiplier: 1 },
      { level: "constructor", name: "Odd key", description: "Also mine", multiplier: 1 },
    ];
    const filled = applyDefaultDescriptions(rubric);
    expect(overall(filled).map((level) => level.level)).toEqual(["acceptable", "emerging", "accomplished", "exceptional", "level_5", "constructor"]);
    expect(overall(filled)[3]?.description).toBe(DEFAULT_OVERALL_DESCRIPTIONS.exceptional);
    expect(overall(filled).slice(4).map((level) => [level.description, level.overallComment])).toEqual([
      ["Mine", undefined],
      ["Also mine", undefined],
    ]);
  });

  it("resizing to 2 keeps their texts; back to 7 brings the defaults back", () => {
    let rubric = setOverallFeedback(createDefaultRubric(), "exceptional", "Top work");
    rubric = resizeOverallLevels(rubric, 2);
    expect(overall(rubric).map((level) => [level.level, level.description])).toEqual([
      ["accomplished", "Strong professional quality"],
      ["exceptional", "Top work"],
    ]);
    rubric = resizeOverallLevels(rubric, 7);
    expect(overall(rubric)[0]).toEqual({ ...DEFAULT_LEVELS[0] });
  });

  it("exports in its key order and imports the export back to the same levels", () => {
    const now = new Date(2026, 11, 15, 9, 0, 0);
    const rubric = setOverallFeedback(createDefaultRubric(), "developing", "Nearly there");
    const exported = buildOverallExport(rubric, now);
    expect(Object.keys(exported)).toEqual(["format", "formatVersion", "rubricTitle", "generatedAt", "instructions", "overallLevelCount", "overallAchievementLevels"]);
    expect(exported.overallLevelCount).toBe(7);
    expect(overallExportName(rubric, now)).toBe("Rubric - Overall Achievement Levels - Dec 15 2026.json");
    const back = importOverallLevels(createDefaultRubric(), JSON.parse(JSON.stringify(exported)));
    expect(overall(back)).toEqual(overall(rubric));
  });

  it("imports three levels over seven, keys taken by position, a bare list like the file", () => {
    const three = [{ description: "low" }, { description: "mid" }, { level: "top", description: "high", overallComment: "Great" }];
    const imported = importOverallLevels(createDefaultRubric(), three);
    expect(overall(imported).map((level) => [level.level, level.description, level.overallComment])).toEqual([
      ["incomplete", "low", "low"],
      ["unacceptable", "mid", "mid"],
      ["top", "high", "Great"],
    ]);
    expect(importOverallLevels(createDefaultRubric(), { rubricLevels: three })?.overallAchievementLevels).toEqual(overall(imported));
  });

  it.each([[[]], [{ levels: [1] }], ["x"], [null]])("changes nothing for %j", (parsed) => {
    expect(importOverallLevels(createDefaultRubric(), parsed)).toBeNull();
  });
});
