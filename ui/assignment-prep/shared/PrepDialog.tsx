// The frame of the preparation pages' dialogs, in the interface's dialog
// frame: the focus moves in and stays inside, Escape cancels, the title names
// the dialog for screen readers.

import { useEffect, useId, useRef, type ReactNode } from "react";

import { DialogFrame } from "../../foundation/controls/DialogFrame";
import { focusableIn } from "../../foundation/controls/focusTrap";

export interface PrepDialogProps {
  title: string;
  children?: ReactNode;
  buttons?: ReactNode;
  onCancel: () => void;
  wide?: boolean;
}

export function PrepDialog({ title, children, buttons, onCancel, wide = false }: PrepDialogProps) {
  const titleId = useId();
  const frame = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const first = (): HTMLElement | undefined => (frame.current === null ? undefined : focusableIn(frame.current)[0]);
    const before = first();
    // The editor mounts its editable area a moment later.
    const timer = window.setTimeout(() => (first() ?? before)?.focus(), 30);
    return () => window.clearTimeout(timer);
  }, []);
  return (
    <DialogFrame ref={frame} overlayClassName="win-dialog-overlay" className={`win-dialog qz-prep-dialog${wide ? " is-wide" : ""}`} aria-labelledby={titleId} onClose={onCancel}>
      <div id={titleId} className="win-dialog-title">
        {title}
      </div>
      <div className="win-dialog-body">{children}</div>
      {buttons !== undefined && <div className="win-dialog-buttons">{buttons}</div>}
    </DialogFrame>
  );
}
