// The arithmetic reads rubrics loosely; the session's rubric and grading
// records must stay acceptable to it as both shapes grow.

import { describe, expect, it } from "vitest";

import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import type { AchievementLevel, Rubric } from "../model/rubric";
import { uniqueCriterionIds } from "./criterionIds";
import { DEFAULT_LEVELS } from "./defaultLevels";
import { normalizeRubric } from "./passFailWording";
import { levelPointRange, scoreRubric } from "./rubricArithmetic";

describe("the session's rubric and grading records", () => {
  it("score, normalise and get unique ids as they are", () => {
    const rubricLevels: AchievementLevel[] = DEFAULT_LEVELS.map((level) => ({ ...level }));
    const rubric: Rubric = {
      assignmentInfo: { title: "Bounce", description: "", totalPoints: 20 },
      rubricLevels,
      criteria: [
        { id: "timing", name: "Timing", maxPoints: 10, levels: { exceptional: { description: "PASS: Smooth", pointRange: "" } } },
        { id: "timing", name: "Arcs", maxPoints: 10, levels: {} },
      ],
    };
    const rubricGrading: GradingData["rubricGrading"] = {
      timing: { criterionId: "timing", selectedLevel: "exceptional", customPoints: null },
    };

    const cleaned: Rubric = normalizeRubric(rubric);
    const criteria = uniqueCriterionIds(cleaned.criteria);
    const score = scoreRubric({ criteria, rubricLevels: cleaned.rubricLevels, rubricGrading, rubricTotalPoints: rubric.assignmentInfo.totalPoints });

    expect(cleaned.criteria[0]?.levels.exceptional?.description).toBe("Smooth");
    expect(criteria[1]?.id).not.toBe("timing");
    expect(score).toMatchObject({ finalPoints: 10, totalMaxPoints: 20, finalPercentage: 50 });
    expect(levelPointRange({ criterion: criteria[0], levelKey: "acceptable", rubricLevels })).toEqual({ min: 7, max: 7 });
  });
});
