import { describe, expect, it } from "vitest";

import { courseRowsTable } from "./LatePoliciesTab";
import { gradePointsText, importedPolicy, policyFileName } from "./PolicyManagerPage";

describe("policy files", () => {
  it("names an export after the policy: white space made '-', lower case, the rest kept", () => {
    expect(policyFileName("Degree Standard (2024) \u2013 Old")).toBe("degree-standard-(2024)-\u2013-old-policy.json");
  });

  it("an import drops the id and built-in mark and is named after the file without it", () => {
    expect(importedPolicy({ id: "x", isDefault: true, gradeScale: [{ letter: "A" }] }, "My Scale.JSON")).toEqual({
      gradeScale: [{ letter: "A" }],
      name: "My Scale",
      isActive: true,
      isDefault: false,
    });
    expect(() => importedPolicy({ gradeScale: [] }, "a.json")).toThrow("This file has no grade scale.");
    expect(() => importedPolicy([1], "a.json")).toThrow("This file has no grade scale.");
  });

  it.each([[4, "4"], [3.75, "3.75"], [3.5, "3.5"], [0, "0"], [3.333, "3.33"]])("grade points %d show as %s", (value, shown) => {
    expect(gradePointsText(value)).toBe(shown);
  });
});

describe("the course late policy form", () => {
  it.each([
    ["2.5", [{ day: "1", penalty: "0.2" }], "Max late days must be a positive integer."],
    ["3", [{ day: "0", penalty: "0.2" }], "Penalty days must be positive integers."],
    ["3", [{ day: "1", penalty: "1.2" }], "Penalty percentages must be between 0 and 1."],
  ])("max %s with %j is refused: %s", (max, rows, message) => {
    expect(courseRowsTable(max, rows)).toBe(message);
  });

  it("a later row of the same day wins, an empty penalty is 0", () => {
    expect(courseRowsTable("3", [{ day: "1", penalty: "0.1" }, { day: "2", penalty: "" }, { day: "1", penalty: "0.3" }])).toEqual({ table: { 1: 0.3, 2: 0 }, max: 3 });
  });
});
