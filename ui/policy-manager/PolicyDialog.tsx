// The frame of the policy editors: a dialog over the page with a close
// button, Escape as Cancel, and Cancel and the save button at its foot.

import { X } from "lucide-react";
import type { ReactNode } from "react";

import { DialogFrame } from "../foundation/controls/DialogFrame";

export interface PolicyDialogProps {
  title: string;
  saveLabel: string;
  onSave: () => void;
  onCancel: () => void;
  children: ReactNode;
}

export function PolicyDialog({ title, saveLabel, onSave, onCancel, children }: PolicyDialogProps) {
  return (
    <DialogFrame overlayClassName="win-dialog-overlay pm-overlay" className="win-dialog pm-dialog" aria-label={title} onClose={onCancel}>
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
    </DialogFrame>
  );
}
