import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { addCriterion, addGroup, createDefaultRubric, updateCriterionField, type Rubric } from "../model";
import { CriterionPicker } from "./CriterionPicker";

function rubric(): Rubric {
  const grouped = addGroup(createDefaultRubric(), "Fieldwork", 1);
  let next = addCriterion(grouped.rubric, grouped.id, 2).rubric;
  next = updateCriterionField(next, "criterion-1", "name", "Clarity");
  next = updateCriterionField(next, "criterion-2", "name", "Sampling");
  return updateCriterionField(next, "criterion-2", "description", "Uses quadrats at random");
}

function renderPicker(onSelect = vi.fn()) {
  const none = vi.fn();
  render(
    <CriterionPicker rubric={rubric()} activeCriterionId="criterion-1" onSelect={onSelect} onAddCriterion={none} onAddGroup={none} onEditGroup={none} onDeleteGroup={none} onDeleteCriterion={none} />,
  );
  return screen.getByTitle("Choose a criterion");
}

describe("CriterionPicker", () => {
  it("finds a criterion by its description and says so when nothing matches", async () => {
    const user = userEvent.setup();
    await user.click(renderPicker());
    const search = screen.getByLabelText("Search criteria");
    expect(search).toHaveFocus();
    await user.type(search, "QUADRAT");
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual(["2Sampling20 pts"]);
    await user.clear(search);
    await user.type(search, "zzz");
    expect(screen.getByText("No criteria match “zzz”.")).toBeInTheDocument();
  });

  it("moves through the items with the arrows, chooses with Enter and closes with Escape", async () => {
    const user = userEvent.setup();
    const onSelect = vi.fn();
    const button = renderPicker(onSelect);
    await user.click(button);
    await user.keyboard("{ArrowDown}");
    expect(screen.getAllByRole("option")[0]).toHaveFocus();
    await user.keyboard("{ArrowUp}");
    expect(screen.getByLabelText("Search criteria")).toHaveFocus();
    await user.keyboard("{ArrowDown}{ArrowDown}{ArrowDown}{Enter}");
    // Display order: the group's criterion first, then Ungrouped.
    expect(onSelect).toHaveBeenCalledWith("criterion-1");
    expect(screen.queryByLabelText("Search criteria")).toBeNull();
    await user.click(button);
    await user.keyboard("{Escape}");
    expect(screen.queryByLabelText("Search criteria")).toBeNull();
    expect(button).toHaveFocus();
  });
});
