import { describe, expect, it } from "vitest";

import { DEFAULT_LEVELS } from "./defaultLevels";
import { levelPointRange, levelPoints, pointsFromText, scoreRubric, type ScoringCriterion } from "./rubricArithmetic";

const KEYS = DEFAULT_LEVELS.map((level) => level.level);

function criterion(maxPoints: unknown, cells: Record<string, unknown> = {}, id = "c1"): ScoringCriterion {
  return { id, maxPoints, levels: cells };
}

describe("pointsFromText", () => {
  it.each([
    [7, 7],
    [7.25, 7.25],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    ["8-10", 8],
    ["about 7.5 pts", 7.5],
    ["-3 points", -3],
    ["12", 12],
    ["none", 0],
    ["", 0],
    [null, 0],
    [undefined, 0],
    [true, 0],
  ])("%j gives %j", (value, expected) => {
    expect(pointsFromText(value)).toBe(expected);
  });
});

describe("levelPoints and levelPointRange with the default levels", () => {
  it.each([
    [10, [0, 3, 6, 7, 8, 9, 10], [[0, 2], [3, 5], [6, 6], [7, 7], [8, 8], [9, 9], [10, 10]]],
    // Two levels worth the same points: the lower one's range is its points alone, never 4–3.
    [5, [0, 2, 3, 4, 4, 5, 5], [[0, 1], [2, 2], [3, 3], [4, 4], [4, 4], [5, 5], [5, 5]]],
    [20, [0, 6, 11, 14, 16, 18, 20], [[0, 5], [6, 10], [11, 13], [14, 15], [16, 17], [18, 19], [20, 20]]],
    [25, [0, 8, 14, 18, 21, 23, 25], [[0, 7], [8, 13], [14, 17], [18, 20], [21, 22], [23, 24], [25, 25]]],
    ["45", [0, 14, 25, 32, 37, 41, 45], [[0, 13], [14, 24], [25, 31], [32, 36], [37, 40], [41, 44], [45, 45]]],
  ])("a criterion of %j points", (maxPoints, points, ranges) => {
    const scored = criterion(maxPoints);
    expect(KEYS.map((levelKey) => levelPoints({ criterion: scored, levelKey, rubricLevels: DEFAULT_LEVELS }))).toEqual(points);
    expect(
      KEYS.map((levelKey) => {
        const { min, max } = levelPointRange({ criterion: scored, levelKey, rubricLevels: DEFAULT_LEVELS });
        return [min, max];
      }),
    ).toEqual(ranges);
  });
});

describe("levelPoints", () => {
  const levels = DEFAULT_LEVELS;
  it.each([
    ["custom points win over everything", criterion(10, { acceptable: { pointRange: "9" } }), "acceptable", 7.5, 7.5],
    ["custom points win without a level", criterion(10), null, 4, 4],
    ["custom points that are not finite are ignored", criterion(10), "acceptable", Number.NaN, 7],
    ["null custom points are ignored", criterion(10), "acceptable", null, 7],
    ["a cell's text range counts by its first number", criterion(10, { acceptable: { pointRange: "8-10" } }), "acceptable", undefined, 8],
    ["a cell's number range", criterion(10, { acceptable: { pointRange: 5.5 } }), "acceptable", undefined, 5.5],
    ["a cell's range of 0 still counts", criterion(10, { exceptional: { pointRange: 0 } }), "exceptional", undefined, 0],
    ["a blank cell range falls back to the multiplier", criterion(10, { acceptable: { pointRange: "  " } }), "acceptable", undefined, 7],
    ["a cell range without a number gives 0", criterion(10, { acceptable: { pointRange: "n/a" } }), "acceptable", undefined, 0],
    ["no level selected", criterion(10), null, undefined, 0],
    ["an empty level key", criterion(10), "", undefined, 0],
    ["a key that is not a level", criterion(10), "missing", undefined, 0],
    ["a text maximum is read as a number", criterion("10 pts"), "developing", undefined, 6],
    ["a maximum that is not a number counts 0", criterion({}), "exceptional", undefined, 0],
    ["no criterion", null, "exceptional", undefined, 0],
  ])("%s", (_case, scored, levelKey, customPoints, expected) => {
    expect(levelPoints({ criterion: scored, levelKey, rubricLevels: levels, customPoints })).toBe(expected);
  });

  it("ignores weight, scoring mode and a level's own points", () => {
    const scored = { id: "c", maxPoints: 10, weight: 50, levels: {} };
    const ownPoints = [{ level: "top", multiplier: 0.5, points: 9 }];
    expect(levelPoints({ criterion: scored, levelKey: "top", rubricLevels: ownPoints })).toBe(5);
  });

  it("gives 0 without levels or without a numeric multiplier", () => {
    expect(levelPoints({ criterion: criterion(10), levelKey: "acceptable" })).toBe(0);
    expect(levelPoints({ criterion: criterion(10), levelKey: "a", rubricLevels: [{ level: "a", multiplier: "0.5" }] })).toBe(0);
  });
});

describe("levelPointRange", () => {
  it.each([
    ["no level key", null, DEFAULT_LEVELS, { min: 0, max: 0 }],
    ["no levels", "acceptable", [], { min: 0, max: 0 }],
    ["a key that is not among the levels", "missing", DEFAULT_LEVELS, { min: 0, max: 0 }],
  ])("%s", (_case, levelKey, rubricLevels, expected) => {
    expect(levelPointRange({ criterion: criterion(10), levelKey, rubricLevels })).toEqual(expected);
  });

  it("uses the cells' own points for both ends", () => {
    const scored = criterion(10, { developing: { pointRange: "4" }, acceptable: { pointRange: "8-10" } });
    expect(levelPointRange({ criterion: scored, levelKey: "developing", rubricLevels: DEFAULT_LEVELS })).toEqual({ min: 4, max: 7 });
    expect(levelPointRange({ criterion: scored, levelKey: "unknown-cell", rubricLevels: DEFAULT_LEVELS })).toEqual({ min: 0, max: 0 });
  });

  it("never ends below its start: a top level worth more than the criterion's maximum is its own points", () => {
    const scored = criterion(10, { exceptional: { pointRange: "12" } });
    expect(levelPointRange({ criterion: scored, levelKey: "exceptional", rubricLevels: DEFAULT_LEVELS })).toEqual({ min: 12, max: 12 });
  });

  it("gives a key outside the levels its cell's points for both ends", () => {
    const scored = criterion(10, { old: { pointRange: 6 } });
    expect(levelPointRange({ criterion: scored, levelKey: "old", rubricLevels: DEFAULT_LEVELS })).toEqual({ min: 6, max: 6 });
  });
});

describe("scoreRubric", () => {
  const rubricLevels = DEFAULT_LEVELS;

  it("adds earned points; an ungraded criterion counts in the maximum only", () => {
    const score = scoreRubric({
      criteria: [criterion(10, {}, "a"), criterion(10, {}, "b")],
      rubricLevels,
      rubricGrading: { a: { selectedLevel: "accomplished" } },
    });
    expect(score).toEqual({
      finalPoints: 9,
      totalEarnedPoints: 9,
      totalMaxPoints: 20,
      rawPercentage: 45,
      finalPercentage: 45,
      criteriaResults: [
        { criterionId: "a", earnedPoints: 9, maxPoints: 10, criterionPercent: 90 },
        { criterionId: "b", earnedPoints: 0, maxPoints: 10, criterionPercent: 0 },
      ],
    });
  });

  it.each([
    ["no criteria, default total", [], undefined, 100],
    ["no criteria, given total", [], 40, 40],
    ["no criteria, text total", [], "50", 50],
    ["no criteria, null total", [], null, 100],
    ["criteria worth 0 points fall back to the total", [criterion(0, {}, "z")], 30, 30],
    ["no criteria list at all", null, undefined, 100],
  ])("%s", (_case, criteria, rubricTotalPoints, totalMaxPoints) => {
    const score = scoreRubric({ criteria, rubricLevels, rubricGrading: {}, rubricTotalPoints });
    expect(score.totalMaxPoints).toBe(totalMaxPoints);
    expect(score.rawPercentage).toBe(0);
    expect(score.finalPercentage).toBe(0);
  });

  it("rounds the percentage half up on the decimal value: 16.9 of 20 is 85 %", () => {
    const score = scoreRubric({
      criteria: [criterion(20, {}, "a")],
      rubricLevels,
      rubricGrading: { a: { selectedLevel: "exceptional", customPoints: 16.9 } },
    });
    expect(score.rawPercentage).toBeCloseTo(84.5, 10);
    expect(score.finalPercentage).toBe(85);
  });

  it("23 of 40 is 58 %", () => {
    const score = scoreRubric({
      criteria: [criterion(40, {}, "a")],
      rubricLevels,
      rubricGrading: { a: { selectedLevel: null, customPoints: 23 } },
    });
    expect(score.finalPercentage).toBe(58);
  });

  it("a total of 0 gives 0 %", () => {
    const score = scoreRubric({ criteria: [], rubricGrading: {}, rubricTotalPoints: 0 });
    expect(score).toMatchObject({ totalMaxPoints: 0, rawPercentage: 0, finalPercentage: 0 });
  });

  it("takes each criterion's levels from getLevelsForCriterion when given", () => {
    const groupLevels = [
      { level: "low", multiplier: 0.5 },
      { level: "high", multiplier: 1 },
    ];
    const score = scoreRubric({
      criteria: [criterion(10, {}, "grouped"), criterion(10, {}, "plain")],
      rubricLevels,
      rubricGrading: { grouped: { selectedLevel: "low" }, plain: { selectedLevel: "acceptable" } },
      getLevelsForCriterion: (scored) => (scored.id === "grouped" ? groupLevels : rubricLevels),
    });
    expect(score.criteriaResults.map((result) => result.earnedPoints)).toEqual([5, 7]);
    expect(score.finalPoints).toBe(12);
  });

  it("reads text maxima and grading that does not fit without failing", () => {
    const score = scoreRubric({
      criteria: [criterion("12", {}, "a"), { maxPoints: "n/a" }],
      rubricLevels,
      rubricGrading: { a: { selectedLevel: "exceptional" } },
    });
    expect(score.totalMaxPoints).toBe(12);
    expect(score.finalPoints).toBe(12);
    expect(score.criteriaResults[1]).toEqual({ criterionId: "", earnedPoints: 0, maxPoints: 0, criterionPercent: 0 });
  });
});
