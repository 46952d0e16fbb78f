import { describe, expect, it } from "vitest";

import * as scales from "./gradingScales";
import type { LetterScaleRow } from "./gradingTypes";

describe("program types", () => {
  it.each([
    [null, null],
    [undefined, null],
    ["", null],
    ["   ", null],
    ["degree", "Degree"],
    ["  DIPLOMA ", "Diploma"],
    ["advanced diploma", "Advanced Diploma"],
    ["Advanced", "Advanced Diploma"],
    ["grad", "Graduate Certificate"],
    ["graduate certificate", "Graduate Certificate"],
    ["certificate", "Certificate"],
    ["apprenticeship", "Apprenticeship"],
    ["other", "Other"],
    ["Degree Programs", "Degree Programs"],
    ["Culinary", "Culinary"],
  ])("normalizeProgramType(%j) is %j", (type, expected) => {
    expect(scales.normalizeProgramType(type)).toBe(expected);
  });

  it.each([
    ["Degree", "degree"],
    [" Degree Programs ", "degree"],
    ["Diploma Programs", "diploma"],
    ["certificate programs", "certificate"],
    ["advanced", "advanced diploma"],
    ["Grad", "graduate certificate"],
    ["Other", "other"],
    ["Culinary Arts", "culinary arts"],
    [null, ""],
  ])("scaleKey(%j) is %j", (type, expected) => {
    expect(scales.scaleKey(type)).toBe(expected);
  });

  it.each([
    ["degree", "degree"],
    ["Degree Programs", "degree"],
    ["Graduate Certificate", "degree"],
    ["grad", "degree"],
    ["Diploma", "diploma"],
    ["Apprenticeship", "diploma"],
    ["Advanced Diploma", "diploma"],
    ["anything", "diploma"],
    [null, "diploma"],
  ])("fallbackScaleFamily(%j) is %j", (type, expected) => {
    expect(scales.fallbackScaleFamily(type)).toBe(expected);
  });

  it.each([
    ["Certificate", "Certificate Programs"],
    ["Diploma", "Diploma Programs"],
    ["Degree", "Degree Programs"],
    ["Advanced Diploma", "Advanced Diploma"],
    ["Graduate Certificate", "Graduate Certificate"],
    ["Apprenticeship", "Apprenticeship"],
    ["Other", "Other"],
    ["Culinary", "Other"],
  ])("programTypeLabel(%j) is %j", (type, expected) => {
    expect(scales.programTypeLabel(type)).toBe(expected);
  });
});

describe("the built-in, seed and fallback scales", () => {
  const bounds = (rows: readonly { alphaGrade: string; lowPercent: number; highPercent: number }[]) =>
    rows.map((row) => `${row.alphaGrade} ${row.lowPercent}-${row.highPercent}`);

  it("lists the diploma and degree built-ins with their scales", () => {
    const [diploma, degree] = scales.BUILT_IN_GRADING_POLICIES;
    expect(diploma?.associatedProgramTypes).toEqual(["Certificate", "Diploma", "Advanced Diploma"]);
    expect(bounds(diploma?.gradeScale ?? [])).toEqual(["A+ 90-100", "A 80-89", "B+ 75-79", "B 70-74", "C+ 65-69", "C 60-64", "D 55-59", "F 0-54"]);
    expect(degree?.associatedProgramTypes).toEqual(["Degree", "Graduate Certificate"]);
    expect(bounds(degree?.gradeScale ?? [])).toEqual(["A+ 90-100", "A 80-89", "B+ 75-79", "B 70-74", "C+ 65-69", "C 60-64", "F 0-59"]);
    expect(degree?.gradeScale[5]?.description).toBe("Satisfactory performance meeting the minimum passing threshold for degree programs.");
    for (const policy of scales.BUILT_IN_GRADING_POLICIES) {
      expect(policy).toMatchObject({ isActive: true, isHistoric: false, effectiveFrom: "2024-11-20" });
      expect(policy.programTypes).toEqual(policy.associatedProgramTypes);
      expect(policy).not.toHaveProperty("isDefault");
    }
  });

  it("keeps the seed policy's own grade points", () => {
    expect(scales.SEED_GRADING_POLICY.gradeScale.map((row) => row.gradePoint)).toEqual([4, 3.75, 3.25, 3, 2.25, 2, 1, 0]);
    expect(scales.SEED_GRADING_POLICY).toMatchObject({ id: "standard-2024", isActive: false, isDefault: true, sourceUrl: "" });
  });

  it("has degree and diploma fallback scales", () => {
    expect(scales.GPA_SCALES.degree.map((row) => row.letter)).toEqual(["A+", "A", "B+", "B", "C+", "C", "F"]);
    expect(scales.GPA_SCALES.diploma.map((row) => row.letter)).toEqual(["A+", "A", "B+", "B", "C+", "C", "D", "F"]);
    expect(scales.GPA_SCALES.diploma.at(-1)).toEqual({ letter: "F", gpa: 0, low: 0, high: 54 });
  });

  it("cannot be changed by a caller", () => {
    expect(() => {
      (scales.BUILT_IN_GRADING_POLICIES[0] as { name: string }).name = "Changed";
    }).toThrow();
  });
});

describe("lookupLetterGrade", () => {
  const gapped: LetterScaleRow[] = [
    { letter: "A", gpa: 4, low: 90, high: 100 },
    { letter: "B", gpa: 3, low: 80, high: 85 },
    { letter: "F", gpa: 0, low: 0, high: 79 },
  ];

  it.each([
    ["89.5 rounds up into A+", scales.GPA_SCALES.diploma, 89.5, { letter: "A+", gpa: 4, rangeLow: 90, rangeHigh: 100 }],
    ["89.4 stays in A", scales.GPA_SCALES.diploma, 89.4, { letter: "A", gpa: 3.75, rangeLow: 80, rangeHigh: 89 }],
    ["105 is clamped to 100", scales.GPA_SCALES.diploma, 105, { letter: "A+", gpa: 4, rangeLow: 90, rangeHigh: 100 }],
    ["-3 is clamped to 0", scales.GPA_SCALES.diploma, -3, { letter: "F", gpa: 0, rangeLow: 0, rangeHigh: 54 }],
    ["a text counts as 0", scales.GPA_SCALES.diploma, "95", { letter: "F", gpa: 0, rangeLow: 0, rangeHigh: 54 }],
    ["NaN counts as 0", scales.GPA_SCALES.diploma, Number.NaN, { letter: "F", gpa: 0, rangeLow: 0, rangeHigh: 54 }],
    ["no percentage counts as 0", scales.GPA_SCALES.degree, undefined, { letter: "F", gpa: 0, rangeLow: 0, rangeHigh: 59 }],
    ["87 in a gap takes the first row whose low it reaches", gapped, 87, { letter: "B", gpa: 3, rangeLow: 80, rangeHigh: 85 }],
    ["below every row takes the last row", [{ letter: "P", gpa: 1, low: 50, high: 100 }], 10, { letter: "P", gpa: 1, rangeLow: 50, rangeHigh: 100 }],
    ["an empty scale gives F", [], 70, { letter: "F", gpa: 0, rangeLow: 0, rangeHigh: 0 }],
  ])("%s", (_case, rows, percent, expected) => {
    expect(scales.lookupLetterGrade(rows, percent)).toEqual(expected);
  });

  it("sorts rows highest first and keeps equal rows in order", () => {
    const rows = [
      { letter: "F", gpa: 0, low: 0, high: 49 },
      { letter: "P1", gpa: 1, low: 50, high: 100 },
      { letter: "P2", gpa: 2, low: 50, high: 100 },
    ];
    expect(scales.sortedHighestFirst(rows).map((row) => row.letter)).toEqual(["P1", "P2", "F"]);
  });
});
