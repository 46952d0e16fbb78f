// The grade-book cell a saved grade of the Grading Tool gives, by the one rule
// both the Grade Book's import and the Grading Tool's sync use, and the
// grade book's time of change.

import { isRecord, numberOf, positiveNumberOf } from "../../json/jsonValue";
import { letterGradeForPercent } from "../../policies/gradingPolicies";
import { roundHalfUp } from "../../rubric/roundHalfUp";
import type { SavedGrade } from "../grading-record/gradingRecordTypes";
import type { GradeEntry, GradeItem, Gradebook } from "./gradebookTypes";

export function touched(book: Gradebook, at: Date): Gradebook {
  return { ...book, metadata: { ...book.metadata, lastModified: at.toISOString() } };
}

/** The percentage once a late penalty changed the score from `raw` to `adjusted`. */
export function rescaledPercent(percent: number, raw: unknown, adjusted: unknown, maxPoints?: unknown): number {
  const rawPoints = numberOf(raw);
  const adjustedPoints = numberOf(adjusted);
  if (rawPoints === null || adjustedPoints === null || rawPoints === adjustedPoints) return percent;
  const max = positiveNumberOf(maxPoints);
  if (max !== null) return roundHalfUp((adjustedPoints / max) * 100);
  if (!Number.isFinite(percent) || rawPoints <= 0) return percent;
  return roundHalfUp((percent * adjustedPoints) / rawPoints);
}

const oneDecimal = (value: number): number => roundHalfUp(value * 10) / 10;

/** The cell a saved grade gives on an item; null for a saved grade without a total score. */
export function entryFromSavedGrade(item: GradeItem, saved: SavedGrade | null | undefined, programType: string, now: Date): GradeEntry | null {
  const total: unknown = saved?.totalScore;
  if (!isRecord(total)) return null;
  const raw = numberOf(total.rawScore) ?? numberOf(total.finalScore);
  const adjusted = numberOf(total.finalScore) ?? raw;
  const maximum = positiveNumberOf(item.maxPoints) ?? positiveNumberOf(total.totalMaxPoints) ?? 100;
  const finalPercentage = numberOf(total.finalPercentage);
  const percentage =
    finalPercentage !== null
      ? rescaledPercent(finalPercentage, raw, adjusted, positiveNumberOf(total.totalMaxPoints) ?? maximum)
      : adjusted === null
        ? 0
        : roundHalfUp((adjusted / maximum) * 100);
  const entry: GradeEntry = {
    rawScore: oneDecimal(raw ?? 0),
    percentage,
    letterGrade: letterGradeForPercent({ programType, percent: percentage }).letter,
    penaltyCounted: true,
    lastModified: now.toISOString(),
  };
  if (adjusted !== null) entry.adjustedScore = oneDecimal(adjusted);
  return entry;
}
