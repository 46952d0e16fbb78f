import { describe, expect, it } from "vitest";

import {
  calculatorViewOf,
  markPercent,
  numberFieldText,
  OUT_OF_RANGE,
  parseCalcNumber,
  partOfWhole,
  percentChange,
  percentOf,
  roundTo,
  shortest,
  whatIfResult,
  whatIfRows,
} from "./calculatorMath";

describe("number fields", () => {
  it.each([
    ["", null],
    ["42", 42],
    ["2,5", 2.5],
    ["1,000.5", null],
    ["-3", -3],
    [".5", 0.5],
    ["4-2", null],
  ])("%j reads as %j", (text, expected) => {
    expect(parseCalcNumber(text)).toBe(expected);
  });

  it("keeps only digits, points, commas and minus signs", () => {
    expect(numberFieldText("4a2")).toBe("42");
  });

  it.each([
    [1.005, 2, 1.01],
    [2.5, 0, 3],
    [-11.1111, 2, -11.11],
  ])("roundTo(%d, %d) = %d", (value, decimals, expected) => {
    expect(roundTo(value, decimals)).toBe(expected);
  });

  it("an unknown stored view opens on the grade lookup", () => {
    expect(calculatorViewOf("banana")).toBe("grade");
    expect(calculatorViewOf("what-if")).toBe("what-if");
  });

  it("a total of 0 or an empty score has no percent", () => {
    expect(markPercent(42, 50)).toBe(84);
    expect(markPercent(42, 0)).toBeNull();
    expect(markPercent(null, 100)).toBeNull();
  });
});

describe("what-if", () => {
  const items = [
    { id: "a", name: "A", weight: 40, score: 80 },
    { id: "b", name: "B", weight: 30, score: null },
    { id: "c", name: "C", weight: 30, score: 0 },
  ];

  it("works out the current, maximum and required grades", () => {
    const result = whatIfResult(whatIfRows(items, {}), 60);
    expect(result.currentEarned.toFixed(2)).toBe("32.00");
    expect(result.currentAverage?.toFixed(2)).toBe("80.00");
    expect(result.maximum.toFixed(2)).toBe("92.00");
    expect(result.neededText).toBe("To reach 60%, you need 46.7% on remaining items (average).");
    expect(result.averageOfGraded).toBe(80);
  });

  it("what-if values apply only to open rows", () => {
    const rows = whatIfRows(items, { a: 10, b: 100, c: 50 });
    expect(rows.map((row) => row.applied)).toEqual([80, 100, 50]);
    expect(whatIfResult(rows, 60).whatIfGrade.toFixed(2)).toBe("77.00");
  });

  it.each([
    [[{ id: "a", name: "A", weight: 100, score: 70 }], 60, "No remaining items to improve the grade.", false],
    [[{ id: "a", name: "A", weight: 50, score: 100 }, { id: "b", name: "B", weight: 50, score: null }], 40, "Already at or above the target grade.", false],
    [[{ id: "a", name: "A", weight: 90, score: 10 }, { id: "b", name: "B", weight: 10, score: null }], 60, "Target is not possible with remaining items.", true],
  ])("%j with target %d: %s", (rows, target, text, impossible) => {
    const result = whatIfResult(whatIfRows(rows, {}), target);
    expect(result.neededText).toBe(text);
    expect(result.impossible).toBe(impossible);
  });

  it("without a graded row there is no average", () => {
    expect(whatIfResult(whatIfRows([{ id: "a", name: "A", weight: 10, score: 0 }], {}), 60).averageOfGraded).toBeNull();
  });
});

describe("percentage sums", () => {
  it.each([
    [percentOf(25, 200), { result: "50", formula: "25 ÷ 100 × 200 = 50" }],
    [partOfWhole(42, 50), { result: "84%", formula: "42 ÷ 50 × 100 = 84%" }],
    [percentChange(64, 72), { result: "+12.5%", formula: "(72 − 64) ÷ 64 × 100 = 12.5%" }],
    [percentChange(72, 64), { result: "-11.11%", formula: "(64 − 72) ÷ 72 × 100 = -11.11%" }],
    [percentChange(0, 5), null],
    [partOfWhole(1, 0), null],
    [percentOf(null, 2), null],
    [partOfWhole(0.0000001, 1), { result: "0%", formula: "0.0000001 ÷ 1 × 100 = 0%" }],
    [percentOf(50, 123456789012345), { result: "61728394506172.5", formula: "50 ÷ 100 × 123456789012345 = 61728394506172.5" }],
  ])("%#: %j", (actual, expected) => {
    expect(actual).toEqual(expected);
  });

  it.each([
    ["a part far larger than its whole", () => partOfWhole(1e30, 1)],
    ["a result that grows past the limit", () => partOfWhole(1e14, 1)],
    ["digits too many for a number", () => percentOf(parseCalcNumber("9".repeat(400)), 2)],
    ["a change from a tiny number", () => percentChange(1e-300, 1)],
    ["a whole of 0 with a part out of range", () => partOfWhole(1e20, 0)],
  ])("%s says the input is out of range", (_case, sum) => {
    expect(sum()).toBe(OUT_OF_RANGE);
  });

  it.each([
    [1e-7, "0.0000001"],
    [-1.25e-8, "-0.0000000125"],
    [1e21, "1000000000000000000000"],
    [1.5e22, "15000000000000000000000"],
    [42.5, "42.5"],
  ])("%d is written %j", (value, expected) => {
    expect(shortest(value)).toBe(expected);
  });
});
