// The desktop window is not a web page: the browser's own keys and gestures
// (reload, print, view source, find, developer tools, history, its context
// menu, opening a dropped file) are turned off, and Ctrl + wheel becomes the
// host's zoom step.

import { invokeCommand, isDesktop } from "../../foundation/bridge/invoke";

/** The parts of a key press the rules look at. */
export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export interface BlockedKeyRule {
  /** What the rule blocks, for people reading a failed test. */
  name: string;
  /** Whether the press is blocked; `inEditable` tells whether it happened in a field. */
  matches: (press: KeyPress, inEditable: boolean) => boolean;
}

const oneOf =
  (...keys: string[]) =>
  (key: string): boolean =>
    keys.includes(key);

const isReloadPrintSourceOrFind = oneOf("r", "R", "p", "P", "u", "U", "g", "G");
const isDeveloperToolsKey = oneOf("I", "J", "C", "i", "j", "c");
const isHistoryKey = oneOf("ArrowLeft", "ArrowRight", "Home");
const isBrowserKey = oneOf("BrowserBack", "BrowserForward", "BrowserRefresh", "BrowserHome");
const isFindOrCaretOrToolsKey = oneOf("F3", "F7", "F12");

// Keys are compared by the value the event reports, so both letter cases are
// listed. Ctrl together with Alt is AltGr on many layouts and types text.
export const BLOCKED_KEY_RULES: readonly BlockedKeyRule[] = Object.freeze([
  { name: "reload (F5)", matches: (press) => press.key === "F5" },
  {
    name: "reload, print, view source and find next (Ctrl+R, P, U, G)",
    matches: (press) => press.ctrlKey && !press.altKey && isReloadPrintSourceOrFind(press.key),
  },
  {
    name: "developer tools outside fields (Ctrl+Shift+I, J, C)",
    matches: (press, inEditable) => press.ctrlKey && press.shiftKey && !inEditable && isDeveloperToolsKey(press.key),
  },
  { name: "history navigation (Alt+Left, Right, Home)", matches: (press) => press.altKey && isHistoryKey(press.key) },
  { name: "the browser keys of the keyboard", matches: (press) => isBrowserKey(press.key) },
  { name: "find, caret browsing and developer tools (F3, F7, F12)", matches: (press) => isFindOrCaretOrToolsKey(press.key) },
]);

export function isBlockedKey(press: KeyPress, inEditable: boolean): boolean {
  return BLOCKED_KEY_RULES.some((rule) => rule.matches(press, inEditable));
}

const EDITABLE = 'input, textarea, select, [contenteditable=""], [contenteditable="true" i]';

/** True when the target is, or lies inside, a field, a drop-down or editable content. */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Node)) return false;
  const element = target instanceof Element ? target : target.parentElement;
  return element?.closest(EDITABLE) != null;
}

/** True when the document has a selection that holds more than white space. */
export function hasTextSelection(): boolean {
  const selection = document.getSelection();
  if (selection === null || selection.isCollapsed) return false;
  return selection.toString().trim() !== "";
}

/** The web view's own menu only makes sense on a field (editing) or on selected text (copy). */
export function shouldSuppressContextMenu(target: EventTarget | null, textSelected: boolean): boolean {
  return !isEditableTarget(target) && !textSelected;
}

export const ZOOM_STEP_INTERVAL_MS = 120;

export type ZoomDirection = 1 | -1;

/** The wheel turned away from the user zooms in; every other turn, none included, zooms out. */
export function zoomDirection(deltaY: number): ZoomDirection {
  return deltaY < 0 ? 1 : -1;
}

/** Whether a Ctrl + wheel event at `now` may send a step, the last having gone at `lastStepAt`. */
export function mayStepZoom(now: number, lastStepAt: number): boolean {
  return now - lastStepAt >= ZOOM_STEP_INTERVAL_MS;
}

export interface GuardOptions {
  /** Milliseconds since the epoch. */
  now?: () => number;
  /** Sends one zoom step to the host. */
  stepZoom?: (direction: ZoomDirection) => void;
}

function sendZoomStep(direction: ZoomDirection): void {
  // Not waited for; a refused step shows nothing, and no "zoom-changed" follows.
  invokeCommand("zoom_step", { direction }).catch(() => {});
}

/**
 * Registers the guards on `win` and its document and answers the function
 * that removes them again. The page installs them once, through
 * `installInputGuards`; removal exists for tests.
 */
export function attachInputGuards(win: Window, options: GuardOptions = {}): () => void {
  const now = options.now ?? Date.now;
  const stepZoom = options.stepZoom ?? sendZoomStep;
  const doc = win.document;
  let lastZoomStepAt = 0;

  const onContextMenu = (event: MouseEvent): void => {
    if (shouldSuppressContextMenu(event.target, hasTextSelection())) event.preventDefault();
  };
  // Only the default is prevented: the page's own handlers still see the key.
  const onKeyDown = (event: KeyboardEvent): void => {
    if (isBlockedKey(event, isEditableTarget(event.target))) event.preventDefault();
  };
  const onWheel = (event: WheelEvent): void => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    const at = now();
    if (!mayStepZoom(at, lastZoomStepAt)) return;
    lastZoomStepAt = at;
    stepZoom(zoomDirection(event.deltaY));
  };
  // Drop zones handle their events first (they sit below the window) and
  // prevent the default when they accept; everywhere else nothing may land.
  const onDragOver = (event: DragEvent): void => {
    if (event.defaultPrevented) return;
    event.preventDefault();
    if (event.dataTransfer !== null) event.dataTransfer.dropEffect = "none";
  };
  const onDrop = (event: DragEvent): void => {
    if (!event.defaultPrevented) event.preventDefault();
  };

  doc.addEventListener("contextmenu", onContextMenu);
  doc.addEventListener("keydown", onKeyDown, { capture: true });
  win.addEventListener("wheel", onWheel, { passive: false });
  win.addEventListener("dragover", onDragOver);
  win.addEventListener("drop", onDrop);

  return () => {
    doc.removeEventListener("contextmenu", onContextMenu);
    doc.removeEventListener("keydown", onKeyDown, { capture: true });
    win.removeEventListener("wheel", onWheel);
    win.removeEventListener("dragover", onDragOver);
    win.removeEventListener("drop", onDrop);
  };
}

let installed = false;

/**
 * In the desktop window: turns on the desktop look (the root class "desktop")
 * and the guards, for the page's whole life. Called once at start.
 */
export function installInputGuards(): void {
  if (!isDesktop() || installed) return;
  installed = true;
  document.documentElement.classList.add("desktop");
  attachInputGuards(window);
}
