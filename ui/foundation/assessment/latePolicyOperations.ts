// The session's late policies: one per course, the user's own list and the
// current one. They live only in the session (and so in its documents).

import { isRecord, nonEmptyText } from "../json/jsonValue";
import {
  applyLatePolicy,
  DEFAULT_LATE_POLICY,
  normalizeLatePolicy,
  type LatePenaltyResult,
  type LatePolicy,
  type TimeInput,
} from "../policies/latePolicy";
import { gradedDueTime, NO_DUE_FALLBACKS } from "../model/grading-record/lateness";
import { outcome, type Outcome } from "./outcome";
import type { AssessmentWork } from "./sessionWork";

export function saveCourseLatePolicy(
  work: AssessmentWork,
  courseId: string | null | undefined,
  policy: unknown,
  now: Date,
): Outcome<LatePolicy | null> {
  if (!isRecord(policy)) return outcome(work, null);
  const id = nonEmptyText(courseId) ?? nonEmptyText(policy.courseId) ?? `course-${now.getTime()}`;
  const stored = normalizeLatePolicy({ ...DEFAULT_LATE_POLICY, ...policy, courseId: id, id, updatedAt: now.toISOString() });
  return outcome(
    { ...work, courseLatePolicies: { ...work.courseLatePolicies, [id]: stored } },
    stored,
    "Course late policy saved (session only)",
  );
}

export function saveCustomLatePolicy(work: AssessmentWork, policy: unknown, now: Date): Outcome<LatePolicy | null> {
  if (!isRecord(policy)) return outcome(work, null);
  const id = nonEmptyText(policy.id) ?? `late-${now.getTime()}`;
  const stored = normalizeLatePolicy({ ...DEFAULT_LATE_POLICY, ...policy, id, updatedAt: now.toISOString() });
  const customLatePolicies = [...work.customLatePolicies.filter((entry) => entry.id !== id), stored];
  const current = work.currentLatePolicy as LatePolicy | null | undefined;
  const becomesCurrent = current === null || current === undefined || current.id === DEFAULT_LATE_POLICY.id;
  return outcome({ ...work, customLatePolicies, currentLatePolicy: becomesCurrent ? stored : work.currentLatePolicy }, stored);
}

export function updateCustomLatePolicy(work: AssessmentWork, id: string | null | undefined, changes: unknown): Outcome<LatePolicy | null> {
  const policyId = nonEmptyText(id);
  if (policyId === null || !isRecord(changes)) return outcome(work, null);
  const normalized = normalizeLatePolicy({ ...changes, id: policyId });
  const customLatePolicies = work.customLatePolicies.map((entry) => (entry.id === policyId ? { ...entry, ...normalized } : entry));
  const currentLatePolicy =
    work.currentLatePolicy.id === policyId ? { ...work.currentLatePolicy, ...normalized } : work.currentLatePolicy;
  return outcome({ ...work, customLatePolicies, currentLatePolicy }, normalized);
}

export function deleteCustomLatePolicy(work: AssessmentWork, id: string): AssessmentWork {
  return {
    ...work,
    customLatePolicies: work.customLatePolicies.filter((entry) => entry.id !== id),
    currentLatePolicy: work.currentLatePolicy.id === id ? normalizeLatePolicy(DEFAULT_LATE_POLICY) : work.currentLatePolicy,
  };
}

export function deleteCourseLatePolicy(work: AssessmentWork, courseId: string): AssessmentWork {
  if (!Object.hasOwn(work.courseLatePolicies, courseId)) return work;
  const courseLatePolicies = { ...work.courseLatePolicies };
  delete courseLatePolicies[courseId];
  return { ...work, courseLatePolicies };
}

/** The course's own policy, else the current one, else the default; always normalised. */
export function getEffectiveLatePolicy(work: Pick<AssessmentWork, "courseLatePolicies" | "currentLatePolicy">, courseId?: string | null): LatePolicy {
  const own = courseId !== null && courseId !== undefined && Object.hasOwn(work.courseLatePolicies, courseId)
    ? work.courseLatePolicies[courseId]
    : undefined;
  return normalizeLatePolicy(own ?? work.currentLatePolicy);
}

export interface LateScoreInput {
  rawScore: unknown;
  dueAt?: TimeInput;
  submittedAt?: TimeInput;
  hasApprovedExtension?: boolean;
  courseId?: string | null;
  daysLateOverride?: unknown;
}

export function applyLatePolicyToScore(work: AssessmentWork, input: LateScoreInput): LatePenaltyResult {
  const { courseId, ...rest } = input;
  return applyLatePolicy({ ...rest, policy: getEffectiveLatePolicy(work, courseId) });
}

export interface LateSubmission {
  dueAt?: string;
  dueDate?: string;
  submittedAt?: TimeInput;
  hasApprovedExtension?: boolean;
  lateOverrideDays?: unknown;
}

export function calculateScoreWithLatePolicy(
  work: AssessmentWork,
  rawScore: unknown,
  submission: LateSubmission | null | undefined,
  courseId?: string | null,
): LatePenaltyResult {
  const given = submission ?? {};
  const input: LateScoreInput = {
    rawScore,
    dueAt: gradedDueTime(given, NO_DUE_FALLBACKS),
    submittedAt: given.submittedAt ?? null,
    daysLateOverride: given.lateOverrideDays,
    courseId: courseId ?? null,
  };
  if (given.hasApprovedExtension !== undefined) input.hasApprovedExtension = given.hasApprovedExtension;
  return applyLatePolicyToScore(work, input);
}
