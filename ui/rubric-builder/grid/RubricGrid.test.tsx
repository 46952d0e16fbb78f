import { render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { addCriterion, addGroup, createDefaultRubric, DEFAULT_LEVELS, setPointMode, setScoringMode, updateCriterionField, type Rubric } from "../model";
import type { RubricOperations } from "../rubricOperations";
import { RubricGrid } from "./RubricGrid";

const ops = new Proxy({}, { get: () => () => undefined }) as RubricOperations;

/** "Voice" ungrouped, "Method" in the group "Lab", whose levels are "acceptable" and its own "lab_pass". */
function grouped(): Rubric {
  const made = addGroup(createDefaultRubric(), "Lab", 1);
  const acceptable = DEFAULT_LEVELS.find((level) => level.level === "acceptable")!;
  let rubric: Rubric = { ...made.rubric, groups: [{ ...made.rubric.groups![0]!, levels: [{ ...acceptable }, { ...acceptable, level: "lab_pass", name: "Pass", points: 5, multiplier: 1 }] }] };
  rubric = addCriterion(rubric, made.id, 2).rubric;
  rubric = updateCriterionField(rubric, "criterion-1", "name", "Voice");
  return updateCriterionField(rubric, "criterion-2", "name", "Method");
}

const show = (rubric: Rubric) =>
  render(<RubricGrid rubric={rubric} mode="edit" density="compact" scoringMode={rubric.scoringMode === "levelPoints" ? "levelPoints" : "custom"} ops={ops} />);

describe("RubricGrid", () => {
  it("shows a rubric without groups as one table without a section head", () => {
    show(createDefaultRubric());
    expect(screen.getAllByRole("table")).toHaveLength(1);
    expect(screen.queryByRole("heading", { name: "Ungrouped" })).toBeNull();
    expect(screen.getAllByRole("textbox", { name: "Level name" })).toHaveLength(7);
  });

  it("names a group's levels in plain text and lets only the rubric levels be renamed", () => {
    show(grouped());
    const lab = within(screen.getByRole("region", { name: "Lab" }));
    expect(lab.queryByRole("textbox", { name: "Level name" })).toBeNull();
    expect(lab.getByText("Pass")).toBeInTheDocument();
    expect(within(screen.getByRole("region", { name: "Ungrouped" })).getAllByRole("textbox", { name: "Level name" })).toHaveLength(7);
  });

  it("in Points per level, a group column of a rubric level shows its points read-only; the group's own level has a field", () => {
    let rubric = setScoringMode(grouped(), "levelPoints");
    rubric = { ...rubric, rubricLevels: rubric.rubricLevels.map((level) => (level.level === "acceptable" ? { ...level, points: 7 } : level)) };
    show(rubric);
    const lab = within(screen.getByRole("region", { name: "Lab" }));
    expect(lab.getByText("7 pt")).toBeInTheDocument();
    expect(lab.queryByRole("spinbutton", { name: "Acceptable points" })).toBeNull();
    expect(lab.getByRole("spinbutton", { name: "Pass points" })).toHaveValue(5);
    expect(lab.queryByRole("spinbutton", { name: /Method: .* points/ })).toBeNull();
  });

  it.each([
    ["an automatic criterion", (rubric: Rubric) => rubric, true],
    ["a custom criterion", (rubric: Rubric) => setPointMode(rubric, "criterion-1", false), false],
    ["a custom cell cleared", (rubric: Rubric) => withCell(setPointMode(rubric, "criterion-1", false), ""), true],
    ["a custom cell a file gives as null", (rubric: Rubric) => withCell(setPointMode(rubric, "criterion-1", false), null), true],
  ])("marks the points of %s as automatic or not", (_case, make, automatic) => {
    show(make(updateCriterionField(createDefaultRubric(), "criterion-1", "name", "Voice")));
    const field = screen.getByRole("spinbutton", { name: "Voice: Developing points" });
    expect(field.classList.contains("is-auto")).toBe(automatic);
    expect(field).toHaveAttribute("placeholder", "11");
  });
});

function withCell(rubric: Rubric, pointRange: unknown): Rubric {
  const criterion = rubric.criteria[0]!;
  return { ...rubric, criteria: [{ ...criterion, levels: { ...criterion.levels, developing: { description: "", pointRange: pointRange as never } } }] };
}
