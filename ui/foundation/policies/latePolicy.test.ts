import { describe, expect, it } from "vitest";

import {
  applyLatePolicy,
  countDaysLate,
  DEFAULT_LATE_POLICY,
  describeLatePolicy,
  latePenaltyFor,
  latePolicyDescription,
  normalizeLatePolicy,
  normalizePenaltiesByDay,
} from "./latePolicy";

const DUE = "2031-10-01T17:00:00.000Z";
const after = (ms: number) => new Date(Date.parse(DUE) + ms).toISOString();
const HOUR = 3_600_000;
const DAY = 24 * HOUR;

describe("normalizePenaltiesByDay", () => {
  it.each<[unknown, Record<string, number>]>([
    [{ 1: 0.1, 2: 1.5, 3: -1, x: 0.3, 0: 0.2, "1.5": 0.4, 4: Number.NaN, 5: "0.5" }, { 1: 0.1, 2: 1 }],
    [{ 1: 0, 2: 0 }, { 1: 0.2, 2: 0.4, 3: 1 }],
    [undefined, { 1: 0.2, 2: 0.4, 3: 1 }],
    ["bad", { 1: 0.2, 2: 0.4, 3: 1 }],
  ])("%j keeps %j", (table, kept) => {
    expect(normalizePenaltiesByDay(table)).toEqual(kept);
  });
});

describe("normalizeLatePolicy", () => {
  it("leaves the default as it is", () => {
    expect(normalizeLatePolicy(DEFAULT_LATE_POLICY)).toEqual(DEFAULT_LATE_POLICY);
  });

  it("fills a partial course policy from the default, with its own built description", () => {
    expect(normalizeLatePolicy({ courseId: "MUS 1402", penaltiesByDay: { 1: 0.25, 2: 0.5 }, enabled: false })).toEqual({
      id: "MUS 1402",
      name: "College Standard Late Policy",
      enabled: false,
      requiresApprovedExtension24hBefore: true,
      maxLateDays: 2,
      penaltiesByDay: { 1: 0.25, 2: 0.5 },
      description:
        "College Standard Late Policy: 1 day late = 25% penalty, 2+ days late = 50% penalty. Penalty waived with an approved extension at least 24 hours before the due date.",
      courseId: "MUS 1402",
    });
  });

  it.each<[unknown, number]>([
    [{ maxLateDays: 5 }, 5],
    [{ maxLateDays: 2.5 }, 3],
    [{ maxLateDays: 0 }, 3],
    [{ maxLateDays: 0, penaltiesByDay: { 7: 1 } }, 7],
  ])("%j takes maxLateDays %i", (policy, days) => {
    expect(normalizeLatePolicy(policy).maxLateDays).toBe(days);
  });

  it("gives anything that is not a policy the default's fields with a built description", () => {
    expect(normalizeLatePolicy(null)).toMatchObject({ id: "default", name: "College Standard Late Policy", maxLateDays: 3 });
    expect(normalizeLatePolicy("x").description).toBe(latePolicyDescription(DEFAULT_LATE_POLICY));
  });
});

describe("descriptions", () => {
  it.each<[unknown, string]>([
    [
      { penaltiesByDay: { 1: 0.25 }, maxLateDays: 1, name: "Lab" },
      "Lab: 1+ day late = 25% penalty. Penalty waived with an approved extension at least 24 hours before the due date.",
    ],
    [
      DEFAULT_LATE_POLICY,
      "College Standard Late Policy: 1 day late = 20% penalty, 2 days late = 40% penalty, 3+ days late = 100% penalty. Penalty waived with an approved extension at least 24 hours before the due date.",
    ],
    [
      { name: "Studio", penaltiesByDay: { 3: 0.333, 1: 0.1 }, requiresApprovedExtension24hBefore: false, description: "Stored text" },
      "Studio: 1 day late = 10% penalty, 3+ days late = 33% penalty. Penalty waived with an approved extension.",
    ],
  ])("latePolicyDescription(%j) is built, never stored", (policy, text) => {
    expect(latePolicyDescription(policy)).toBe(text);
  });

  it("writes every day with a plus without maxLateDays, and the default's text for no policy", () => {
    expect(describeLatePolicy({ penaltiesByDay: { 1: 0.5, 2: 1 } })).toBe(
      "Late policy: 1+ day late = 50% penalty, 2+ days late = 100% penalty. Penalty waived with an approved extension.",
    );
    expect(describeLatePolicy(null)).toBe(DEFAULT_LATE_POLICY.description);
  });
});

describe("countDaysLate", () => {
  it.each<[unknown, unknown, number]>([
    [after(1), DUE, 1],
    [after(26 * HOUR), DUE, 2],
    [after(DAY), DUE, 1],
    [after(0), DUE, 0],
    [after(-HOUR), DUE, 0],
    [null, DUE, 0],
    [after(1), "not a date", 0],
  ])("submitted %s, due %s: %i days", (submitted, due, days) => {
    expect(countDaysLate(submitted as string, due as string)).toBe(days);
  });

  it("counts a due date without a time as the end of that day, local time", () => {
    const onTheDay = new Date(2031, 9, 1, 23, 59, 30).toISOString();
    const nextMorning = new Date(2031, 9, 2, 8, 0, 0).toISOString();
    expect(countDaysLate(onTheDay, "2031-10-01")).toBe(0);
    expect(countDaysLate(nextMorning, "2031-10-01")).toBe(1);
  });
});

describe("latePenaltyFor", () => {
  it.each<[string, number, unknown, number]>([
    ["the default, day 1", 1, DEFAULT_LATE_POLICY, 0.2],
    ["the default, day 5 takes day 3", 5, DEFAULT_LATE_POLICY, 1],
    ["no entry for the day: the entry of maxLateDays", 2, { penaltiesByDay: { 1: 0.1, 3: 0.5 }, maxLateDays: 3 }, 0.5],
    ["beyond the table: never less than the last listed day", 4, { penaltiesByDay: { 1: 0.2, 2: 0.4, 3: 1 }, maxLateDays: 5 }, 1],
    ["far beyond the table", 9, { penaltiesByDay: { 1: 0.2, 2: 0.4, 3: 1 }, maxLateDays: 5 }, 1],
    ["no listed day at or below", 2, { penaltiesByDay: { 3: 0.5 }, maxLateDays: 5 }, 0],
    ["all zero penalties take the default table", 2, { penaltiesByDay: { 1: 0, 2: 0 } }, 0.4],
    ["switched off", 3, { enabled: false }, 0],
    ["on time", 0, DEFAULT_LATE_POLICY, 0],
  ])("%s", (_case, days, policy, fraction) => {
    expect(latePenaltyFor(days, policy)).toBe(fraction);
  });
});

describe("applyLatePolicy", () => {
  it.each<[string, Parameters<typeof applyLatePolicy>[0], { finalScore: number; penaltyPercentage: number; daysLate: number }]>([
    ["one millisecond late", { rawScore: 80, submittedAt: after(1), dueAt: DUE }, { finalScore: 64, penaltyPercentage: 0.2, daysLate: 1 }],
    ["26 hours late", { rawScore: 80, submittedAt: after(26 * HOUR), dueAt: DUE }, { finalScore: 48, penaltyPercentage: 0.4, daysLate: 2 }],
    ["5 days late", { rawScore: 80, submittedAt: after(5 * DAY), dueAt: DUE }, { finalScore: 0, penaltyPercentage: 1, daysLate: 5 }],
    ["an override of 1.2 days", { rawScore: 50, daysLateOverride: 1.2 }, { finalScore: 30, penaltyPercentage: 0.4, daysLate: 2 }],
    ["an override of 0 against late times", { rawScore: 50, daysLateOverride: 0, submittedAt: after(3 * DAY), dueAt: DUE }, { finalScore: 50, penaltyPercentage: 0, daysLate: 0 }],
    ["a negative override is ignored", { rawScore: 50, daysLateOverride: -1, submittedAt: after(1), dueAt: DUE }, { finalScore: 40, penaltyPercentage: 0.2, daysLate: 1 }],
    ["17.5 on time", { rawScore: 17.5 }, { finalScore: 18, penaltyPercentage: 0, daysLate: 0 }],
    ["a negative score", { rawScore: -4 }, { finalScore: 0, penaltyPercentage: 0, daysLate: 0 }],
    ["a score that is not a number", { rawScore: "80", submittedAt: after(DAY), dueAt: DUE }, { finalScore: 0, penaltyPercentage: 0, daysLate: 0 }],
    [
      "an approved extension, 24-hour rule on",
      { rawScore: 77.5, submittedAt: after(4 * DAY), dueAt: DUE, hasApprovedExtension: true },
      { finalScore: 78, penaltyPercentage: 0, daysLate: 0 },
    ],
    [
      "an approved extension, 24-hour rule off",
      { rawScore: 77.5, submittedAt: after(4 * DAY), dueAt: DUE, hasApprovedExtension: true, policy: { requiresApprovedExtension24hBefore: false } },
      { finalScore: 78, penaltyPercentage: 0, daysLate: 0 },
    ],
    ["half a point rounds up", { rawScore: 85, daysLateOverride: 1, policy: { penaltiesByDay: { 1: 0.1 } } }, { finalScore: 77, penaltyPercentage: 0.1, daysLate: 1 }],
    ["a decimal half is still a half", { rawScore: 45, daysLateOverride: 1, policy: { penaltiesByDay: { 1: 0.3 } } }, { finalScore: 32, penaltyPercentage: 0.3, daysLate: 1 }],
  ])("%s", (_case, input, result) => {
    expect(applyLatePolicy(input)).toMatchObject(result);
  });

  it("answers the normalised policy it applied", () => {
    expect(applyLatePolicy({ rawScore: 10, policy: { courseId: "ART 200" } }).appliedPolicy).toMatchObject({ id: "ART 200", maxLateDays: 3 });
    expect(applyLatePolicy({ rawScore: 10 }).appliedPolicy).toEqual(DEFAULT_LATE_POLICY);
  });
});
