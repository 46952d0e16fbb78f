// Lateness: the due time a grading record is graded against, and what the
// late policy makes of its raw score. The Score Summary, Finalize (and so the
// grade book) and every export take a record's lateness from here, so one
// student has one final score wherever it is shown. Pure.

import { applyLatePolicy, type LatePenaltyResult, type LatePolicy } from "../../policies/latePolicy";
import type { GradingData } from "./gradingRecordTypes";

/** Where a record without a due time of its own finds one. */
export interface DueFallbacks {
  /** The due value of Assignment Details (`dueDateCustom`): a date, or a date and time; empty when none. */
  assignmentDetailsDue: string;
  /** The rubric's `assignmentInfo.dueDate`; empty when none. */
  rubricDueDate: string;
}

export const NO_DUE_FALLBACKS: DueFallbacks = { assignmentDetailsDue: "", rubricDueDate: "" };

/** The late policy of the record's course and the due value of Assignment Details: what a record is graded under besides its rubric. */
export interface LateRules {
  policy: LatePolicy;
  assignmentDetailsDue: string;
}

const textOf = (value: unknown): string => (typeof value === "string" ? value.trim() : "");

/**
 * The due time a record is graded against, the first there is of: the
 * record's due time; the due value of Assignment Details (the Grading Tool
 * gives it to every record it shows without a due time, its due date
 * notwithstanding); the record's due date; the rubric's due date. None: on
 * time, whatever the submission time says. A date alone is the end of that
 * day, and so is a due time that only stands for its date (the date at 23:59,
 * as a date alone is shown).
 */
export function gradedDueTime(assignment: { dueAt?: unknown; dueDate?: unknown }, fallbacks: DueFallbacks): string | null {
  const dueAt = textOf(assignment.dueAt);
  const dueDate = textOf(assignment.dueDate);
  if (dueAt !== "") return dueAt === `${dueDate}T23:59` ? dueDate : dueAt;
  return textOf(fallbacks.assignmentDetailsDue) || dueDate || textOf(fallbacks.rubricDueDate) || null;
}

export interface Lateness extends LatePenaltyResult {
  /** The due time graded against, null when none. */
  dueAt: string | null;
}

/**
 * The raw score after the late policy: the days late are the grader's chosen
 * lateness when there is one, else counted from the submission time to the
 * due time; an approved extension waives the penalty.
 */
export function gradedLateness(
  rawScore: unknown,
  record: { assignment: GradingData["assignment"]; metadata: Pick<GradingData["metadata"], "submittedAt" | "hasApprovedExtension" | "lateOverrideDays"> },
  fallbacks: DueFallbacks,
  policy: LatePolicy,
): Lateness {
  const dueAt = gradedDueTime(record.assignment, fallbacks);
  const late = applyLatePolicy({
    rawScore,
    dueAt,
    submittedAt: textOf(record.metadata.submittedAt) || null,
    hasApprovedExtension: record.metadata.hasApprovedExtension === true,
    daysLateOverride: record.metadata.lateOverrideDays ?? undefined,
    policy,
  });
  return { ...late, dueAt };
}
