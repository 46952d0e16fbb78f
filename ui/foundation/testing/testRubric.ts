// Small rubrics and records for the Grading Tool's tests.

import { newGradingData } from "../assessment/sessionRecords";
import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import type { AchievementLevel, Criterion, Rubric } from "../model/rubric";

export const LEVELS: AchievementLevel[] = [
  { level: "dev", name: "Developing", multiplier: 0.7, color: "#f59e0b" },
  { level: "pro", name: "Proficient", multiplier: 0.8, color: "#3b82f6" },
  { level: "exc", name: "Excellent", multiplier: 0.9, color: "#10b981" },
];

export function criterion(id: string, maxPoints: number, extra: Partial<Criterion> = {}): Criterion {
  return {
    id,
    name: `Criterion ${id}`,
    description: `About ${id}`,
    maxPoints,
    levels: { dev: { description: "<p>Some <strong>work</strong></p>" }, pro: { description: "Good" }, exc: { description: "Great" } },
    ...extra,
  };
}

export function rubric(criteria: Criterion[], extra: Partial<Rubric> = {}): Rubric {
  return {
    assignmentInfo: { title: "Essay 1", description: "An essay", totalPoints: 100, passingThreshold: 60, weight: 10 },
    rubricLevels: LEVELS,
    criteria,
    ...extra,
  };
}

export function record(partial: Partial<GradingData> = {}): GradingData {
  return newGradingData(partial);
}
