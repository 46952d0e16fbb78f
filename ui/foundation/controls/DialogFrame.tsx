// The frame of every modal dialog of the interface: the overlay and the
// dialog in it stay where the page draws them, everything else is inert while
// it is open, Tab stays inside, Escape does what the dialog's Cancel or close
// does, and the focus goes back where it was when it closes.

import { useLayoutEffect, useRef, useState, type HTMLAttributes, type ReactNode, type Ref } from "react";

import { openModalLayer } from "./modalLayer";

export interface DialogFrameProps extends Omit<HTMLAttributes<HTMLDivElement>, "role"> {
  /** What Escape does: the dialog's Cancel or close. None leaves the dialog to its own buttons. */
  onClose?: (() => void) | undefined;
  /** "release": Escape closes when the key comes up. */
  escapeOn?: "press" | "release";
  role?: "dialog" | "alertdialog";
  /** The overlay's classes; without them the dialog itself covers the window and has no overlay. */
  overlayClassName?: string | undefined;
  overlayProps?: Omit<HTMLAttributes<HTMLDivElement>, "className" | "children"> | undefined;
  /** Drawn in the overlay before the dialog (the tour's shades). */
  backdrop?: ReactNode;
  ref?: Ref<HTMLDivElement> | undefined;
}

function setRef<T>(ref: Ref<T> | undefined, value: T | null): void {
  if (typeof ref === "function") ref(value);
  else if (ref !== null && ref !== undefined) ref.current = value;
}

export function DialogFrame({ onClose, escapeOn = "press", role = "dialog", overlayClassName, overlayProps, backdrop, ref, children, ...dialogProps }: DialogFrameProps) {
  // Taken while the opening render runs, before any control inside takes the focus.
  const [returnFocusTo] = useState(() => document.activeElement);
  const overlay = useRef<HTMLDivElement>(null);
  const dialog = useRef<HTMLDivElement | null>(null);
  const close = useRef(onClose);
  useLayoutEffect(() => {
    close.current = onClose;
  });
  useLayoutEffect(() => {
    const panel = dialog.current;
    if (panel === null) return undefined;
    const onEscape = (): boolean => {
      if (close.current === undefined) return false;
      close.current();
      return true;
    };
    return openModalLayer({ layer: overlay.current ?? panel, dialog: panel, onEscape, escapeOn, returnFocusTo }).close;
  }, [escapeOn, returnFocusTo]);

  const panel = (
    <div
      {...dialogProps}
      ref={(node) => {
        dialog.current = node;
        setRef(ref, node);
      }}
      role={role}
      aria-modal="true"
      tabIndex={-1}
      data-dialog-frame=""
    >
      {children}
    </div>
  );
  if (overlayClassName === undefined) return panel;
  return (
    <div {...overlayProps} ref={overlay} className={overlayClassName}>
      {backdrop}
      {panel}
    </div>
  );
}
