// The passing threshold of a grading policy and the statistics of a grade
// book: over the students' final grades and over each item's marks. Pure.

import { isRecord, numberOf } from "../../json/jsonValue";
import { roundHalfUp } from "../../rubric/roundHalfUp";
import { entryPercent } from "./gradeCells";
import { NO_FINAL_GRADE, type FinalGrade, type Gradebook } from "./gradebookTypes";

export const DEFAULT_PASSING_THRESHOLD = 50;
const CERTIFICATE_PASSING_THRESHOLD = 60;

function passes(row: Record<string, unknown>): boolean {
  const gradePoint = numberOf(row.gradePoint);
  if (gradePoint !== null && gradePoint <= 0) return false;
  const letter = typeof row.alphaGrade === "string" ? row.alphaGrade : row.letter;
  if (typeof letter === "string" && letter.trim().toUpperCase() === "F") return false;
  return !(typeof row.description === "string" && row.description.toLowerCase().includes("fail"));
}

/** The lowest percentage of the policy's passing rows; 60 for certificate programs and 50 otherwise when none gives one. */
export function passingThresholdForPolicy(policy: unknown, programType: string | null | undefined): number {
  const scale = isRecord(policy) && Array.isArray(policy.gradeScale) ? policy.gradeScale : [];
  let lowest: number | null = null;
  for (const row of scale) {
    if (!isRecord(row) || !passes(row)) continue;
    const low = numberOf(row.lowPercent) ?? numberOf(row.minPercentage);
    if (low !== null && (lowest === null || low < lowest)) lowest = low;
  }
  if (lowest !== null) return lowest;
  return (programType ?? "").toLowerCase() === "certificate" ? CERTIFICATE_PASSING_THRESHOLD : DEFAULT_PASSING_THRESHOLD;
}

export interface ClassStatistics {
  classAverage: number;
  highest: number;
  lowest: number;
  passingRate: number;
}

export interface ItemStatistics {
  average: number;
  highest: number;
  lowest: number;
  passingRate: number;
  gradedCount: number;
  totalStudents: number;
  stdDev: number;
}

export interface GradebookStatistics extends ClassStatistics {
  /** By item id; null for an item without any mark. */
  items: Record<string, ItemStatistics | null>;
}

const oneDecimal = (value: number): number => roundHalfUp(value * 10) / 10;
const mean = (values: readonly number[]): number => values.reduce((sum, value) => sum + value, 0) / values.length;
const rateAtOrAbove = (values: readonly number[], threshold: number): number =>
  roundHalfUp((values.filter((value) => value >= threshold).length / values.length) * 100);

function classStatistics(counted: readonly number[], threshold: number): ClassStatistics {
  if (counted.length === 0) return { classAverage: 0, highest: 0, lowest: 0, passingRate: 0 };
  return {
    classAverage: roundHalfUp(mean(counted)),
    highest: Math.max(...counted),
    lowest: Math.min(...counted),
    passingRate: rateAtOrAbove(counted, threshold),
  };
}

function itemStatistics(percentages: readonly number[], totalStudents: number, threshold: number): ItemStatistics | null {
  if (percentages.length === 0) return null;
  const average = mean(percentages);
  const variance = mean(percentages.map((value) => (value - average) ** 2));
  return {
    average: oneDecimal(average),
    highest: Math.max(...percentages),
    lowest: Math.min(...percentages),
    passingRate: rateAtOrAbove(percentages, threshold),
    gradedCount: percentages.length,
    totalStudents,
    stdDev: oneDecimal(Math.sqrt(variance)),
  };
}

/**
 * The class statistics over the students who have a course grade: one
 * without any mark (whose final grade is the "N/A" of no grade) is left out,
 * a real 0 % counts.
 */
export function classStatisticsOf(gradebook: Gradebook, finalGrades: ReadonlyMap<string, FinalGrade>, threshold: number): ClassStatistics {
  const finals: number[] = [];
  for (const student of gradebook.students) {
    const final = finalGrades.get(student.id);
    if (final !== undefined && final.letter !== NO_FINAL_GRADE.letter) finals.push(final.percentage);
  }
  return classStatistics(finals, threshold);
}

/** One item's statistics over every mark entered, 0 % included; null without any mark. */
export function itemStatisticsOf(gradebook: Gradebook, itemId: string, threshold: number): ItemStatistics | null {
  const percentages: number[] = [];
  for (const student of gradebook.students) {
    const percent = entryPercent(gradebook.grades[student.id]?.[itemId]);
    if (percent !== null) percentages.push(percent);
  }
  return itemStatistics(percentages, gradebook.students.length, threshold);
}

/** Class statistics over the students with a mark; item statistics over every mark entered, 0 % included. */
export function gradebookStatistics(gradebook: Gradebook, finalGrades: ReadonlyMap<string, FinalGrade>, threshold: number): GradebookStatistics {
  const items: Record<string, ItemStatistics | null> = {};
  for (const item of gradebook.projects) items[item.id] = itemStatisticsOf(gradebook, item.id, threshold);
  return { ...classStatisticsOf(gradebook, finalGrades, threshold), items };
}
