import { describe, expect, it } from "vitest";

import { normalizeRubric, withoutPassFailWording } from "./passFailWording";

describe("withoutPassFailWording", () => {
  it.each([
    ["PASS: Good work", "Good work"],
    ["<p>PASS: Good work</p>", "<p>Good work</p>"],
    ["  <p><strong>FAIL - </strong>Missing</p>", "  <p><strong></strong>Missing</p>"],
    ["BELOW THE PASSING THRESHOLD – Needs work", "Needs work"],
    ["below passing threshold — Needs work", "Needs work"],
    ["Passing Threshold Reached: Solid", "Solid"],
    ["passing:ok", "ok"],
    ["Failing -  Redo", "Redo"],
    ["Exceptional (PASS)", "Exceptional"],
    ["Weak [fail]  ", "Weak"],
    ["Good (Passing)", "Good"],
    ["PASS: Great (PASS)", "Great"],
    ["Pass mark", "Pass mark"],
    ["Passed: with merit", "Passed: with merit"],
    ["Failure: partial", "Failure: partial"],
    ["Compass: north", "Compass: north"],
    ["(PASS) at the start", "(PASS) at the start"],
    ["Exceptional (PASS) work", "Exceptional (PASS) work"],
    ["", ""],
  ])("%j becomes %j", (text, expected) => {
    expect(withoutPassFailWording(text)).toBe(expected);
  });
});

describe("normalizeRubric", () => {
  it("cleans every level text, cell and comment and copies the rest unchanged", () => {
    const rubric = {
      assignmentInfo: { title: "PASS: kept, not a level text" },
      rubricLevels: [{ level: "a", name: "Exceptional (PASS)", description: "PASS: Great", overallComment: "FAIL - no", color: "#fff", multiplier: 1 }],
      overallAchievementLevels: [{ level: "o", name: "Low [FAIL]", description: 3 }],
      groups: [{ id: "g", name: "PASS: group name stays", levels: [{ level: "g1", description: "FAILING: weak" }] }, "not a group"],
      criteria: [
        {
          id: "c1",
          name: "PASS: criterion name stays",
          levels: { a: { description: "<p>PASS: Strong</p>", pointRange: "8-10" }, b: "FAIL: plain text cell", c: 5 },
          feedbackLibrary: { strengths: ["PASS: Clear"], improvements: ["Vague (FAIL)", 4], general: [], extra: ["FAIL - more"], note: "PASS: not a list" },
        },
        { id: "c2", levels: [{ level: "x", name: "PASS: listed" }] },
      ],
      scoringMode: "custom",
      unknownKey: { nested: "PASS: untouched" },
    };
    const result = normalizeRubric(rubric);
    expect(result).toEqual({
      assignmentInfo: { title: "PASS: kept, not a level text" },
      rubricLevels: [{ level: "a", name: "Exceptional", description: "Great", overallComment: "no", color: "#fff", multiplier: 1 }],
      overallAchievementLevels: [{ level: "o", name: "Low", description: 3 }],
      groups: [{ id: "g", name: "PASS: group name stays", levels: [{ level: "g1", description: "weak" }] }, "not a group"],
      criteria: [
        {
          id: "c1",
          name: "PASS: criterion name stays",
          levels: { a: { description: "<p>Strong</p>", pointRange: "8-10" }, b: "plain text cell", c: 5 },
          feedbackLibrary: { strengths: ["Clear"], improvements: ["Vague", 4], general: [], extra: ["more"], note: "PASS: not a list" },
        },
        { id: "c2", levels: [{ level: "x", name: "listed" }] },
      ],
      scoringMode: "custom",
      unknownKey: { nested: "PASS: untouched" },
    });
    // The input is left as it was.
    expect(rubric.rubricLevels[0]?.name).toBe("Exceptional (PASS)");
    expect(rubric.criteria[0]?.feedbackLibrary?.strengths[0]).toBe("PASS: Clear");
  });

  it.each([
    ["null", null],
    ["a text", "PASS: text"],
    ["a list", ["PASS: a"]],
    ["a number", 3],
  ])("answers %s unchanged", (_case, value) => {
    expect(normalizeRubric(value)).toBe(value);
  });

  it("leaves members of the wrong type as they are", () => {
    const rubric = { rubricLevels: "none", groups: {}, criteria: "none" };
    expect(normalizeRubric(rubric)).toEqual(rubric);
  });
});
