import { describe, expect, it } from "vitest";

import { addCriterion, addGroup, resizeRubricLevels, saveGroup, groupDraft, resizeGroupDraft, setPointMode, setCellPoints } from "./criteria";
import { createDefaultRubric, DEFAULT_LEVELS, type Rubric } from "./rubricModel";
import { applyPointsPerLevel, criterionLevelPoints, criterionLevelSet, parsePoints, scoringModeOf, setLevelPoints, setScoringMode } from "./scoring";

const cellPoints = (rubric: Rubric, index = 0) => {
  const criterion = rubric.criteria[index];
  if (criterion === undefined) throw new Error("no criterion");
  return criterionLevelSet(rubric, criterion).map((level) => criterion.levels[level.level]?.pointRange);
};
const levelPointsOf = (rubric: Rubric) => rubric.rubricLevels.map((level) => level.points);

function twoCriteria(): Rubric {
  return addCriterion(createDefaultRubric(), null, 1000).rubric;
}

describe("points in custom mode", () => {
  it.each([
    [20, [0, 6, 11, 14, 16, 18, 20]],
    [25, [0, 8, 14, 18, 21, 23, 25]],
  ])("max %d gives the automatic points %j", (maxPoints, expected) => {
    const rubric = createDefaultRubric();
    const criterion = { ...rubric.criteria[0]!, maxPoints };
    expect(DEFAULT_LEVELS.map((level) => criterionLevelPoints(criterion, level.level, DEFAULT_LEVELS))).toEqual(expected);
  });

  it("reads the scoring mode, anything but levelPoints being custom", () => {
    expect(scoringModeOf({ scoringMode: "levelPoints" })).toBe("levelPoints");
    expect(scoringModeOf({})).toBe("custom");
    expect(scoringModeOf({ scoringMode: "d2l" as never })).toBe("custom");
  });

  it.each([
    ["12.5 pts", 12.5],
    [" 7", 7],
    ["pts 7", undefined],
    ["", undefined],
    [4, 4],
    [Number.NaN, undefined],
    [null, 0],
  ])("parsePoints(%j) is %j", (value, expected) => expect(parsePoints(value)).toBe(expected));
});

describe("Points per level", () => {
  it("leaves a custom rubric as it is", () => {
    const rubric = twoCriteria();
    expect(applyPointsPerLevel(rubric)).toBe(rubric);
  });

  it("takes the level points from the first criterion and makes every criterion follow them", () => {
    const rubric = setScoringMode(twoCriteria(), "levelPoints");
    expect(levelPointsOf(rubric)).toEqual([0, 6, 11, 14, 16, 18, 20]);
    expect(cellPoints(rubric, 1)).toEqual([0, 6, 11, 14, 16, 18, 20]);
    expect(rubric.criteria.map((criterion) => [criterion.maxPoints, criterion.useAutoPointValues])).toEqual([
      [20, false],
      [20, false],
    ]);
    expect(rubric.assignmentInfo.totalPoints).toBe(40);
    expect(applyPointsPerLevel(rubric)).toBe(rubric);
  });

  it("ranks the levels by multiplier when the first criterion is worth nothing", () => {
    const start = twoCriteria();
    const zero = { ...start, criteria: start.criteria.map((criterion, index) => (index === 0 ? { ...criterion, maxPoints: 0 } : criterion)) };
    expect(levelPointsOf(setScoringMode(zero, "levelPoints"))).toEqual([1, 2, 3, 4, 5, 6, 7]);
  });

  it.each([
    ["ungrouped", () => setScoringMode(twoCriteria(), "levelPoints")],
    [
      "in a group made after the switch (its copy of the level holds 20)",
      () => {
        const group = addGroup(setScoringMode(createDefaultRubric(), "levelPoints"), "Lab", 5);
        return addCriterion(group.rubric, group.id, 6).rubric;
      },
    ],
  ])("counts a blank level as 0 and each criterion is worth its highest other column: %s", (_case, start) => {
    const rubric = setLevelPoints(start(), "exceptional", "");
    expect(rubric.rubricLevels.at(-1)?.points).toBe("");
    expect(rubric.criteria.map((_criterion, index) => cellPoints(rubric, index).at(-1))).toEqual([0, 0]);
    expect(rubric.criteria.map((criterion) => criterion.maxPoints)).toEqual([18, 18]);
    expect(rubric.assignmentInfo.totalPoints).toBe(36);
  });

  it("gives a group column of a rubric level key the rubric level's points, and own keys their own", () => {
    let rubric = setScoringMode(createDefaultRubric(), "levelPoints");
    const group = addGroup(rubric, "Lab", 5);
    rubric = addCriterion(group.rubric, group.id, 6).rubric;
    // The rubric levels shrink to four: the group keeps seven, three of them its own.
    rubric = applyPointsPerLevel(resizeRubricLevels(rubric, 4));
    rubric = setLevelPoints(rubric, "acceptable", 9);
    rubric = setLevelPoints(rubric, "developing", 4);
    const groupCriterion = 1;
    expect(cellPoints(rubric, groupCriterion)).toEqual([0, 6, 4, 9, 16, 18, 20]);
    expect(rubric.groups?.[0]?.levels?.find((level) => level.level === "developing")?.points).toBe(4);
    expect(rubric.rubricLevels.some((level) => level.level === "developing")).toBe(false);
  });

  it("switching back to custom keeps every cell, max and total", () => {
    const levelPoints = setScoringMode(twoCriteria(), "levelPoints");
    const custom = setScoringMode(levelPoints, "custom");
    expect(custom.scoringMode).toBe("custom");
    expect(custom.criteria).toBe(levelPoints.criteria);
    expect(custom.assignmentInfo).toBe(levelPoints.assignmentInfo);
    expect(custom.rubricLevels).toBe(levelPoints.rubricLevels);
  });

  it("uses a custom cell of the first criterion for the level points", () => {
    let rubric = setPointMode(createDefaultRubric(), "criterion-1", false);
    rubric = setCellPoints(rubric, "criterion-1", "developing", 9);
    expect(levelPointsOf(setScoringMode(rubric, "levelPoints"))).toEqual([0, 6, 9, 14, 16, 18, 20]);
  });

  it("a group saved with three levels keeps only those columns in the points", () => {
    let rubric = setScoringMode(createDefaultRubric(), "levelPoints");
    const group = addGroup(rubric, "Lab", 5);
    rubric = addCriterion(group.rubric, group.id, 6).rubric;
    const draft = resizeGroupDraft(groupDraft(rubric, rubric.groups![0]!), 3);
    rubric = applyPointsPerLevel(saveGroup(rubric, draft));
    expect(cellPoints(rubric, 1)).toEqual([16, 18, 20]);
    expect(rubric.criteria[1]?.maxPoints).toBe(20);
  });
});
