// The arithmetic of the calculators: reading number fields, rounding, the
// what-if grade over a grade book's items and the three percentage sums. Pure.

import type { CalculatorView } from "../foundation/tools/openCalculator";

export type { CalculatorView };

export const CALCULATOR_VIEWS = [
  { id: "grade", label: "Grade lookup", about: "Turn a mark into the letter grade, grade points and pass/fail this session uses." },
  { id: "what-if", label: "What-if", about: "Try marks for a student\u2019s remaining work to see their final grade, or what they need to pass." },
  {
    id: "percent",
    label: "Percentages",
    about: "Quick percentage sums: a percentage of a number, one number as a percentage of another, and percentage change.",
  },
] as const satisfies readonly { id: CalculatorView; label: string; about: string }[];

export function calculatorViewOf(stored: string | null | undefined): CalculatorView {
  return CALCULATOR_VIEWS.find((view) => view.id === stored)?.id ?? "grade";
}

/** What a number field keeps of typed text. */
export function numberFieldText(typed: string): string {
  return typed.replace(/[^0-9.,-]/g, "");
}

/**
 * A field's number: the first comma reads as a point; anything else that is
 * not a decimal number is none. Digits too many for a number give Infinity,
 * which the calculators report as out of range.
 */
export function parseCalcNumber(text: string): number | null {
  if (text.trim() === "") return null;
  const candidate = text.trim().replace(",", ".");
  if (!/^-?(\d+\.?\d*|\.\d+)$/.test(candidate)) return null;
  return Number(candidate);
}

/** From this size on a number no longer keeps its last digits, so the calculators do not show it. */
export const LARGEST_CALC_NUMBER = 1e15;
export const OUT_OF_RANGE = "Out of range: use numbers below 1,000,000,000,000,000.";

/** Whether a read number or a result is too large to show: infinite or at least `LARGEST_CALC_NUMBER` either way. */
export const outOfRange = (...values: readonly (number | null)[]): boolean =>
  values.some((value) => value !== null && !(Math.abs(value) < LARGEST_CALC_NUMBER));

/** Rounded to d decimals, halves upward. */
export function roundTo(value: number, decimals: number): number {
  const factor = 10 ** decimals;
  return Math.floor(value * factor + 0.5 + 1e-9) / factor;
}

export const clampPercent = (value: unknown): number => {
  const number = typeof value === "number" ? value : Number(value);
  return Number.isFinite(number) ? Math.min(100, Math.max(0, number)) : 0;
};

export function markPercent(score: number | null, total: number | null): number | null {
  if (score === null || total === null || total <= 0) return null;
  return (score / total) * 100;
}

export interface WhatIfItem {
  id: string;
  name: string;
  weight: number;
  /** The stored percentage, or null when not graded. */
  score: number | null;
}

export interface WhatIfRow extends WhatIfItem {
  open: boolean;
  whatIf: number;
  applied: number;
  weightAchieved: number;
}

export function whatIfRows(items: readonly WhatIfItem[], whatIf: Readonly<Record<string, number>>): WhatIfRow[] {
  return items.map((item) => {
    const open = item.score === null || item.score === 0;
    const value = whatIf[item.id] ?? 0;
    const applied = open ? value : (item.score ?? 0);
    return { ...item, open, whatIf: value, applied, weightAchieved: (item.weight * applied) / 100 };
  });
}

export function weightedAverage(rows: readonly { weight: number; percent: number }[]): number {
  const total = rows.reduce((sum, row) => sum + row.weight, 0);
  const earned = rows.reduce((sum, row) => sum + (row.weight * clampPercent(row.percent)) / 100, 0);
  return total === 0 ? 0 : (earned / total) * 100;
}

export interface WhatIfResult {
  whatIfGrade: number;
  currentEarned: number;
  currentAverage: number | null;
  maximum: number;
  required: number | null;
  remaining: number;
  /** The "Needed to Pass" line and whether it is the impossible case. */
  neededText: string;
  impossible: boolean;
  averageOfGraded: number | null;
}

export function whatIfResult(rows: readonly WhatIfRow[], target: number): WhatIfResult {
  const total = rows.reduce((sum, row) => sum + row.weight, 0);
  const graded = rows.filter((row) => !row.open);
  const earned = graded.reduce((sum, row) => sum + (row.weight * (row.score ?? 0)) / 100, 0);
  const gradedWeight = graded.reduce((sum, row) => sum + row.weight, 0);
  const remaining = rows.filter((row) => row.open).reduce((sum, row) => sum + row.weight, 0);
  const required = total <= 0 || remaining <= 0 ? null : (((target / 100) * total - earned) / remaining) * 100;
  let neededText: string;
  let impossible = false;
  if (remaining <= 0) neededText = "No remaining items to improve the grade.";
  else if (required === null) neededText = "Set a passing threshold to see requirements.";
  else if (required <= 0) neededText = "Already at or above the target grade.";
  else if (required > 100) {
    neededText = "Target is not possible with remaining items.";
    impossible = true;
  } else neededText = `To reach ${target}%, you need ${clampPercent(required).toFixed(1)}% on remaining items (average).`;
  return {
    whatIfGrade: weightedAverage(rows.map((row) => ({ weight: row.weight, percent: row.applied }))),
    currentEarned: total === 0 ? 0 : (earned / total) * 100,
    currentAverage: gradedWeight === 0 ? null : (earned / gradedWeight) * 100,
    maximum: total === 0 ? 0 : ((earned + remaining) / total) * 100,
    required,
    remaining,
    neededText,
    impossible,
    averageOfGraded: graded.length === 0 ? null : graded.reduce((sum, row) => sum + (row.score ?? 0), 0) / graded.length,
  };
}

/**
 * The shortest decimal form of a number written out in digits, as the
 * formulas show it: 0.0000001, never 1e-7.
 */
export function shortest(value: number): string {
  const text = String(value);
  const match = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (match === null) return text;
  const [, sign, first, rest = "", exponentText] = match;
  const digits = `${first}${rest}`;
  const point = 1 + Number(exponentText);
  if (point <= 0) return `${sign}0.${"0".repeat(-point)}${digits}`;
  return point >= digits.length ? `${sign}${digits}${"0".repeat(point - digits.length)}` : `${sign}${digits.slice(0, point)}.${digits.slice(point)}`;
}

export interface SumResult {
  result: string;
  formula: string;
}

/** A sum's outcome: its result, the out-of-range notice, or none until both numbers are there. */
export type SumOutcome = SumResult | typeof OUT_OF_RANGE | null;

export function percentOf(p: number | null, n: number | null): SumOutcome {
  if (p === null || n === null) return null;
  if (outOfRange(p, n)) return OUT_OF_RANGE;
  const r = roundTo((p / 100) * n, 2);
  if (outOfRange(r)) return OUT_OF_RANGE;
  return { result: shortest(r), formula: `${shortest(p)} \u00f7 100 \u00d7 ${shortest(n)} = ${shortest(r)}` };
}

export function partOfWhole(part: number | null, whole: number | null): SumOutcome {
  if (part === null || whole === null) return null;
  if (outOfRange(part, whole)) return OUT_OF_RANGE;
  if (whole === 0) return null;
  const r = roundTo((part / whole) * 100, 2);
  if (outOfRange(r)) return OUT_OF_RANGE;
  return { result: `${shortest(r)}%`, formula: `${shortest(part)} \u00f7 ${shortest(whole)} \u00d7 100 = ${shortest(r)}%` };
}

export function percentChange(from: number | null, to: number | null): SumOutcome {
  if (from === null || to === null) return null;
  if (outOfRange(from, to)) return OUT_OF_RANGE;
  if (from === 0) return null;
  const r = roundTo(((to - from) / from) * 100, 2);
  if (outOfRange(r)) return OUT_OF_RANGE;
  return {
    result: r > 0 ? `+${shortest(r)}%` : `${shortest(r)}%`,
    formula: `(${shortest(to)} \u2212 ${shortest(from)}) \u00f7 ${shortest(from)} \u00d7 100 = ${shortest(r)}%`,
  };
}
