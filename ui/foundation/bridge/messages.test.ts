import { describe, expect, it, vi } from "vitest";

import { argsOf, settle } from "../testing/hostScript";
import { installFakeHostBridge } from "./fakeHostBridge";
import { confirmDialog, guessMessageKind, installAlertOverride, showMessage, stripStatusSymbols } from "./messages";

describe("guessMessageKind", () => {
  it.each<[string, unknown, string]>([
    ["a leading cross", "  \u274c Saving stopped", "error"],
    ["a leading Error word", "Error: the disk is full", "error"],
    ["Error followed by a colon-less word boundary", "ERROR saving", "error"],
    ["error inside a word at the start is not the word", "Errors are listed below", "info"],
    ["failed anywhere", "The export failed.", "error"],
    ["could not", "The file could not be saved.", "error"],
    ["couldn't", "We couldn't find it", "error"],
    ["a typographic couldn\u2019t", "Couldn\u2019t locate the student table header.", "error"],
    ["cannot", "You cannot undo this", "error"],
    ["can't", "Can't reach it", "error"],
    ["invalid", "Invalid rubric", "error"],
    ["not valid", "This is not valid JSON", "error"],
    ["unable inside a longer word", "The value is unableable", "error"],
    ["an error word wins over a warning symbol", "\u26a0\ufe0f Could not load", "error"],
    ["a leading warning sign", "\u26a0 Check the dates", "warning"],
    ["warning anywhere", "A warning about dates", "warning"],
    ["please with a blank", "Please choose a file", "warning"],
    ["please without a blank", "pleased to help", "info"],
    ["must with a blank", "Names must differ", "warning"],
    ["no ... found on one line", "There are no students found here", "warning"],
    ["no ... selected", "No rubric selected", "warning"],
    ["no and found on different lines", "no students\nwere found", "info"],
    ["expired", "Your session expired", "warning"],
    ["a check mark", "\u2705 Saved", "info"],
    ["a missing message", undefined, "info"],
    ["a number", 42, "info"],
  ])("%s", (_case, message, kind) => {
    expect(guessMessageKind(message)).toBe(kind);
  });
});

describe("stripStatusSymbols", () => {
  it.each<[unknown, string]>([
    ["\u2705 Saved", "Saved"],
    ["\u26a0\ufe0f  Check the dates ", "Check the dates"],
    [" \u{1f4a1}\u{1f512}\u{1f4cb}\u2139\u2714\u2716\u{1f6ab}\u274c Tip", "Tip"],
    ["Saved \u2705 twice \u2705", "Saved \u2705 twice \u2705"],
    [undefined, ""],
    [null, ""],
  ])("%j becomes %j", (message, stripped) => {
    expect(stripStatusSymbols(message)).toBe(stripped);
  });
});

describe("showMessage", () => {
  it.each<[string, string | undefined, { message: string; kind: string }]>([
    ["\u2705 Rubric saved", undefined, { message: "Rubric saved", kind: "info" }],
    ["\u26a0\ufe0f Check the due date", undefined, { message: "Check the due date", kind: "warning" }],
    ["The file could not be saved.", undefined, { message: "The file could not be saved.", kind: "error" }],
    ["The file could not be saved.", "info", { message: "The file could not be saved.", kind: "info" }],
  ])("sends %j (kind %s) stripped, with the given or guessed kind", async (message, kind, sent) => {
    const host = installFakeHostBridge();
    host.answer("show_message", () => null);
    await showMessage(message, kind as "info" | undefined);
    expect(argsOf(host, "show_message")).toEqual([sent]);
  });

  it("sends a missing message as the empty text of kind info", async () => {
    const host = installFakeHostBridge();
    host.answer("show_message", () => null);
    await showMessage(undefined);
    expect(argsOf(host, "show_message")).toEqual([{ message: "", kind: "info" }]);
  });

  it("resolves when the host fails, logging the failure with the unstripped text", async () => {
    const host = installFakeHostBridge();
    host.fail("show_message", "No display.");
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await expect(showMessage("\u2705 Done")).resolves.toBeUndefined();
    expect(error).toHaveBeenCalledWith("Could not show message:", "No display.", "\u2705 Done");
  });
});

describe("one box at a time", () => {
  it("holds a message, a question or an alert asked for while a box is open until that box is closed", async () => {
    const host = installFakeHostBridge();
    const closers: Array<() => void> = [];
    host.answer("show_message", () => new Promise<null>((resolve) => closers.push(() => resolve(null))));
    host.answer("confirm_dialog", () => new Promise<boolean>((resolve) => closers.push(() => resolve(true))));
    const pageAlert = Object.getOwnPropertyDescriptor(window, "alert");
    try {
      installAlertOverride();
      const first = showMessage("Imported 3 rubrics.");
      window.alert("The file could not be saved.");
      const question = confirmDialog("Replace the rubric?");
      await settle();
      expect(host.invokedCommands()).toEqual(["show_message"]);
      closers.shift()?.();
      await first;
      await settle();
      expect(host.invokedCommands()).toEqual(["show_message", "show_message"]);
      closers.shift()?.();
      await settle();
      expect(host.invokedCommands()).toEqual(["show_message", "show_message", "confirm_dialog"]);
      closers.shift()?.();
      expect(await question).toBe(true);
    } finally {
      if (pageAlert !== undefined) Object.defineProperty(window, "alert", pageAlert);
    }
  });

  it("goes on with the next box when one could not be shown", async () => {
    const host = installFakeHostBridge();
    host.fail("confirm_dialog", "No display.");
    host.answer("show_message", () => null);
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(await confirmDialog("Close anyway?")).toBe(false);
    await showMessage("Saved.");
    expect(host.invokedCommands()).toEqual(["confirm_dialog", "show_message"]);
  });
});

describe("confirmDialog", () => {
  it("asks with kind warning and no labels by default, answering the host's boolean", async () => {
    const host = installFakeHostBridge();
    const answers = [true, false, "yes"];
    host.answer("confirm_dialog", () => answers.shift());

    expect(await confirmDialog("\u26a0 Replace the rubric?")).toBe(true);
    expect(await confirmDialog("Delete?", { okLabel: "Delete", kind: "error" })).toBe(false);
    expect(await confirmDialog("Odd answer?")).toBe(false);
    expect(argsOf(host, "confirm_dialog")).toEqual([
      { message: "Replace the rubric?", kind: "warning", okLabel: null, cancelLabel: null },
      { message: "Delete?", kind: "error", okLabel: "Delete", cancelLabel: null },
      { message: "Odd answer?", kind: "warning", okLabel: null, cancelLabel: null },
    ]);
  });

  it("answers false and shows nothing when the host fails", async () => {
    const host = installFakeHostBridge();
    host.fail("confirm_dialog", "No display.");
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(await confirmDialog("Close anyway?")).toBe(false);
    expect(host.invokedCommands()).toEqual(["confirm_dialog"]);
    expect(error).toHaveBeenCalledWith("Could not show confirmation:", "No display.");
  });
});

describe("installAlertOverride", () => {
  it("turns alerts into native messages of the guessed kind without waiting", async () => {
    const host = installFakeHostBridge();
    let close: (() => void) | undefined;
    host.answer("show_message", () => new Promise<null>((resolve) => (close = () => resolve(null))));
    const pageAlert = Object.getOwnPropertyDescriptor(window, "alert");
    try {
      installAlertOverride();
      expect(window.alert("\u274c The file could not be saved.\n\nDisk full.")).toBeUndefined();
      await settle();
      expect(argsOf(host, "show_message")).toEqual([{ message: "The file could not be saved.\n\nDisk full.", kind: "error" }]);
      close?.();
    } finally {
      if (pageAlert !== undefined) Object.defineProperty(window, "alert", pageAlert);
    }
  });
});
