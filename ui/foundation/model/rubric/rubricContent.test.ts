import { describe, expect, it } from "vitest";

import { readRubric } from "./readRubric";
import { rubricHasContent } from "./rubricContent";

const blankCriterion = { id: "c1", name: "", description: "", maxPoints: 10, levels: { acceptable: { description: " ", pointRange: "7" } } };
const blank = { assignmentInfo: { title: " ", description: "" }, rubricLevels: [], groups: [], criteria: [blankCriterion] };

describe("rubricHasContent", () => {
  it.each<[string, unknown, boolean]>([
    ["no rubric", null, false],
    ["a blank rubric with one empty criterion", blank, false],
    ["a title", { ...blank, assignmentInfo: { title: "Essay" } }, true],
    ["a description", { ...blank, assignmentInfo: { description: "Write" } }, true],
    ["a group", { ...blank, groups: [{ id: "g1", name: "" }] }, true],
    ["two criteria", { ...blank, criteria: [blankCriterion, blankCriterion] }, true],
    ["a criterion name", { ...blank, criteria: [{ ...blankCriterion, name: "Voice" }] }, true],
    ["a cell text", { ...blank, criteria: [{ ...blankCriterion, levels: { acceptable: { description: "Clear", pointRange: "" } } }] }, true],
    ["a feedback comment", { ...blank, criteria: [{ ...blankCriterion, feedbackLibrary: { strengths: ["Good"], improvements: [], general: [] } }] }, true],
    ["a comment in a further list, as the reader keeps it", readRubric({ ...blank, criteria: [{ ...blankCriterion, feedbackLibrary: { strengths: [], improvements: [], general: [], technique: ["Steady"] } }] }), true],
    ["empty feedback lists", { ...blank, criteria: [{ ...blankCriterion, feedbackLibrary: { strengths: [], improvements: [], general: [] } }] }, false],
    ["an overall comment", { ...blank, overallAchievementLevels: [{ level: "a", overallComment: "Well done" }] }, true],
    ["a blank overall comment", { ...blank, overallAchievementLevels: [{ level: "a", overallComment: "  " }] }, false],
  ])("%s: %s", (_case, rubric, expected) => {
    expect(rubricHasContent(rubric)).toBe(expected);
  });
});
