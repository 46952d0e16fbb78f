// Messages and confirmations in the host's native boxes, one open at a time. Both never reject:
// their own failures go to the console, and a failed confirmation is a "no".

import { toErrorText } from "./errorText";
import { invokeCommand, isDesktop } from "./invoke";

export type MessageKind = "error" | "warning" | "info";

const ERROR_WORDS = ["failed", "could not", "couldn't", "couldn\u2019t", "cannot", "can't", "can\u2019t", "invalid", "not valid", "unable"];
const WARNING_WORDS = ["warning", "please ", "must ", "expired"];

function messageText(message: unknown): string {
  return message === undefined || message === null ? "" : toErrorText(message);
}

/** The kind a message reads as, judged from its words before any stripping. */
export function guessMessageKind(message: unknown): MessageKind {
  const text = messageText(message).toLowerCase();
  if (/^\s*(?:\u274c|error\b)/u.test(text) || ERROR_WORDS.some((word) => text.includes(word))) return "error";
  if (/^\s*\u26a0/u.test(text) || WARNING_WORDS.some((word) => text.includes(word))) return "warning";
  if (/no [^\n]*?(?:available|found|selected|loaded)/u.test(text)) return "warning";
  return "info";
}

const LEADING_STATUS_SYMBOLS = /^(?:[\s\u2705\u274c\u26a0\u2139\u2714\u2716\u{1f4a1}\u{1f6ab}\u{1f512}\u{1f4cb}]|\ufe0f)+/u;

/** The text without its leading run of whitespace and status symbols, trimmed. */
export function stripStatusSymbols(message: unknown): string {
  return messageText(message).replace(LEADING_STATUS_SYMBOLS, "").trim();
}

// Kept before the alert override replaces it, for the page outside the desktop window.
const browserAlert: ((message?: unknown) => void) | undefined =
  typeof window === "undefined" ? undefined : window.alert.bind(window);

// One native box at a time: a box asked for while another is open waits until that one is closed, so boxes
// never stack over the window, whatever runs at the same moment.
let lastBox: Promise<unknown> = Promise.resolve();
function oneBoxAtATime<T>(show: () => Promise<T>): Promise<T> {
  const shown = lastBox.then(show, show);
  lastBox = shown.catch(() => undefined);
  return shown;
}

/** Forgets a box a finished test left open, so the next test's boxes do not wait for it. */
export function resetMessageBoxesForTests(): void {
  lastBox = Promise.resolve();
}

/** Shows a native message box; settles once the user has closed it. */
export function showMessage(message: unknown, kind: MessageKind = guessMessageKind(message)): Promise<void> {
  const text = stripStatusSymbols(message);
  if (!isDesktop()) {
    browserAlert?.(text);
    return Promise.resolve();
  }
  return oneBoxAtATime(async () => {
    try {
      await invokeCommand("show_message", { message: text, kind });
    } catch (error) {
      console.error("Could not show message:", toErrorText(error), messageText(message));
    }
  });
}

export interface ConfirmOptions {
  okLabel?: string;
  cancelLabel?: string;
  kind?: MessageKind;
}

/** Asks a yes-or-no question; true when the user chose the OK button. */
export async function confirmDialog(message: unknown, options: ConfirmOptions = {}): Promise<boolean> {
  const text = stripStatusSymbols(message);
  if (!isDesktop()) return typeof window !== "undefined" && window.confirm(text);
  return oneBoxAtATime(async () => {
    try {
      const answer = await invokeCommand("confirm_dialog", {
        message: text,
        kind: options.kind ?? "warning",
        okLabel: options.okLabel ?? null,
        cancelLabel: options.cancelLabel ?? null,
      });
      return answer === true;
    } catch (error) {
      console.error("Could not show confirmation:", toErrorText(error));
      return false;
    }
  });
}

/**
 * From now on the page's alert boxes become native messages of the guessed
 * kind; alert returns at once without waiting for the box to close.
 */
export function installAlertOverride(): void {
  if (!isDesktop()) return;
  window.alert = (message?: unknown): void => {
    void showMessage(message, guessMessageKind(message));
  };
}

