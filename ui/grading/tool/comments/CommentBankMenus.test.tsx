import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";

import type { FakeHostBridge } from "../../../foundation/bridge/fakeHostBridge";
import { readRubric, type Criterion } from "../../../foundation/model/rubric";
import { SETTING } from "../../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../../foundation/persistence/settingsStore";
import { argsOf, hostWithSettings } from "../../../foundation/testing/hostScript";
import { CommentBankMenus, capitalised } from "./CommentBankMenus";

const CRITERION: Criterion = readRubric({
  criteria: [{ id: "c", name: "Thesis", maxPoints: 10, levels: {}, feedbackLibrary: { strengths: ["<b>Clear</b> claim", "Bold"], improvements: [], general: [], technique: [] } }],
}).criteria[0]!;

let host: FakeHostBridge;

beforeEach(async () => {
  host = await hostWithSettings();
  host.answer("confirm_dialog", () => true);
  settingsStore.removeItem(SETTING.customFeedback);
});

function renderMenus() {
  const handlers = { onSelect: vi.fn(), onAdd: vi.fn(), onEdit: vi.fn(), onDelete: vi.fn() };
  render(<CommentBankMenus criterion={CRITERION} {...handlers} />);
  return handlers;
}

describe("the comment bank menus", () => {
  it.each([
    ["strengths", "Strengths"],
    ["next steps", "Next Steps"],
    ["self-assessment", "Self-Assessment"],
    ["étude", "Étude"],
    ["don't repeat", "Don't Repeat"],
    ["2d layout", "2d Layout"],
  ])("category %j reads %j", (category, label) => expect(capitalised(category)).toBe(label));

  it("one menu per category with its count; picking an entry adds its plain form and closes the menu", async () => {
    const handlers = renderMenus();
    expect(screen.getAllByRole("button", { name: /^\+ / }).map((button) => button.textContent)).toEqual([
      "+ Strengths (2)",
      "+ Improvements (0)",
      "+ General (0)",
      "+ Technique (0)",
    ]);
    await userEvent.click(screen.getByRole("button", { name: "+ Strengths (2)" }));
    await userEvent.click(screen.getByRole("button", { name: "Clear claim" }));
    expect(handlers.onSelect).toHaveBeenCalledWith("Clear claim");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("editing: Enter saves a changed text, Escape and an unchanged text change nothing", async () => {
    const handlers = renderMenus();
    await userEvent.click(screen.getByRole("button", { name: "+ Strengths (2)" }));
    const menu = screen.getByRole("dialog");
    await userEvent.click(within(menu).getAllByRole("button", { name: "Edit comment" })[1] as HTMLElement);
    const box = within(menu).getByRole("textbox", { name: "Edit comment" });
    expect(box).toHaveFocus();
    await userEvent.keyboard("{Escape}");
    expect(within(menu).queryByRole("textbox", { name: "Edit comment" })).toBeNull();
    await userEvent.click(within(menu).getAllByRole("button", { name: "Edit comment" })[1] as HTMLElement);
    await userEvent.keyboard("{Enter}");
    expect(handlers.onEdit).not.toHaveBeenCalled();
    await userEvent.click(within(menu).getAllByRole("button", { name: "Edit comment" })[1] as HTMLElement);
    await userEvent.type(within(menu).getByRole("textbox", { name: "Edit comment" }), "er{Enter}");
    expect(handlers.onEdit).toHaveBeenCalledWith("strengths", "Bold", "Bolder");
  });

  it("deleting asks first; adding saves, adds to the comment and keeps the menu open", async () => {
    const handlers = renderMenus();
    await userEvent.click(screen.getByRole("button", { name: "+ Improvements (0)" }));
    const menu = screen.getByRole("dialog");
    expect(within(menu).getByText("No saved comments yet. Add one below.")).toBeInTheDocument();
    expect(within(menu).getByRole("button", { name: "Save" })).toBeDisabled();
    await userEvent.type(within(menu).getByRole("textbox", { name: "Add a new improvements comment" }), "  Cite sources  {Enter}");
    expect(handlers.onAdd).toHaveBeenCalledWith("improvements", "Cite sources");
    expect(handlers.onSelect).toHaveBeenCalledWith("Cite sources");
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "+ Strengths (2)" }));
    await userEvent.click(within(screen.getByRole("dialog")).getAllByRole("button", { name: "Delete comment" })[0] as HTMLElement);
    await waitFor(() => expect(handlers.onDelete).toHaveBeenCalledWith("strengths", "<b>Clear</b> claim"));
    expect(argsOf(host, "confirm_dialog")[0]?.message).toBe("Delete this comment from the feedback library?");
  });
});
