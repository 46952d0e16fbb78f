// The modal frame of the preparation pages' dialogs: the focus moves in and
// stays inside, Escape cancels, the title names the dialog for screen readers.

import { useEffect, useId, useRef, type KeyboardEvent, type ReactNode } from "react";

import { wrapTabInside } from "../../foundation/controls/focusTrap";

export interface PrepDialogProps {
  title: string;
  children?: ReactNode;
  buttons?: ReactNode;
  onCancel: () => void;
  wide?: boolean;
}

const FOCUSABLE = 'button:not([disabled]), textarea, input, select, [contenteditable="true"], [tabindex]:not([tabindex="-1"])';

export function PrepDialog({ title, children, buttons, onCancel, wide = false }: PrepDialogProps) {
  const titleId = useId();
  const frame = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const first = frame.current?.querySelector<HTMLElement>(FOCUSABLE);
    // The editor mounts its editable area a moment later.
    const timer = window.setTimeout(() => (frame.current?.querySelector<HTMLElement>(FOCUSABLE) ?? first)?.focus(), 30);
    return () => {
      window.clearTimeout(timer);
      before?.focus();
    };
  }, []);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>): void => {
    if (event.key === "Escape") {
      event.stopPropagation();
      onCancel();
      return;
    }
    wrapTabInside(event, frame.current, FOCUSABLE);
  };
  return (
    <div className="win-dialog-overlay">
      <div ref={frame} className={`win-dialog qz-prep-dialog${wide ? " is-wide" : ""}`} role="dialog" aria-modal="true" aria-labelledby={titleId} onKeyDown={onKeyDown}>
        <div id={titleId} className="win-dialog-title">
          {title}
        </div>
        <div className="win-dialog-body">{children}</div>
        {buttons !== undefined && <div className="win-dialog-buttons">{buttons}</div>}
      </div>
    </div>
  );
}
