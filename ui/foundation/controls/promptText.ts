// The in-page text prompt: the host has no text-entry dialog. Prompts may be
// stacked; each resolves on its own. It is modal like every dialog of the
// interface, through the same layer. A prompt ends with what asked it: its
// owner's signal closes it, and a session replaced closes every prompt open.

import { openModalLayer } from "./modalLayer";

export interface PromptOptions {
  /** The prompt's owner (an editor) is gone: the prompt closes as if cancelled. */
  signal?: AbortSignal | undefined;
}

const openPrompts = new Set<() => void>();

/** Closes every prompt open, each as if cancelled: the session they were asked in is replaced. */
export function closeEveryPrompt(): void {
  // The top one first, so the focus goes back down the stack to where the first was asked.
  for (const cancel of [...openPrompts].reverse()) cancel();
}

/** Asks for one line of text; resolves to the text as typed, or null when cancelled or closed by its owner. */
export function promptText(label: string, initial = "", { signal }: PromptOptions = {}): Promise<string | null> {
  if (signal?.aborted === true) return Promise.resolve(null);
  const returnFocusTo = document.activeElement;

  const overlay = document.createElement("div");
  overlay.className = "win-dialog-overlay";
  const dialog = document.createElement("div");
  dialog.className = "win-dialog";
  dialog.setAttribute("role", "dialog");
  dialog.setAttribute("aria-labelledby", "win-dialog-title");

  const title = document.createElement("div");
  title.className = "win-dialog-title";
  title.id = "win-dialog-title";
  title.textContent = "ScoreHarbour";

  const body = document.createElement("div");
  body.className = "win-dialog-body";
  const labelElement = document.createElement("label");
  labelElement.className = "win-dialog-label";
  labelElement.textContent = label;
  const input = document.createElement("input");
  input.type = "text";
  input.className = "win-dialog-input";
  input.setAttribute("spellcheck", "false");
  input.value = initial;
  labelElement.append(input);
  body.append(labelElement);

  const buttons = document.createElement("div");
  buttons.className = "win-dialog-buttons";
  const button = (text: string, className: string, action: "ok" | "cancel"): HTMLButtonElement => {
    const element = document.createElement("button");
    element.type = "button";
    element.className = className;
    element.dataset.action = action;
    element.textContent = text;
    return element;
  };
  buttons.append(button("OK", "win-button win-button-primary", "ok"), button("Cancel", "win-button", "cancel"));

  dialog.append(title, body, buttons);
  overlay.append(dialog);

  return new Promise((resolve) => {
    let layer: { close: () => void } | null = null;
    function close(value: string | null): void {
      openPrompts.delete(cancel);
      signal?.removeEventListener("abort", cancel);
      overlay.remove();
      layer?.close();
      resolve(value);
    }
    function cancel(): void {
      close(null);
    }
    openPrompts.add(cancel);
    signal?.addEventListener("abort", cancel, { once: true });
    overlay.addEventListener("click", (event) => {
      const target = event.target instanceof Element ? event.target.closest("[data-action]") : null;
      if (!(target instanceof HTMLElement) || !overlay.contains(target)) return;
      if (target.dataset.action === "ok") close(input.value);
      else if (target.dataset.action === "cancel") close(null);
    });
    overlay.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" && event.key !== "Escape") return;
      event.preventDefault();
      event.stopPropagation();
      close(event.key === "Enter" ? input.value : null);
    });
    document.body.append(overlay);
    layer = openModalLayer({ layer: overlay, dialog, returnFocusTo });
    input.focus();
    input.select();
  });
}
