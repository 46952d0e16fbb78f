// Policies come from the settings, from policy files and from older versions
// that named the scale fields differently (letter, gpa, minPercentage ...).
// Everything read passes through here before the service trusts it.

import { isRecord, textOf } from "../json/jsonValue";
import type { GradeScaleRow, GradingPolicy, LetterScaleRow, ProgramPolicyDefaults } from "./gradingTypes";

function isNumber(value: unknown): value is number {
  return typeof value === "number" && !Number.isNaN(value);
}

function firstNumber(fallback: number, ...values: unknown[]): number {
  for (const value of values) if (isNumber(value)) return value;
  return fallback;
}

function firstText(fallback: string, ...values: unknown[]): string {
  for (const value of values) if (typeof value === "string" && value !== "") return value;
  return fallback;
}

function textList(value: unknown): string[] | null {
  if (!Array.isArray(value)) return null;
  return value.filter((entry): entry is string => typeof entry === "string");
}

/** One scale row in stored shape; fields other than the five are dropped. */
export function normalizeScaleRow(value: unknown): GradeScaleRow {
  const row = isRecord(value) ? value : {};
  const description = typeof row.description === "string" && row.description !== "" ? row.description : row.passingGrade === false ? "Fail" : "";
  return {
    alphaGrade: firstText("", row.alphaGrade, row.letter),
    gradePoint: firstNumber(0, row.gradePoint, row.gpa),
    lowPercent: firstNumber(0, row.lowPercent, row.minPercentage),
    highPercent: firstNumber(0, row.highPercent, row.maxPercentage),
    description,
  };
}

/**
 * A policy in stored shape: scale rows normalised, the program types written
 * to both fields, `isActive` true when missing. Every other field is kept.
 */
export function normalizePolicyShape(value: unknown): GradingPolicy {
  const policy = isRecord(value) ? value : {};
  const programTypes = textList(policy.associatedProgramTypes) ?? textList(policy.programTypes) ?? [];
  const shaped: GradingPolicy = {
    ...policy,
    id: textOf(policy.id),
    name: typeof policy.name === "string" ? policy.name : "",
    description: typeof policy.description === "string" ? policy.description : "",
    sourceUrl: typeof policy.sourceUrl === "string" ? policy.sourceUrl : "",
    isHistoric: policy.isHistoric === true,
    effectiveFrom: typeof policy.effectiveFrom === "string" ? policy.effectiveFrom : "",
    associatedProgramTypes: programTypes,
    programTypes: [...programTypes],
    isActive: typeof policy.isActive === "boolean" ? policy.isActive : true,
    gradeScale: Array.isArray(policy.gradeScale) ? policy.gradeScale.map(normalizeScaleRow) : [],
  };
  if (typeof policy.isDefault === "boolean") shaped.isDefault = policy.isDefault;
  else delete shaped.isDefault;
  return shaped;
}

/** The stored policy list, or null when the value is not a list. Entries that are not objects are dropped. */
export function readPolicyList(value: unknown): GradingPolicy[] | null {
  if (!Array.isArray(value)) return null;
  return value.filter(isRecord).map(normalizePolicyShape);
}

/** The program defaults map: only text values are kept. */
export function readProgramDefaults(value: unknown): ProgramPolicyDefaults | null {
  if (!isRecord(value)) return null;
  const defaults: ProgramPolicyDefaults = {};
  for (const [type, id] of Object.entries(value)) if (typeof id === "string") defaults[type] = id;
  return defaults;
}

function finiteFirst(...values: unknown[]): number | null {
  for (const value of values) if (isNumber(value)) return Number.isFinite(value) ? value : null;
  return 0;
}

/**
 * A policy's scale as lookup rows: rows without a letter or with a bound that
 * is not a finite number are dropped.
 */
export function letterRowsOf(scale: readonly unknown[]): LetterScaleRow[] {
  const rows: LetterScaleRow[] = [];
  for (const value of scale) {
    if (!isRecord(value)) continue;
    const letter = firstText("", value.alphaGrade, value.letter);
    const gpa = firstNumber(0, value.gradePoint, value.gpa);
    const low = finiteFirst(value.lowPercent, value.minPercentage, value.low);
    const high = finiteFirst(value.highPercent, value.maxPercentage, value.high);
    if (letter === "" || low === null || high === null) continue;
    rows.push({ letter, gpa, low, high });
  }
  return rows;
}
