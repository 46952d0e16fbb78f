// The rubric prompt asks for a file in the Rubric Builder's own shape: what the
// prompt shows as its template is a file the Rubric Builder takes in.
import { describe, expect, it } from "vitest";

import type { JsonObject } from "../foundation/json/jsonValue";
import { composeRubricPrompt, workingForm } from "../assignment-prep/rubric-prompt/rubricPrompt";
import { isRubricFile, rubricFromFile } from "../rubric-builder/export/rubricFiles";

const form: JsonObject = {
  ...workingForm({}),
  assignmentType: "Portfolio  Project",
  totalPoints: "40",
  numCriteria: "4",
  criteriaType: "ai-suggested",
};

describe("the rubric prompt's template", () => {
  it("is a rubric file the Rubric Builder imports", () => {
    const prompt = composeRubricPrompt(form);
    const json = /```json\n([\s\S]*?)\n```/.exec(prompt)?.[1] ?? "";
    const template: unknown = JSON.parse(json);
    expect(isRubricFile(template)).toBe(true);
    const rubric = rubricFromFile(template);
    expect(rubric.assignmentInfo.title).toBe("Portfolio  Project");
    expect(rubric.criteria).toHaveLength(1);
    expect(rubric.rubricLevels).toHaveLength(7);
  });
});
