// The four steps of the Rubric Builder and the line under each.

import { numberOrNothing } from "../foundation/model/rubric";
import { criteriaCount, plural, pluralWord } from "../foundation/text/plural";
import { formatPoints } from "./grid/formatPoints";
import { overallLevelsOf, sumMaxPoints, type Rubric } from "./model";

export type RubricStepId = "assignment" | "levels" | "criteria" | "overall";

export const RUBRIC_STEPS: readonly { id: RubricStepId; label: string; summary: (rubric: Rubric) => string }[] = Object.freeze([
  {
    id: "assignment",
    label: "Assignment",
    summary: (rubric) => `${rubric.assignmentInfo.title.trim() === "" ? "Untitled" : rubric.assignmentInfo.title} · pass at ${numberOrNothing(rubric.assignmentInfo.passingThreshold) ?? 60}%`,
  },
  { id: "levels", label: "Achievement levels", summary: (rubric) => plural(rubric.rubricLevels.length, "level") },
  {
    id: "criteria",
    label: "Criteria",
    summary: (rubric) => {
      const points = sumMaxPoints(rubric.criteria);
      return `${criteriaCount(rubric.criteria.length)} · ${formatPoints(points)} ${pluralWord(points, "point")}`;
    },
  },
  { id: "overall", label: "Overall feedback", summary: (rubric) => `${overallLevelsOf(rubric).length} level comments` },
]);

export const isRubricStep = (value: unknown): value is RubricStepId => RUBRIC_STEPS.some((step) => step.id === value);
