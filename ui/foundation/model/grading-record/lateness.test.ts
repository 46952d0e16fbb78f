import { describe, expect, it } from "vitest";

import { DEFAULT_LATE_POLICY, normalizeLatePolicy } from "../../policies/latePolicy";
import { record } from "../../testing/testRubric";
import { gradedLateness, type DueFallbacks } from "./lateness";

const POLICY = normalizeLatePolicy(DEFAULT_LATE_POLICY);
const NONE: DueFallbacks = { assignmentDetailsDue: "", rubricDueDate: "" };
const RUBRIC_ONLY: DueFallbacks = { assignmentDetailsDue: "", rubricDueDate: "2026-09-01" };
// Local times throughout, so the days come out the same in every time zone.
const TWO_DAYS_LATE = "2026-09-03T10:00";

interface Case {
  due?: { dueAt?: string; dueDate?: string };
  fallbacks?: DueFallbacks;
  metadata?: { submittedAt?: string; lateOverrideDays?: number | null; hasApprovedExtension?: boolean };
}

// Raw 20 of 20 under the default policy: 1 day 20 %, 2 days 40 %, 3 or more 100 %.
describe("the due time a record is graded against, and its lateness", () => {
  it.each<[string, Case, { dueAt: string | null; daysLate: number; finalScore: number }]>([
    ["the record's own due time", { due: { dueAt: "2026-09-01T12:00", dueDate: "2026-09-01" }, metadata: { submittedAt: "2026-09-01T12:30" } }, { dueAt: "2026-09-01T12:00", daysLate: 1, finalScore: 16 }],
    ["a due time that stands for its date counts to the end of the day", { due: { dueAt: "2026-09-01T23:59", dueDate: "2026-09-01" }, metadata: { submittedAt: "2026-09-01T23:59:30" } }, { dueAt: "2026-09-01", daysLate: 0, finalScore: 20 }],
    ["the record's due time comes before Assignment Details' and the rubric's", { due: { dueAt: "2026-09-05T17:00" }, fallbacks: { assignmentDetailsDue: "2026-09-01", rubricDueDate: "2026-09-01" }, metadata: { submittedAt: TWO_DAYS_LATE } }, { dueAt: "2026-09-05T17:00", daysLate: 0, finalScore: 20 }],
    ["only the record's due date", { due: { dueDate: "2026-09-01" }, metadata: { submittedAt: TWO_DAYS_LATE } }, { dueAt: "2026-09-01", daysLate: 2, finalScore: 12 }],
    ["only the rubric's due date", { fallbacks: RUBRIC_ONLY, metadata: { submittedAt: TWO_DAYS_LATE } }, { dueAt: "2026-09-01", daysLate: 2, finalScore: 12 }],
    ["only Assignment Details' due date", { fallbacks: { assignmentDetailsDue: "2026-09-01", rubricDueDate: "" }, metadata: { submittedAt: TWO_DAYS_LATE } }, { dueAt: "2026-09-01", daysLate: 2, finalScore: 12 }],
    ["Assignment Details' due date and time", { fallbacks: { assignmentDetailsDue: "2026-09-03T09:00", rubricDueDate: "" }, metadata: { submittedAt: TWO_DAYS_LATE } }, { dueAt: "2026-09-03T09:00", daysLate: 1, finalScore: 16 }],
    ["Assignment Details come before the rubric", { fallbacks: { assignmentDetailsDue: "2026-09-04", rubricDueDate: "2026-09-01" }, metadata: { submittedAt: TWO_DAYS_LATE } }, { dueAt: "2026-09-04", daysLate: 0, finalScore: 20 }],
    ["Assignment Details come before a record's date without a time, as the Grading Tool gives it their time", { due: { dueDate: "2026-09-01" }, fallbacks: { assignmentDetailsDue: "2026-09-04", rubricDueDate: "" }, metadata: { submittedAt: TWO_DAYS_LATE } }, { dueAt: "2026-09-04", daysLate: 0, finalScore: 20 }],
    ["no due time anywhere is on time", { metadata: { submittedAt: TWO_DAYS_LATE } }, { dueAt: null, daysLate: 0, finalScore: 20 }],
    ["submitted before the due time", { fallbacks: RUBRIC_ONLY, metadata: { submittedAt: "2026-09-01T08:00" } }, { dueAt: "2026-09-01", daysLate: 0, finalScore: 20 }],
    ["no submission time", { fallbacks: RUBRIC_ONLY }, { dueAt: "2026-09-01", daysLate: 0, finalScore: 20 }],
    ["five days late takes the last day's penalty", { fallbacks: RUBRIC_ONLY, metadata: { submittedAt: "2026-09-06T10:00" } }, { dueAt: "2026-09-01", daysLate: 5, finalScore: 0 }],
    ["a chosen lateness of a day, with no submission time", { fallbacks: RUBRIC_ONLY, metadata: { lateOverrideDays: 1 } }, { dueAt: "2026-09-01", daysLate: 1, finalScore: 16 }],
    ["a chosen lateness of 0 days over a late submission", { fallbacks: RUBRIC_ONLY, metadata: { submittedAt: TWO_DAYS_LATE, lateOverrideDays: 0 } }, { dueAt: "2026-09-01", daysLate: 0, finalScore: 20 }],
    ["a chosen lateness of 1.2 days counts 2", { metadata: { lateOverrideDays: 1.2 } }, { dueAt: null, daysLate: 2, finalScore: 12 }],
    ["an approved extension waives the penalty, chosen or counted", { fallbacks: RUBRIC_ONLY, metadata: { submittedAt: TWO_DAYS_LATE, lateOverrideDays: 2, hasApprovedExtension: true } }, { dueAt: "2026-09-01", daysLate: 0, finalScore: 20 }],
  ])("%s", (_name, given, expected) => {
    const graded = record({ assignment: { dueAt: "", dueDate: "", ...given.due }, metadata: given.metadata ?? {} });
    expect(gradedLateness(20, graded, given.fallbacks ?? NONE, POLICY)).toMatchObject(expected);
  });
});
