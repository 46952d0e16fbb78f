import { describe, expect, it } from "vitest";

import { roundHalfUp } from "./roundHalfUp";

describe("roundHalfUp", () => {
  it.each([
    ["45 × 0.7", 45 * 0.7, 32],
    ["25 × 0.3", 25 * 0.3, 8],
    ["10 × 0.55", 10 * 0.55, 6],
    ["23 of 40 as a percentage", (23 / 40) * 100, 58],
    ["16.9 of 20 as a percentage", (16.9 / 20) * 100, 85],
    ["16.9 × 100 ÷ 20", (16.9 * 100) / 20, 85],
    ["89.5", 89.5, 90],
    ["89.49", 89.49, 89],
    ["a half below zero", -12.5, -12],
    ["just below a negative half", -12.51, -13],
    ["-0.5", -0.5, 0],
    ["a whole number", 7, 7],
    ["zero", 0, 0],
    ["a large value", 123456789.5, 123456790],
  ])("%s", (_case, value, expected) => {
    expect(roundHalfUp(value)).toBe(expected);
  });

  it("passes values that are not finite unchanged", () => {
    expect(roundHalfUp(Number.NaN)).toBeNaN();
    expect(roundHalfUp(Number.POSITIVE_INFINITY)).toBe(Number.POSITIVE_INFINITY);
  });

  it("shows why the decimal step is needed", () => {
    // The plain rule gets these wrong; the helper must not.
    expect(Math.round(45 * 0.7)).toBe(31);
    expect(Math.round((23 / 40) * 100)).toBe(57);
  });
});
