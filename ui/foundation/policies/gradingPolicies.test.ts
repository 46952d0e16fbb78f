import { describe, expect, it } from "vitest";

import { bootstrapGradingPolicies, gradeScaleForProgram, gradingPolicyService, letterGradeForPercent } from "./gradingPolicies";
import { GPA_SCALES } from "./gradingScales";

// The page's own service, over the settings store before the settings are loaded.
describe("the page's grading policies", () => {
  it("grades with the built-in scales from the first start", async () => {
    expect(letterGradeForPercent({ programType: "Degree", percent: 89.5 })).toEqual({ letter: "A+", gpa: 4, rangeLow: 90, rangeHigh: 100 });
    expect(letterGradeForPercent({ programType: "Diploma", percent: 57 }).letter).toBe("D");
    expect(gradeScaleForProgram("Degree")).toEqual(GPA_SCALES.degree);
    expect(gradeScaleForProgram("Apprenticeship")).toEqual(GPA_SCALES.diploma);
    const list = await bootstrapGradingPolicies();
    expect(list.map((policy) => policy.id)).toEqual(["brindlewood-current-diploma", "brindlewood-current-degree", "standard-2024"]);
    expect(gradingPolicyService.storageKey).toBe("gradingPolicies");
  });
});
