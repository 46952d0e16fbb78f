// Late policies: a penalty table by whole days late, an upper day count, an
// on/off switch and a waiver for an approved extension. Pure functions; they
// never fail: missing or invalid inputs give 0 days, 0 penalty or the default table.

import { isRecord, nonBlankText, numberOf } from "../json/jsonValue";
import { roundHalfUp } from "../rubric/roundHalfUp";

export type PenaltiesByDay = Record<string, number>;

export interface LatePolicy {
  id: string;
  name: string;
  enabled: boolean;
  requiresApprovedExtension24hBefore: boolean;
  maxLateDays: number;
  penaltiesByDay: PenaltiesByDay;
  description: string;
  courseId?: string;
  updatedAt?: string;
}

export interface LatePenaltyResult {
  finalScore: number;
  /** The fraction taken, 0 to 1. */
  penaltyPercentage: number;
  daysLate: number;
  appliedPolicy: LatePolicy;
}

const DEFAULT_PENALTIES: Readonly<PenaltiesByDay> = Object.freeze({ 1: 0.2, 2: 0.4, 3: 1 });
const DEFAULT_NAME = "College Standard Late Policy";
const DAY_MS = 86_400_000;

export const DEFAULT_LATE_POLICY: Readonly<LatePolicy> = Object.freeze({
  id: "default",
  name: DEFAULT_NAME,
  enabled: true,
  requiresApprovedExtension24hBefore: true,
  maxLateDays: 3,
  penaltiesByDay: DEFAULT_PENALTIES,
  description:
    "Default late policy: 1 day late = 20% penalty, 2 days late = 40% penalty, 3 or more days late = 100% penalty, unless an extension was approved at least 24 hours before the due date.",
});

const clampFraction = (value: number): number => Math.min(1, Math.max(0, value));
const isPositiveWhole = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value) && value > 0;

/** Whole days above 0 with a penalty above 0, clamped to 0..1; the default table when nothing is left. */
export function normalizePenaltiesByDay(table: unknown): PenaltiesByDay {
  const kept: PenaltiesByDay = {};
  if (isRecord(table)) {
    for (const [key, value] of Object.entries(table)) {
      if (!/^\d+$/.test(key) || Number(key) <= 0) continue;
      if (typeof value !== "number" || !Number.isFinite(value)) continue;
      const fraction = clampFraction(value);
      if (fraction > 0) kept[String(Number(key))] = fraction;
    }
  }
  return Object.keys(kept).length > 0 ? kept : { ...DEFAULT_PENALTIES };
}

function penaltyDays(table: PenaltiesByDay): number[] {
  return Object.keys(table)
    .map(Number)
    .sort((a, b) => a - b);
}

/**
 * The day table of an older policy's `levels` list: the level's day (else its
 * position from 1) and 1 minus its multiplier as the penalty (1 above a
 * multiplier of 1); levels without a day above 0 are left out. Null when nothing is left.
 */
export function penaltiesFromLevels(levels: unknown): PenaltiesByDay | null {
  if (!Array.isArray(levels)) return null;
  const days: PenaltiesByDay = {};
  levels.forEach((level, index) => {
    if (!isRecord(level)) return;
    const day = level.day === undefined ? index + 1 : numberOf(level.day);
    if (day === null || day <= 0) return;
    const multiplier = level.multiplier === undefined ? 1 : (numberOf(level.multiplier) ?? 1);
    days[String(day)] = multiplier > 1 ? 1 : clampFraction(1 - multiplier);
  });
  return Object.keys(days).length > 0 ? days : null;
}

const hasEntries = (table: unknown): boolean => isRecord(table) && Object.keys(table).length > 0;

/**
 * A complete late policy from anything: the default's fields overlaid by the
 * given ones, its other fields kept. An older policy with only a `levels`
 * list takes its days from that list.
 */
export function normalizeLatePolicy(policy: unknown): LatePolicy {
  const given = isRecord(policy) ? policy : {};
  const penaltiesByDay = normalizePenaltiesByDay(hasEntries(given.penaltiesByDay) ? given.penaltiesByDay : (penaltiesFromLevels(given.levels) ?? given.penaltiesByDay));
  const days = penaltyDays(penaltiesByDay);
  const courseId = nonBlankText(given.courseId);
  const updatedAt = typeof given.updatedAt === "string" ? given.updatedAt : null;
  const normalized: LatePolicy = {
    ...given,
    id: nonBlankText(given.id) ?? courseId ?? "default",
    name: nonBlankText(given.name) ?? DEFAULT_NAME,
    enabled: typeof given.enabled === "boolean" ? given.enabled : true,
    requiresApprovedExtension24hBefore:
      typeof given.requiresApprovedExtension24hBefore === "boolean" ? given.requiresApprovedExtension24hBefore : true,
    maxLateDays: isPositiveWhole(given.maxLateDays) ? given.maxLateDays : (days[days.length - 1] ?? 3),
    penaltiesByDay,
    description: "",
    ...(courseId === null ? {} : { courseId }),
    ...(updatedAt === null ? {} : { updatedAt }),
  };
  // A course id or time of the wrong kind is not kept from the given fields.
  if (courseId === null) delete normalized.courseId;
  if (updatedAt === null) delete normalized.updatedAt;
  normalized.description = nonBlankText(given.description) ?? describeLatePolicy(normalized);
  return normalized;
}

/** The one-sentence description of a normalised policy. */
export function describeLatePolicy(policy: Partial<LatePolicy> | null | undefined): string {
  if (policy === null || policy === undefined) return DEFAULT_LATE_POLICY.description;
  const table = policy.penaltiesByDay ?? {};
  const maxLateDays = policy.maxLateDays;
  const entries = penaltyDays(table).map((day) => {
    const plus = maxLateDays === undefined || day >= maxLateDays ? "+" : "";
    const percent = roundHalfUp((table[String(day)] ?? 0) * 100);
    return `${day}${plus} day${day === 1 ? "" : "s"} late = ${percent}% penalty`;
  });
  const waiver = policy.requiresApprovedExtension24hBefore
    ? "Penalty waived with an approved extension at least 24 hours before the due date."
    : "Penalty waived with an approved extension.";
  return `${nonBlankText(policy.name) ?? "Late policy"}: ${entries.join(", ")}. ${waiver}`;
}

/** Always the built sentence, never a stored description. */
export function latePolicyDescription(policy: unknown): string {
  return describeLatePolicy(normalizeLatePolicy(policy));
}

export type TimeInput = string | number | Date | null | undefined;

const DATE_ONLY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** A time in milliseconds, or NaN. A due date without a time is the end of that day, local time. */
function dueTime(value: TimeInput): number {
  if (typeof value === "string") {
    const match = DATE_ONLY.exec(value.trim());
    if (match !== null) {
      const [, year = "", month = "", day = ""] = match;
      return new Date(Number(year), Number(month) - 1, Number(day), 23, 59, 59, 999).getTime();
    }
  }
  return time(value);
}

function time(value: TimeInput): number {
  if (value === null || value === undefined || value === "") return Number.NaN;
  return new Date(value).getTime();
}

/** Whole days, rounded up, by which the submission lies after the due time; 0 when not late or unknown. */
export function countDaysLate(submittedAt: TimeInput, dueAt: TimeInput): number {
  const submitted = time(submittedAt);
  const due = dueTime(dueAt);
  if (Number.isNaN(submitted) || Number.isNaN(due) || submitted <= due) return 0;
  return Math.ceil((submitted - due) / DAY_MS);
}

/**
 * The fraction a policy takes for a day count. Beyond the table's last day
 * the penalty never falls: a day without an entry (and no entry for
 * `maxLateDays`) takes the entry of the nearest listed day below it.
 */
export function latePenaltyFor(days: number, policy: unknown = DEFAULT_LATE_POLICY): number {
  const normalized = normalizeLatePolicy(policy);
  if (!normalized.enabled || !(days > 0)) return 0;
  const day = Math.min(days, normalized.maxLateDays);
  const table = normalized.penaltiesByDay;
  const exact = table[String(day)] ?? table[String(normalized.maxLateDays)];
  if (exact !== undefined) return clampFraction(exact);
  const below = penaltyDays(table).filter((listed) => listed < day);
  const nearest = below[below.length - 1];
  return nearest === undefined ? 0 : clampFraction(table[String(nearest)] ?? 0);
}

export interface LatePolicyInput {
  rawScore: unknown;
  submittedAt?: TimeInput;
  dueAt?: TimeInput;
  hasApprovedExtension?: boolean;
  policy?: unknown;
  daysLateOverride?: unknown;
}

const wholeScore = (score: number): number => Math.max(0, roundHalfUp(score));

/** A raw score after the late penalty of its policy. */
export function applyLatePolicy(input: LatePolicyInput): LatePenaltyResult {
  const appliedPolicy = normalizeLatePolicy(input.policy ?? DEFAULT_LATE_POLICY);
  const { rawScore } = input;
  if (typeof rawScore !== "number" || Number.isNaN(rawScore)) {
    return { finalScore: 0, penaltyPercentage: 0, daysLate: 0, appliedPolicy };
  }
  if (input.hasApprovedExtension === true) {
    return { finalScore: wholeScore(rawScore), penaltyPercentage: 0, daysLate: 0, appliedPolicy };
  }
  const override = input.daysLateOverride;
  const daysLate =
    typeof override === "number" && Number.isFinite(override) && override >= 0
      ? Math.ceil(override)
      : countDaysLate(input.submittedAt, input.dueAt);
  const fraction = latePenaltyFor(daysLate, appliedPolicy);
  return { finalScore: wholeScore(rawScore * (1 - fraction)), penaltyPercentage: fraction, daysLate, appliedPolicy };
}
