import { describe, expect, it } from "vitest";

import { letterRowsOf, normalizePolicyShape, normalizeScaleRow, readPolicyList, readProgramDefaults } from "./gradingPolicyShape";

describe("normalizeScaleRow", () => {
  it.each([
    ["a stored row", { alphaGrade: "A", gradePoint: 3.75, lowPercent: 80, highPercent: 89, description: "Good", extra: 1 }, { alphaGrade: "A", gradePoint: 3.75, lowPercent: 80, highPercent: 89, description: "Good" }],
    ["older field names", { letter: "B", gpa: 3, minPercentage: 70, maxPercentage: 74 }, { alphaGrade: "B", gradePoint: 3, lowPercent: 70, highPercent: 74, description: "" }],
    ["a failing row without a description", { letter: "F", passingGrade: false }, { alphaGrade: "F", gradePoint: 0, lowPercent: 0, highPercent: 0, description: "Fail" }],
    ["numbers given as text count as missing", { alphaGrade: "C", gradePoint: "2", lowPercent: "60", highPercent: 64 }, { alphaGrade: "C", gradePoint: 0, lowPercent: 0, highPercent: 64, description: "" }],
    ["not an object", "A+", { alphaGrade: "", gradePoint: 0, lowPercent: 0, highPercent: 0, description: "" }],
  ])("%s", (_case, row, expected) => {
    expect(normalizeScaleRow(row)).toEqual(expected);
  });
});

describe("normalizePolicyShape", () => {
  it("writes the program types to both fields, defaults isActive to true and keeps other fields", () => {
    const policy = normalizePolicyShape({ id: "p", name: "Mine", programTypes: ["Degree"], gradeScale: [{ letter: "A", gpa: 4, minPercentage: 0, maxPercentage: 100 }], note: "kept" });
    expect(policy).toEqual({
      id: "p",
      name: "Mine",
      description: "",
      sourceUrl: "",
      isHistoric: false,
      effectiveFrom: "",
      associatedProgramTypes: ["Degree"],
      programTypes: ["Degree"],
      isActive: true,
      gradeScale: [{ alphaGrade: "A", gradePoint: 4, lowPercent: 0, highPercent: 100, description: "" }],
      note: "kept",
    });
    expect(policy.associatedProgramTypes).not.toBe(policy.programTypes);
  });

  it.each([
    ["associated types win over the older field", { associatedProgramTypes: ["Diploma"], programTypes: ["Degree"] }, ["Diploma"]],
    ["neither gives none", {}, []],
    ["non-text entries are dropped", { associatedProgramTypes: ["Degree", 3, null] }, ["Degree"]],
  ])("program types: %s", (_case, input, expected) => {
    const policy = normalizePolicyShape(input);
    expect(policy.associatedProgramTypes).toEqual(expected);
    expect(policy.programTypes).toEqual(expected);
  });

  it("keeps isActive false and isDefault when they are booleans", () => {
    expect(normalizePolicyShape({ isActive: false, isDefault: true })).toMatchObject({ isActive: false, isDefault: true });
    expect(normalizePolicyShape({ isActive: "no", isDefault: "yes" })).not.toHaveProperty("isDefault");
    expect(normalizePolicyShape({ isActive: "no" }).isActive).toBe(true);
  });
});

describe("stored values", () => {
  it("reads a list of policies, dropping entries that are not objects", () => {
    expect(readPolicyList([{ id: "a" }, null, "b", [1]])?.map((policy) => policy.id)).toEqual(["a"]);
    expect(readPolicyList({ id: "a" })).toBeNull();
  });

  it("reads the program defaults, keeping text values", () => {
    expect(readProgramDefaults({ Degree: "d", Diploma: 4 })).toEqual({ Degree: "d" });
    expect(readProgramDefaults(["Degree"])).toBeNull();
  });

  it("turns a scale into lookup rows, dropping rows without a letter or a finite bound", () => {
    expect(
      letterRowsOf([
        { alphaGrade: "A", gradePoint: 4, lowPercent: 90, highPercent: 100 },
        { letter: "B", gpa: 3, low: 80, high: 89 },
        { alphaGrade: "", lowPercent: 70, highPercent: 79 },
        { alphaGrade: "C", lowPercent: Number.POSITIVE_INFINITY, highPercent: 79 },
        { alphaGrade: "D" },
        "row",
      ]),
    ).toEqual([
      { letter: "A", gpa: 4, low: 90, high: 100 },
      { letter: "B", gpa: 3, low: 80, high: 89 },
      { letter: "D", gpa: 0, low: 0, high: 0 },
    ]);
  });
});
