import { describe, expect, it } from "vitest";

import { createDefaultRubric, type Rubric } from "./model";
import { RUBRIC_STEPS } from "./rubricSteps";

const summaryOf = (id: string, rubric: Rubric): string => RUBRIC_STEPS.find((step) => step.id === id)!.summary(rubric);

describe("the steps bar's lines", () => {
  const one = createDefaultRubric();
  const criterion = one.criteria[0]!;
  it.each<[string, Rubric, string]>([
    ["one criterion of one point", { ...one, criteria: [{ ...criterion, maxPoints: 1 }] }, "1 criterion · 1 point"],
    ["the default rubric", one, "1 criterion · 20 points"],
    ["two criteria", { ...one, criteria: [criterion, { ...criterion, id: "c2" }] }, "2 criteria · 40 points"],
    ["no criteria", { ...one, criteria: [] }, "0 criteria · 0 points"],
  ])("Criteria for %s reads %j", (_case, rubric, expected) => {
    expect(summaryOf("criteria", rubric)).toBe(expected);
  });

  // A threshold cleared while it is retyped is no threshold: the line shows the default one.
  it.each<[number | "", string]>([
    [70, "Essay · pass at 70%"],
    [0, "Essay · pass at 0%"],
    ["", "Essay · pass at 60%"],
  ])("Assignment with the threshold %j reads %j", (passingThreshold, expected) => {
    expect(summaryOf("assignment", { ...one, assignmentInfo: { ...one.assignmentInfo, title: "Essay", passingThreshold } })).toBe(expected);
  });

  it("counts the levels", () => {
    expect(summaryOf("levels", one)).toBe("7 levels");
  });
});
