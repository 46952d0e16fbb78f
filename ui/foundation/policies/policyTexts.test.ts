import { describe, expect, it } from "vitest";

import { BUILT_IN_GRADING_POLICIES } from "./gradingScales";
import { DEFAULT_LATE_POLICY } from "./latePolicy";
import { gradeScaleSummary, latePenaltySummary, passMark, penaltiesByDayOf } from "./policyTexts";

const row = (alphaGrade: string, lowPercent: number, gradePoint: number) => ({ alphaGrade, lowPercent, highPercent: 100, gradePoint, description: "" });

describe("policy texts", () => {
  it("summarises a scale highest first with its pass mark", () => {
    const policy = { gradeScale: [row("F", 0, 0), row("A", 80, 4), row("", 70, 3), row("C", 60, 2)] };
    expect(gradeScaleSummary(policy)).toBe("A C F · pass 60%");
    expect(passMark(policy)).toBe(60);
  });

  it("a scale without a passing row has only its letters", () => {
    expect(gradeScaleSummary({ gradeScale: [row("X", 50, 0), row("Y", 0, 0)] })).toBe("X Y");
    expect(gradeScaleSummary(null)).toBe("");
  });

  it("the built-in diploma policy passes at 55", () => {
    const diploma = BUILT_IN_GRADING_POLICIES.find((policy) => policy.associatedProgramTypes.includes("Diploma"));
    expect(gradeScaleSummary(diploma)).toBe("A+ A B+ B C+ C D F · pass 55%");
  });

  it.each([
    [DEFAULT_LATE_POLICY, "1 day 20% · 2 days 40% · 3+ days 100%"],
    [{ ...DEFAULT_LATE_POLICY, enabled: false }, "No late penalty"],
    [{ penaltiesByDay: { 1: 0.1 } }, "1+ days 10%"],
    [{ levels: [{ day: 1, multiplier: 0.9 }, { multiplier: 0.5 }, { day: 0, multiplier: 0 }] }, "1 day 10% · 2+ days 50%"],
    [{ levels: [{ day: 2, multiplier: 1.5 }] }, "2+ days 100%"],
    [{ penaltiesByDay: { 1: 0.145 } }, "1+ days 15%"],
    [{}, "1 day 20% · 2 days 40% · 3+ days 100%"],
  ])("%j reads %s", (policy, expected) => {
    expect(latePenaltySummary(policy)).toBe(expected);
  });

  it("an older levels list is read, not dropped", () => {
    expect(penaltiesByDayOf({ penaltiesByDay: {}, levels: [{ day: 1, multiplier: 0.75 }] })).toEqual({ 1: 0.25 });
  });
});
