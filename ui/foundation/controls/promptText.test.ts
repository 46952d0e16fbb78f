import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";

import { closeEveryPrompt, promptText } from "./promptText";

function openPrompt(label: string, initial?: string) {
  const answer = promptText(label, initial);
  const dialog = screen.getByRole("dialog", { name: "ScoreHarbour" });
  return { answer, dialog, input: within(dialog).getByRole("textbox") };
}

describe("promptText", () => {
  it("builds the dialog with its classes, the label as plain text, and the initial text selected", () => {
    const { dialog, input } = openPrompt("<b>Link address</b>", "https://example.org");
    expect(dialog.parentElement).toHaveClass("win-dialog-overlay");
    expect(dialog).toHaveClass("win-dialog");
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(within(dialog).getByText("<b>Link address</b>")).toHaveClass("win-dialog-label");
    expect(dialog.querySelector("b")).toBeNull();
    expect(input).toHaveClass("win-dialog-input");
    expect(input).toHaveValue("https://example.org");
    expect(input).toHaveFocus();
    expect([(input as HTMLInputElement).selectionStart, (input as HTMLInputElement).selectionEnd]).toEqual([0, 19]);
    expect(input).toHaveAttribute("spellcheck", "false");
    expect(within(dialog).getByRole("button", { name: "OK" })).toHaveClass("win-button", "win-button-primary");
    expect(within(dialog).getByRole("button", { name: "Cancel" })).toHaveClass("win-button");
  });

  it.each([
    ["Enter on an empty input", "{Enter}", ""],
    ["Escape", "{Escape}", null],
    ["typing then Enter, untrimmed", "  Week 3  {Enter}", "  Week 3  "],
  ])("%s resolves to %j", async (_case, keys, expected) => {
    const user = userEvent.setup();
    const { answer } = openPrompt("Name:");
    await user.keyboard(keys);
    await expect(answer).resolves.toBe(expected);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("OK gives the value, Cancel null; clicks on the overlay do nothing; the focus goes back", async () => {
    const user = userEvent.setup();
    const before = document.createElement("button");
    document.body.append(before);
    before.focus();

    const first = openPrompt("Name:", "Lab");
    await user.click(first.dialog.parentElement as HTMLElement);
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    await user.click(within(first.dialog).getByRole("button", { name: "OK" }));
    await expect(first.answer).resolves.toBe("Lab");
    expect(before).toHaveFocus();

    const second = openPrompt("Name:", "Lab");
    await user.click(within(second.dialog).getByRole("button", { name: "Cancel" }));
    await expect(second.answer).resolves.toBeNull();
    before.remove();
  });

  it("lets stacked prompts resolve on their own", async () => {
    const user = userEvent.setup();
    const outer = promptText("Outer:", "a");
    const inner = promptText("Inner:", "b");
    await user.keyboard("{Escape}");
    await expect(inner).resolves.toBeNull();
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
    screen.getByRole("textbox").focus();
    await user.keyboard("{Enter}");
    await expect(outer).resolves.toBe("a");
  });

  it("ends with its owner: the owner's signal closes it as a Cancel, leaving other prompts, and an owner already gone asks nothing", async () => {
    const other = openPrompt("Name:", "Lab");
    const gone = new AbortController();
    gone.abort();
    await expect(promptText("Image address (URL):", "", { signal: gone.signal })).resolves.toBeNull();
    expect(screen.getAllByRole("dialog")).toHaveLength(1);

    const owner = new AbortController();
    const owned = promptText("Image address (URL):", "", { signal: owner.signal });
    expect(screen.getAllByRole("dialog")).toHaveLength(2);
    owner.abort();
    await expect(owned).resolves.toBeNull();
    expect(screen.getAllByRole("dialog")).toEqual([other.dialog]);
    await userEvent.click(within(other.dialog).getByRole("button", { name: "OK" }));
    await expect(other.answer).resolves.toBe("Lab");
  });

  it("a replaced session closes every prompt open, stacked ones too, each as a Cancel, and the page is live again", async () => {
    const before = document.createElement("button");
    document.body.append(before);
    before.focus();
    const outer = promptText("Outer:", "a");
    const inner = promptText("Inner:", "b");
    closeEveryPrompt();
    await expect(Promise.all([outer, inner])).resolves.toEqual([null, null]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.querySelector("[inert]")).toBeNull();
    expect(before).toHaveFocus();
    before.remove();
  });
});
