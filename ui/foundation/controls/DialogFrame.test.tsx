import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { promptText } from "./promptText";
import { settle } from "../testing/hostScript";
import { DialogFrame } from "./DialogFrame";

afterEach(() => document.body.replaceChildren());

// A page with a button that opens the dialog, a page button behind it, and the dialog's own three controls.
function Page({ onClose, withClose = true }: { onClose: () => void; withClose?: boolean }) {
  const [open, setOpen] = useState(false);
  const close = (): void => {
    onClose();
    setOpen(false);
  };
  return (
    <main>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      <button type="button">Finalize behind</button>
      {open && (
        <DialogFrame overlayClassName="test-overlay" className="test-dialog" aria-label="Editor" onClose={withClose ? close : undefined}>
          <input aria-label="Text" />
          <button type="button">Save</button>
          <button type="button" onClick={close}>
            Cancel
          </button>
        </DialogFrame>
      )}
    </main>
  );
}

async function openPage(withClose = true) {
  const onClose = vi.fn();
  render(<Page onClose={onClose} withClose={withClose} />);
  const opener = screen.getByRole("button", { name: "Open" });
  opener.focus();
  fireEvent.click(opener);
  await act(settle);
  return { onClose, opener, dialog: screen.getByRole("dialog", { name: "Editor" }) };
}

const named = (name: string) => screen.getByRole(name === "Text" ? "textbox" : "button", { name });
const press = (key: string, init: KeyboardEventInit = {}) => fireEvent.keyDown(document.activeElement ?? document.body, { key, ...init });

describe("DialogFrame", () => {
  it("is a modal dialog inside its overlay and takes the focus into its first field", async () => {
    const { dialog } = await openPage();
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(dialog.parentElement).toHaveClass("test-overlay");
    expect(named("Text")).toHaveFocus();
  });

  it.each([
    ["Tab from the last goes to the first", "Cancel", false, "Text"],
    ["Shift+Tab from the first goes to the last", "Text", true, "Cancel"],
    ["Tab in between goes to the next", "Text", false, "Save"],
    ["Tab from outside the dialog goes to the first", null, false, "Text"],
    ["Shift+Tab from outside the dialog goes to the last", null, true, "Cancel"],
  ])("%s", async (_case, from, shiftKey, to) => {
    await openPage();
    if (from === null) (document.activeElement as HTMLElement).blur();
    else named(from).focus();
    press("Tab", { shiftKey });
    expect(named(to)).toHaveFocus();
  });

  it("closes on Escape as its Cancel does, and gives the focus back to the opener", async () => {
    const { onClose, opener } = await openPage();
    named("Save").focus();
    press("Escape");
    await act(settle);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(opener).toHaveFocus();
  });

  it.each([
    ["the focus is on the page's body", () => (document.activeElement as HTMLElement).blur(), 1],
    ["a control inside handled Escape itself", () => named("Text").addEventListener("keydown", (event) => event.preventDefault()), 0],
    [
      "the rich-text editor prevented its default, as it does with every Escape",
      () => {
        const editor = document.createElement("div");
        editor.setAttribute("contenteditable", "true");
        editor.tabIndex = 0;
        editor.addEventListener("keydown", (event) => event.preventDefault());
        named("Text").after(editor);
        editor.focus();
      },
      1,
    ],
  ])("Escape when %s", async (_case, arrange, closes) => {
    const { onClose } = await openPage();
    arrange();
    press("Escape");
    expect(onClose).toHaveBeenCalledTimes(closes);
  });

  it("stays open on Escape when it has no close of its own", async () => {
    await openPage(false);
    press("Escape");
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });

  it("makes the page behind inert while open, also what the page adds meanwhile, and gives it back on close", async () => {
    const outside = document.createElement("button");
    outside.textContent = "Outside";
    document.body.prepend(outside);
    const { dialog } = await openPage();
    const behind = named("Finalize behind");
    expect(behind).toHaveAttribute("inert");
    expect(named("Open")).toHaveAttribute("inert");
    expect(outside).toHaveAttribute("inert");
    expect(dialog.closest("[inert]")).toBeNull();

    const late = document.createElement("div");
    document.body.append(late);
    await act(settle);
    expect(late).toHaveAttribute("inert");

    press("Escape");
    await act(settle);
    for (const element of [behind, named("Open"), outside, late]) expect(element).not.toHaveAttribute("inert");
  });

  it("leaves alone what was inert before it opened", async () => {
    const kept = document.createElement("div");
    kept.setAttribute("inert", "");
    document.body.prepend(kept);
    await openPage();
    press("Escape");
    await act(settle);
    expect(kept).toHaveAttribute("inert");
  });

  it("under an in-page text prompt is inert itself, Escape answers the prompt only, and both come back in turn", async () => {
    const { onClose, dialog } = await openPage();
    named("Save").focus();
    let answer: Promise<string | null> = Promise.resolve(null);
    act(() => {
      answer = promptText("Name:", "x");
    });
    expect(dialog.closest("[inert]")).not.toBeNull();
    press("Escape");
    await expect(answer).resolves.toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    expect(dialog.closest("[inert]")).toBeNull();
    expect(named("Save")).toHaveFocus();
    expect(named("Finalize behind")).toHaveAttribute("inert");
  });
});
