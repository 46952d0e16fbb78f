// The in-page text prompt: the host has no text-entry dialog. Prompts may be
// stacked; each resolves on its own. It is modal like every dialog of the
// interface, through the same layer.

import { openModalLayer } from "./modalLayer";

/** Asks for one line of text; resolves to the text as typed, or null when cancelled. */
export function promptText(label: string, initial = ""): Promise<string | null> {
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
    const close = (value: string | null): void => {
      overlay.remove();
      layer?.close();
      resolve(value);
    };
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
