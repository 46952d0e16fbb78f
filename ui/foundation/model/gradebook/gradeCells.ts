// The tests on one grade-book cell: whether it holds a mark, the points that
// count and the percentage it stores. Pure.

import { isRecord, numberOf } from "../../json/jsonValue";
import type { GradeEntry } from "./gradebookTypes";

export function hasRawScore(entry: GradeEntry | null | undefined): entry is GradeEntry {
  if (!isRecord(entry)) return false;
  const raw = entry.rawScore;
  return raw !== null && raw !== undefined && raw !== "";
}

/** The points that count: the late-adjusted score when there is one, else the raw score; null without a mark. */
export function effectiveScore(entry: GradeEntry | null | undefined): number | null {
  if (!hasRawScore(entry)) return null;
  return numberOf(entry.adjustedScore) ?? numberOf(entry.rawScore);
}

export function isPenalised(entry: GradeEntry | null | undefined): boolean {
  if (!hasRawScore(entry)) return false;
  const raw = numberOf(entry.rawScore);
  const effective = effectiveScore(entry);
  return raw !== null && effective !== null && effective < raw;
}

/** The stored percentage of a cell, when it holds one that reads as a number. */
export function entryPercent(entry: GradeEntry | null | undefined): number | null {
  return isRecord(entry) ? numberOf(entry.percentage) : null;
}
