// The one place that makes a dialog modal, for the React dialogs and the
// in-page text prompt alike. While a layer is open everything outside it is
// inert (no click, focus or key reaches the page behind), Tab and Shift+Tab
// cycle inside its dialog, Escape does what the dialog's Cancel does, and
// closing gives the focus back to where it was. Layers stack: only the top
// one is live, the ones beneath are inert with the page.

import { focusableIn, nextTabStop } from "./focusTrap";

export interface ModalLayerOptions {
  /** The element that stays usable: the overlay, or the dialog when it has none. */
  layer: HTMLElement;
  /** The dialog inside it: Tab cycles here, and it takes the focus when nothing inside has it. */
  dialog: HTMLElement;
  /** Escape; answers whether it did something. Without it Escape leaves the dialog open. */
  onEscape?: () => boolean;
  /** "release": Escape acts when the key comes up, for the viewers that close so. */
  escapeOn?: "press" | "release";
  /** Where the focus goes back on close; what has it now unless given. */
  returnFocusTo?: Element | null;
}

export interface ModalLayer {
  close: () => void;
}

interface OpenLayer extends Required<Pick<ModalLayerOptions, "layer" | "dialog" | "escapeOn">> {
  onEscape: (() => boolean) | undefined;
  returnFocusTo: Element | null;
}

const layers: OpenLayer[] = [];
let releaseShutOut: () => void = () => undefined;

/** Sets `inert` on everything outside `layer`: the siblings of it and of each of its ancestors, also those added later. */
function shutOut(layer: HTMLElement): () => void {
  const marked: Element[] = [];
  const mark = (element: Element): void => {
    if (element.hasAttribute("inert")) return;
    element.setAttribute("inert", "");
    marked.push(element);
  };
  const observers: MutationObserver[] = [];
  for (let kept: HTMLElement = layer; kept !== document.body && kept.parentElement !== null; kept = kept.parentElement) {
    const parent = kept.parentElement;
    const keptHere = kept;
    for (const sibling of parent.children) if (sibling !== keptHere) mark(sibling);
    const observer = new MutationObserver((changes) => {
      for (const change of changes) for (const added of change.addedNodes) if (added instanceof Element && added !== keptHere) mark(added);
    });
    observer.observe(parent, { childList: true });
    observers.push(observer);
  }
  return () => {
    for (const observer of observers) observer.disconnect();
    for (const element of marked) element.removeAttribute("inert");
  };
}

function shutOutBelowTop(): void {
  releaseShutOut();
  const top = layers.at(-1);
  releaseShutOut = top === undefined ? () => undefined : shutOut(top.layer);
}

const FIELD = 'input, select, textarea, [contenteditable]:not([contenteditable="false"])';

/** The first field of the dialog, else its first control, else the dialog itself. */
function focusInto(top: OpenLayer): void {
  const stops = focusableIn(top.dialog);
  (stops.find((stop) => stop.matches(FIELD)) ?? stops[0] ?? top.dialog).focus();
}

// The rich-text editor prevents the default of every Escape without doing anything with it.
const inRichText = (target: EventTarget | null): boolean => target instanceof Element && target.closest('[contenteditable]:not([contenteditable="false"])') !== null;

function onKey(event: KeyboardEvent): void {
  const top = layers.at(-1);
  if (top === undefined || (event.defaultPrevented && !(event.key === "Escape" && inRichText(event.target)))) return;
  if (event.key === "Escape" && (event.type === "keydown") === (top.escapeOn === "press")) {
    if (top.onEscape?.() === true) {
      event.preventDefault();
      event.stopPropagation();
    }
    return;
  }
  if (event.key !== "Tab" || event.type !== "keydown" || event.altKey || event.ctrlKey || event.metaKey) return;
  event.preventDefault();
  const next = nextTabStop(focusableIn(top.dialog), document.activeElement, event.shiftKey);
  (next ?? top.dialog).focus();
}

function listen(on: boolean): void {
  const change = on ? window.addEventListener.bind(window) : window.removeEventListener.bind(window);
  change("keydown", onKey);
  change("keyup", onKey);
}

/** Opens `layer` as the top modal layer; `close` takes it away again (also out of turn) and is safe to call twice. */
export function openModalLayer({ layer, dialog, onEscape, escapeOn = "press", returnFocusTo }: ModalLayerOptions): ModalLayer {
  const open: OpenLayer = { layer, dialog, onEscape, escapeOn, returnFocusTo: returnFocusTo === undefined ? document.activeElement : returnFocusTo };
  dialog.setAttribute("aria-modal", "true");
  if (layers.length === 0) listen(true);
  layers.push(open);
  shutOutBelowTop();
  // The dialog's own choice of first focus runs in the same turn; this only catches a dialog that made none.
  queueMicrotask(() => {
    if (layers.at(-1) === open && !layer.contains(document.activeElement)) focusInto(open);
  });
  return {
    close: () => {
      const at = layers.indexOf(open);
      if (at < 0) return;
      const wasTop = at === layers.length - 1;
      layers.splice(at, 1);
      shutOutBelowTop();
      if (layers.length === 0) listen(false);
      const back = open.returnFocusTo;
      if (wasTop && back instanceof HTMLElement && back.isConnected && back.closest("[inert]") === null) back.focus();
    },
  };
}

