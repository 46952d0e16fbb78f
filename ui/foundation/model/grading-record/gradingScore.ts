// The score of one student's grading record: the rubric's points, the late
// penalty (lateness.ts), the shown grade and the total score saved with a
// final grade. Pure; the caller passes the late rules in force for the record.

import { positiveNumberOf } from "../../json/jsonValue";
import type { GradingData, LateOutcome } from "./gradingRecordTypes";
import type { AchievementLevel, Criterion, Rubric } from "../rubric";
import { letterGradeForPercent } from "../../policies/gradingPolicies";
import type { LatePolicy } from "../../policies/latePolicy";
import { gradedDueTime, gradedLateness, type DueFallbacks, type LateRules } from "./lateness";
import { levelPoints, pointsFromText, scoreRubric } from "../../rubric/rubricArithmetic";
import { roundHalfUp } from "../../rubric/roundHalfUp";

export const DEFAULT_PROGRAM_TYPE = "Degree";

// The rubric is read where it comes in (`readRubric`): its lists are lists of objects.
const criteriaOf = (rubric: Rubric | null | undefined): Criterion[] => rubric?.criteria ?? [];

/** The levels of a criterion: its group's when the group has any, else the rubric's. */
export function criterionLevels(rubric: Rubric | null | undefined, criterion: Pick<Criterion, "groupId"> | null | undefined): AchievementLevel[] {
  const rubricLevels = rubric?.rubricLevels ?? [];
  const groupId = criterion?.groupId;
  if (groupId === null || groupId === undefined || rubric?.groups === undefined) return rubricLevels;
  const groupLevels = rubric.groups.find((candidate) => candidate.id === groupId)?.levels ?? [];
  return groupLevels.length > 0 ? groupLevels : rubricLevels;
}

/** The points a criterion earns in the record, adjusted points included. */
export function earnedPoints(rubric: Rubric | null | undefined, criterion: Criterion, record: Pick<GradingData, "rubricGrading">): number {
  const grading = record.rubricGrading[criterion.id];
  return levelPoints({
    criterion,
    levelKey: grading?.selectedLevel,
    rubricLevels: criterionLevels(rubric, criterion),
    customPoints: grading?.customPoints,
  });
}

/**
 * The total a grade is worked out against: the criteria's maximum points when
 * they add up to more than 0 (what the Rubric Builder shows), else the
 * rubric's total, else the assignment's maximum, else 100.
 */
export function gradeTotal(rubric: Rubric | null | undefined, record: Pick<GradingData, "assignment">): number {
  const sum = criteriaOf(rubric).reduce((total, criterion) => total + pointsFromText(criterion.maxPoints), 0);
  if (sum > 0) return sum;
  return positiveNumberOf(rubric?.assignmentInfo.totalPoints) ?? positiveNumberOf(record.assignment.maxPoints) ?? 100;
}

export interface GradingScore {
  rawScore: number;
  finalScore: number;
  /** The rubric percentage: raw over the criteria's maximum. */
  finalPercentage: number;
  totalMaxPoints: number;
  /** What the shown percentage is worked out against. */
  total: number;
  penaltyPercentage: number;
  daysLate: number;
  appliedPolicy: LatePolicy | null;
  /** The shown percentage: final score over the total. */
  percentage: number;
  /** The due time the lateness counts from, null when none: what the Grading Tool shows as the due time. */
  dueAt: string | null;
}

/** What a record without a due time of its own is graded against, beside the rubric. */
function dueFallbacks(rubric: Rubric | null | undefined, rules: LateRules): DueFallbacks {
  return { assignmentDetailsDue: rules.assignmentDetailsDue, rubricDueDate: rubric?.assignmentInfo?.dueDate ?? "" };
}

export function gradingScore(rubric: Rubric | null | undefined, record: GradingData, rules: LateRules): GradingScore {
  const total = gradeTotal(rubric, record);
  const criteria = criteriaOf(rubric);
  const fallbacks = dueFallbacks(rubric, rules);
  if (rubric === null || rubric === undefined || criteria.length === 0) {
    const dueAt = gradedDueTime(record.assignment, fallbacks);
    return { rawScore: 0, finalScore: 0, finalPercentage: 0, totalMaxPoints: total, total, penaltyPercentage: 0, daysLate: 0, appliedPolicy: null, percentage: 0, dueAt };
  }
  const scored = scoreRubric({
    criteria,
    rubricLevels: rubric.rubricLevels,
    rubricGrading: record.rubricGrading,
    rubricTotalPoints: total,
    getLevelsForCriterion: (criterion) => criterionLevels(rubric, criterion as Criterion),
  });
  const late = gradedLateness(scored.totalEarnedPoints, record, fallbacks, rules.policy);
  const finalScore = roundHalfUp(late.finalScore);
  return {
    rawScore: scored.totalEarnedPoints,
    finalScore,
    finalPercentage: scored.finalPercentage,
    totalMaxPoints: scored.totalMaxPoints,
    total,
    penaltyPercentage: late.penaltyPercentage,
    daysLate: late.daysLate,
    appliedPolicy: late.appliedPolicy,
    percentage: total > 0 ? roundHalfUp((finalScore / total) * 100) : 0,
    dueAt: late.dueAt,
  };
}

/** The program type letters are worked out under: the class list's, else "Degree". */
export function programTypeOf(classList: { courseMetadata?: { programType?: string } | undefined } | null | undefined): string {
  const type = classList?.courseMetadata?.programType ?? "";
  return type.trim() !== "" ? type : DEFAULT_PROGRAM_TYPE;
}

export const letterOf = (score: GradingScore, programType: string): string => letterGradeForPercent({ programType, percent: score.percentage }).letter;

/** The record's late outcome after the score; the same record when none of its six values changed. */
export function withLateOutcome(record: GradingData, score: GradingScore): GradingData {
  const previous = record.latePolicy;
  const next: LateOutcome = {
    ...previous,
    penaltyApplied: score.penaltyPercentage > 0,
    penaltyPercentage: score.penaltyPercentage,
    daysLate: score.daysLate,
    policyId: score.appliedPolicy?.id ?? previous.policyId,
    originalScore: score.rawScore,
    adjustedScore: score.finalScore,
  };
  const same = (["penaltyApplied", "penaltyPercentage", "daysLate", "policyId", "originalScore", "adjustedScore"] as const).every((key) =>
    Object.is(previous[key], next[key]),
  );
  return same ? record : { ...record, latePolicy: next };
}

export interface TotalScore {
  rawScore: number;
  finalScore: number;
  finalPercentage: number;
  totalMaxPoints: number;
  penaltyApplied: boolean;
  penaltyPercentage: number;
  daysLate: number;
  latePolicyDescription: string;
  appliedPolicy: LatePolicy | null;
  percentage: number;
}

export function totalScoreOf(score: GradingScore): TotalScore {
  return {
    rawScore: score.rawScore,
    finalScore: score.finalScore,
    finalPercentage: score.finalPercentage,
    totalMaxPoints: score.totalMaxPoints,
    penaltyApplied: score.penaltyPercentage > 0,
    penaltyPercentage: score.penaltyPercentage,
    daysLate: score.daysLate,
    latePolicyDescription: score.appliedPolicy?.description ?? "",
    appliedPolicy: score.appliedPolicy,
    percentage: score.percentage,
  };
}

/** The record as it is finalised: its total score, the time of grading and whether a rubric was used. */
export function finalGradeRecord(record: GradingData, score: GradingScore, now: Date, rubricLoaded: boolean): GradingData {
  return {
    ...record,
    totalScore: totalScoreOf(score),
    metadata: { ...record.metadata, gradedDate: now.toISOString(), rubricIntegrated: rubricLoaded },
  };
}

/** One decimal, half up, for the score summary. */
export const oneDecimal = (value: number): string => (roundHalfUp(value * 10) / 10).toFixed(1);
