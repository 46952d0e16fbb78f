import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";

import { addCriterion, addGroup, createDefaultRubric, groupDraft, renameLevel, resizeGroupDraft, saveGroup, setScoringMode, updateCriterionField, type Rubric } from "../model";
import type { RubricOperations } from "../rubricOperations";
import { CellDialog, type OpenCell } from "./CellDialog";

/** A group of three levels holding criterion-2, then criterion-1 ungrouped. */
function rubric(): Rubric {
  const grouped = addGroup(createDefaultRubric(), "Lab", 1);
  let next = saveGroup(grouped.rubric, resizeGroupDraft(groupDraft(grouped.rubric, grouped.rubric.groups![0]!), 3));
  next = addCriterion(next, grouped.id, 2).rubric;
  next = updateCriterionField(next, "criterion-1", "name", "Clarity");
  return updateCriterionField(next, "criterion-2", "name", "Method");
}

const fakeOps = () => ({ typeCellPoints: vi.fn(), setCellText: vi.fn() }) as unknown as RubricOperations & Record<"typeCellPoints" | "setCellText", ReturnType<typeof vi.fn>>;

function Harness({ start, value, ops, onClose }: { start: OpenCell; value: Rubric; ops: RubricOperations; onClose: () => void }) {
  const [cell, setCell] = useState(start);
  return <CellDialog rubric={value} cell={cell} scoringMode={value.scoringMode === "levelPoints" ? "levelPoints" : "custom"} ops={ops} onMove={setCell} onClose={onClose} />;
}

describe("CellDialog", () => {
  it("steps between criteria in display order, holding the column inside each level set", async () => {
    const user = userEvent.setup();
    render(<Harness start={{ criterionId: "criterion-2", levelKey: "exceptional" }} value={rubric()} ops={fakeOps()} onClose={vi.fn()} />);
    expect(screen.getByRole("heading")).toHaveTextContent("2. Method");
    expect(screen.getByRole("button", { name: /Criterion above/ })).toBeDisabled();
    expect(screen.getByRole("button", { name: /Next level/ })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: /Criterion below/ }));
    expect(screen.getByRole("heading")).toHaveTextContent("1. Clarity");
    // Third position of three becomes the third of seven.
    expect(screen.getByRole("dialog")).toHaveTextContent("Developing");
    expect(screen.getByRole("textbox", { name: "Clarity: Developing" })).toHaveFocus();
    await user.click(screen.getByRole("button", { name: /Acceptable/ }));
    expect(screen.getByRole("textbox", { name: "Clarity: Acceptable" })).toBeInTheDocument();
  });

  it("names a move to a level without a name by its direction", () => {
    let value = renameLevel(rubric(), "unacceptable", "");
    value = renameLevel(value, "acceptable", "  ");
    render(<Harness start={{ criterionId: "criterion-1", levelKey: "developing" }} value={value} ops={fakeOps()} onClose={vi.fn()} />);
    expect(screen.getByRole("button", { name: "Previous level" })).toBeEnabled();
    expect(screen.getByRole("button", { name: "Next level" })).toBeEnabled();
  });

  it("types points for the cell, and shows them read-only in Points per level", () => {
    const ops = fakeOps();
    const { unmount } = render(<Harness start={{ criterionId: "criterion-1", levelKey: "developing" }} value={rubric()} ops={ops} onClose={vi.fn()} />);
    expect(screen.getByText(/automatic from the level/)).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText("Points"), { target: { value: "9" } });
    expect(ops.typeCellPoints).toHaveBeenCalledWith("criterion-1", "developing", "9");
    unmount();
    render(<Harness start={{ criterionId: "criterion-1", levelKey: "developing" }} value={setScoringMode(rubric(), "levelPoints")} ops={ops} onClose={vi.fn()} />);
    expect(screen.queryByLabelText("Points")).toBeNull();
    expect(screen.getByText(/set for the whole level column/)).toBeInTheDocument();
  });

  it("closes with Escape, Ctrl+Enter and a press on the overlay", async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    const { container } = render(<Harness start={{ criterionId: "criterion-1", levelKey: "developing" }} value={rubric()} ops={fakeOps()} onClose={onClose} />);
    await user.keyboard("{Escape}");
    await user.keyboard("{Control>}{Enter}{/Control}");
    fireEvent.mouseDown(container.querySelector(".qz-rg-dialog-overlay")!);
    fireEvent.mouseDown(screen.getByRole("dialog"));
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});
