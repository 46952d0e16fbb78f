// The Grade Book's dialogs over the table: add a student, the two removals,
// the title question of a column import and the session warning. One at a
// time, in the interface's dialog frame.

import { useState } from "react";

import { Dialog } from "../../foundation/controls/Dialog";

export interface NewStudentFields {
  name: string;
  studentNumber: string;
  email: string;
}

export function AddStudentDialog({ onAdd, onCancel }: { onAdd: (fields: NewStudentFields) => boolean; onCancel: () => void }) {
  const [fields, setFields] = useState<NewStudentFields>({ name: "", studentNumber: "", email: "" });
  const set = (key: keyof NewStudentFields) => (event: React.ChangeEvent<HTMLInputElement>) => setFields({ ...fields, [key]: event.target.value });
  const add = (): void => {
    if (onAdd(fields)) setFields({ name: "", studentNumber: "", email: "" });
  };
  return (
    <Dialog
      title="Add Student"
      onCancel={onCancel}
      buttons={[
        { label: "Cancel", onClick: onCancel },
        { label: "Add Student", onClick: add, primary: true },
      ]}
    >
      <form
        className="gradebook-form"
        onSubmit={(event) => {
          event.preventDefault();
          add();
        }}
      >
        <p className="gradebook-dialog-note">Add a student to this gradebook only.</p>
        <label className="win-dialog-label">
          Name *
          <input className="win-dialog-input" type="text" value={fields.name} placeholder="Student name" onChange={set("name")} />
        </label>
        <label className="win-dialog-label">
          Student number
          <input className="win-dialog-input" type="text" value={fields.studentNumber} placeholder="e.g., 12345678" onChange={set("studentNumber")} />
        </label>
        <label className="win-dialog-label">
          Email
          <input className="win-dialog-input" type="email" value={fields.email} placeholder="student@college.example" onChange={set("email")} />
        </label>
        <button type="submit" hidden />
      </form>
    </Dialog>
  );
}

export function ConfirmDialog({ title, text, confirmLabel, onConfirm, onCancel }: { title: string; text: string; confirmLabel: string; onConfirm: () => void; onCancel: () => void }) {
  return (
    <Dialog
      title={title}
      role="alertdialog"
      onCancel={onCancel}
      buttons={[
        { label: "Cancel", onClick: onCancel },
        { label: confirmLabel, onClick: onConfirm, primary: true, danger: true },
      ]}
    >
      <p>{text}</p>
    </Dialog>
  );
}

// Both answers take the marks; closing the question (× or Escape) changes nothing about the title, so it keeps it.
export function UpdateTitleDialog({ fileTitle, itemName, onAnswer }: { fileTitle: string; itemName: string; onAnswer: (answer: "keep" | "update") => void }) {
  return (
    <Dialog
      title="Update Project Title?"
      onCancel={() => onAnswer("keep")}
      buttons={[
        { label: "Keep Current Title", onClick: () => onAnswer("keep") },
        { label: "Update Title", onClick: () => onAnswer("update"), primary: true },
      ]}
    >
      <p>
        The imported file uses the title &quot;{fileTitle}&quot;, but the current project is titled &quot;{itemName}&quot;.
      </p>
      <p>Would you like to update the project title to match the imported file?</p>
    </Dialog>
  );
}

/** Minutes and two-digit seconds. */
export function minutesAndSeconds(milliseconds: number): string {
  const seconds = Math.max(0, Math.floor(milliseconds / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

const GRADEBOOK_CLEARED = "All gradebook data will be cleared from ScoreHarbour and its saved copy when the session expires. Export your work before the session ends.";

export interface SessionWarningDialogProps {
  usable: boolean;
  remainingMs: number | null;
  onExtend: () => void;
  onContinue: () => void;
  /** What the warning says is cleared; the Grade Book's text unless given. */
  clearedText?: string;
}

export function SessionWarningDialog({ usable, remainingMs, onExtend, onContinue, clearedText = GRADEBOOK_CLEARED }: SessionWarningDialogProps) {
  if (!usable) {
    return (
      <Dialog title="Session Warning" role="alertdialog" buttons={[{ label: "Start New Session", onClick: () => window.location.reload(), primary: true }]}>
        <p>Your session has expired for privacy protection.</p>
        <p>All data has been cleared. Please close and reopen ScoreHarbour to start a new session.</p>
      </Dialog>
    );
  }
  const left = remainingMs === null || remainingMs <= 0 ? "less than 5 minutes" : minutesAndSeconds(remainingMs);
  return (
    <Dialog
      title="Session Warning"
      role="alertdialog"
      onCancel={onContinue}
      buttons={[
        { label: "Extend Session", onClick: onExtend, primary: true },
        { label: "Continue", onClick: onContinue },
      ]}
    >
      <p>Your session will expire in {left}.</p>
      <p>{clearedText}</p>
    </Dialog>
  );
}
