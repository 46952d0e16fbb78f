// A titled dialog with a row of buttons, in the interface's dialog frame: the
// Grade Book's and the Class Manager's questions and results.

import { X } from "lucide-react";
import { useEffect, useId, useRef, type ReactNode } from "react";

import { DialogFrame } from "./DialogFrame";

export interface DialogButton {
  label: string;
  onClick: () => void;
  primary?: boolean;
  danger?: boolean;
}

export interface DialogProps {
  title: string;
  children: ReactNode;
  buttons: readonly DialogButton[];
  /** Escape and the close button; none means the dialog can only be left by its buttons. */
  onCancel?: (() => void) | undefined;
  role?: "dialog" | "alertdialog";
}

export function Dialog({ title, children, buttons, onCancel, role = "dialog" }: DialogProps) {
  const titleId = useId();
  const panel = useRef<HTMLDivElement>(null);

  useEffect(() => {
    panel.current?.querySelector<HTMLElement>("input, .win-button-primary, .win-button")?.focus();
  }, []);

  return (
    <DialogFrame ref={panel} overlayClassName="win-dialog-overlay gradebook-dialog-overlay" className="win-dialog gradebook-dialog" role={role} aria-labelledby={titleId} onClose={onCancel}>
      <div className="win-dialog-title gradebook-dialog-title" id={titleId}>
        <span>{title}</span>
        {onCancel !== undefined && (
          <button type="button" className="gradebook-dialog-close" aria-label="Close" title="Close" onClick={onCancel}>
            <X size={16} aria-hidden="true" />
          </button>
        )}
      </div>
      <div className="win-dialog-body">{children}</div>
      <div className="win-dialog-buttons">
        {buttons.map((button) => (
          <button
            key={button.label}
            type="button"
            className={["win-button", button.primary === true && "win-button-primary", button.danger === true && "gradebook-danger-button"].filter(Boolean).join(" ")}
            onClick={button.onClick}
          >
            {button.label}
          </button>
        ))}
      </div>
    </DialogFrame>
  );
}
