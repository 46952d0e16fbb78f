import { describe, expect, it } from "vitest";

import { DEFAULT_LATE_POLICY, normalizeLatePolicy } from "../policies/latePolicy";
import * as late from "./latePolicyOperations";
import { initialSessionWork } from "./sessionWork";

const NOW = new Date("2031-09-01T10:00:00.000Z");
const STRICT = { name: "Strict", penaltiesByDay: { 1: 0.5 }, maxLateDays: 1 };

describe("the session's late policies", () => {
  it("saveCustomLatePolicy of a policy without an id stores it under late-<ms> and makes it current over the default", () => {
    const { work, answer } = late.saveCustomLatePolicy(initialSessionWork(), STRICT, NOW);
    expect(answer).toMatchObject({ id: `late-${NOW.getTime()}`, name: "Strict", updatedAt: NOW.toISOString(), maxLateDays: 1 });
    expect(work.customLatePolicies).toEqual([answer]);
    expect(work.currentLatePolicy).toBe(answer);
  });

  it("saving again under an id replaces the entry, moves it last and leaves a non-default current policy", () => {
    let work = late.saveCustomLatePolicy(initialSessionWork(), { ...STRICT, id: "a" }, NOW).work;
    work = late.saveCustomLatePolicy(work, { name: "Soft", id: "b" }, NOW).work;
    work = late.saveCustomLatePolicy(work, { ...STRICT, id: "a", name: "Stricter" }, NOW).work;
    expect(work.customLatePolicies.map((policy) => [policy.id, policy.name])).toEqual([["b", "Soft"], ["a", "Stricter"]]);
    expect(work.currentLatePolicy.id).toBe("a");
    expect(work.currentLatePolicy.name).toBe("Strict");
  });

  it("updates and deletes a custom policy, also as the current one", () => {
    let work = late.saveCustomLatePolicy(initialSessionWork(), { ...STRICT, id: "a" }, NOW).work;
    const updated = late.updateCustomLatePolicy(work, "a", { name: "Renamed" });
    expect(updated.answer).toMatchObject({ id: "a", name: "Renamed", maxLateDays: 3 });
    expect(updated.work.customLatePolicies[0]?.name).toBe("Renamed");
    expect(updated.work.currentLatePolicy.name).toBe("Renamed");
    expect(late.updateCustomLatePolicy(work, "", { name: "x" })).toEqual({ work, answer: null });
    work = late.deleteCustomLatePolicy(updated.work, "a");
    expect(work.customLatePolicies).toEqual([]);
    expect(work.currentLatePolicy).toEqual(normalizeLatePolicy(DEFAULT_LATE_POLICY));
  });

  it.each<[string, string | null, object, string]>([
    ["the given course id", "MUS 1402", { courseId: "other" }, "MUS 1402"],
    ["the policy's course id", "", { courseId: "ART 1010" }, "ART 1010"],
    ["a made-up id", null, {}, `course-${NOW.getTime()}`],
  ])("saveCourseLatePolicy keys the policy by %s", (_case, courseId, policy, id) => {
    const { work, answer, notice } = late.saveCourseLatePolicy(initialSessionWork(), courseId, { ...STRICT, ...policy }, NOW);
    expect(answer).toMatchObject({ id, courseId: id, updatedAt: NOW.toISOString() });
    expect(work.courseLatePolicies[id]).toBe(answer);
    expect(notice).toBe("Course late policy saved (session only)");
    expect(late.getEffectiveLatePolicy(work, id).name).toBe("Strict");
    expect(late.deleteCourseLatePolicy(work, id).courseLatePolicies).toEqual({});
  });

  it("answers null without a policy", () => {
    const start = initialSessionWork();
    expect(late.saveCourseLatePolicy(start, "MUS 1402", null, NOW)).toEqual({ work: start, answer: null });
    expect(late.saveCustomLatePolicy(start, undefined, NOW)).toEqual({ work: start, answer: null });
  });

  it("scores late work with the course's policy, else the current one", () => {
    const work = late.saveCourseLatePolicy(initialSessionWork(), "MUS 1402", STRICT, NOW).work;
    const submission = { dueAt: "", dueDate: "2031-09-01", submittedAt: "2031-09-02T12:00:00", lateOverrideDays: null };
    expect(late.calculateScoreWithLatePolicy(work, 80, submission, "MUS 1402")).toMatchObject({ finalScore: 40, daysLate: 1, penaltyPercentage: 0.5 });
    expect(late.calculateScoreWithLatePolicy(work, 80, submission, "ART 1010")).toMatchObject({ finalScore: 64, penaltyPercentage: 0.2 });
    expect(late.calculateScoreWithLatePolicy(work, 80, { ...submission, lateOverrideDays: 2 }, "ART 1010")).toMatchObject({ finalScore: 48, daysLate: 2 });
    expect(late.applyLatePolicyToScore(work, { rawScore: 80, courseId: "MUS 1402", daysLateOverride: 1, hasApprovedExtension: true })).toMatchObject({
      finalScore: 80,
      penaltyPercentage: 0,
    });
  });
});
