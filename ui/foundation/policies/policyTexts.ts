// The short texts that describe a grading policy's scale and a late policy's
// penalties, shared by the Policy Manager, the Class Manager and the Calculators. Pure.

import { isRecord } from "../json/jsonValue";
import type { GradingPolicy } from "./gradingTypes";
import { DEFAULT_LATE_POLICY, penaltiesFromLevels, type PenaltiesByDay } from "./latePolicy";
import { roundHalfUp } from "../rubric/roundHalfUp";

/** The lowest lower bound among the passing rows; null when no row passes. */
export function passMark(policy: Pick<GradingPolicy, "gradeScale"> | null | undefined): number | null {
  const passing = (policy?.gradeScale ?? []).filter((row) => row.gradePoint > 0).map((row) => row.lowPercent);
  return passing.length === 0 ? null : Math.min(...passing);
}

export function gradeScaleSummary(policy: Pick<GradingPolicy, "gradeScale"> | null | undefined): string {
  if (policy === null || policy === undefined) return "";
  const letters = [...policy.gradeScale]
    .sort((first, second) => second.lowPercent - first.lowPercent)
    .map((row) => row.alphaGrade)
    .filter((letter) => typeof letter === "string" && letter !== "")
    .join(" ");
  const pass = passMark(policy);
  return pass === null ? letters : `${letters} \u00b7 pass ${pass}%`;
}

/** The penalty days of a late policy: its table, else an older `levels` list, else the default's. */
export function penaltiesByDayOf(policy: unknown): PenaltiesByDay {
  if (isRecord(policy) && isRecord(policy.penaltiesByDay) && Object.keys(policy.penaltiesByDay).length > 0) {
    return { ...(policy.penaltiesByDay as PenaltiesByDay) };
  }
  const fromLevels = isRecord(policy) ? penaltiesFromLevels(policy.levels) : null;
  if (fromLevels !== null) return fromLevels;
  return { ...DEFAULT_LATE_POLICY.penaltiesByDay };
}

export interface PenaltyDay {
  day: number;
  penalty: number;
  highest: boolean;
}

export function penaltyDays(policy: unknown): PenaltyDay[] {
  const entries = Object.entries(penaltiesByDayOf(policy))
    .map(([day, penalty]) => ({ day: Number(day), penalty: Number(penalty) }))
    .filter((entry) => Number.isFinite(entry.day))
    .sort((first, second) => first.day - second.day);
  const highest = entries.at(-1)?.day;
  return entries.map((entry) => ({ ...entry, highest: entry.day === highest }));
}

/** "1 day", "2 days", "3+ days". */
export function dayText({ day, highest }: PenaltyDay): string {
  return `${day}${highest ? "+" : ""}${day === 1 && !highest ? " day" : " days"}`;
}

export function latePenaltySummary(policy: unknown): string {
  if (isRecord(policy) && policy.enabled === false) return "No late penalty";
  return penaltyDays(policy)
    .map((entry) => `${dayText(entry)} ${roundHalfUp(entry.penalty * 100)}%`)
    .join(" \u00b7 ");
}
