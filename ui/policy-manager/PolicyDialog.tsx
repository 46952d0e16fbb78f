// The frame of the policy editors: a dialog over the page with a close
// button, Escape as Cancel, and Cancel and the save button at its foot.

import { X } from "lucide-react";
import type { ReactNode } from "react";

export interface PolicyDialogProps {
  title: string;
  saveLabel: string;
  onSave: () => void;
  onCancel: () => void;
  children: ReactNode;
}

export function PolicyDialog({ title, saveLabel, onSave, onCancel, children }: PolicyDialogProps) {
  return (
    <div className="win-dialog-overlay pm-overlay" onKeyDown={(event) => event.key === "Escape" && onCancel()}>
      <div className="win-dialog pm-dialog" role="dialog" aria-modal="true" aria-label={title}>
        <div className="win-dialog-title pm-dialog-title">
          <span>{title}</span>
          <button type="button" className="qz-icon-button" aria-label="Close" onClick={onCancel}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        <div className="win-dialog-body pm-dialog-body">{children}</div>
        <div className="win-dialog-buttons">
          <button type="button" className="win-button" onClick={onCancel}>Cancel</button>
          <button type="button" className="win-button win-button-primary" onClick={onSave}>{saveLabel}</button>
        </div>
      </div>
    </div>
  );
}
