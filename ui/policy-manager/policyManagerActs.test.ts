import { describe, expect, it } from "vitest";

import { initialSessionWork } from "../foundation/assessment/sessionWork";
import { DEFAULT_LATE_POLICY, normalizeLatePolicy, type LatePolicy } from "../foundation/policies/latePolicy";
import { chooseSessionLatePolicy } from "./policyManagerActs";

const STRICT: LatePolicy = { ...normalizeLatePolicy(DEFAULT_LATE_POLICY), id: "late-strict", name: "Strict", penaltiesByDay: { 1: 0.5 } };

describe("the session's late policy", () => {
  it("a chosen policy becomes the session's, the courses' own untouched", () => {
    const before = { ...initialSessionWork(), courseLatePolicies: { ART101: normalizeLatePolicy(DEFAULT_LATE_POLICY) } };
    expect(chooseSessionLatePolicy(before, STRICT)).toEqual({ ...before, currentLatePolicy: STRICT });
  });

  it("the policy the session already has is no change", () => {
    const before = { ...initialSessionWork(), currentLatePolicy: STRICT };
    expect(chooseSessionLatePolicy(before, STRICT)).toBe(before);
  });
});
