// The one dialog the Grade Book has open over the table, and the session
// warning when none is.

import { stringOf } from "../../foundation/json/jsonValue";
import type { GradeItem, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";
import { AddStudentDialog, ConfirmDialog, SessionWarningDialog, UpdateTitleDialog, type NewStudentFields } from "./GradebookDialogs";
import type { TitleAnswer } from "./useGradebookFiles";
import type { SessionGuard } from "./useSessionGuard";

export type GradebookDialog =
  | { kind: "add-student" }
  | { kind: "remove-student"; student: GradebookStudent }
  | { kind: "remove-item"; item: GradeItem }
  | { kind: "title"; fileTitle: string; itemName: string; answer: (choice: TitleAnswer) => void };

export interface GradebookPageDialogsProps {
  dialog: GradebookDialog | null;
  onClose: () => void;
  /** Adds the student; false keeps the dialog open. */
  onAddStudent: (fields: NewStudentFields) => boolean;
  onRemoveStudent: (studentId: string) => void;
  onRemoveItem: (itemId: string) => void;
  guard: SessionGuard;
  /** Whether the session warning may show: the page is shown and the window shows no warning of its own. */
  warningAllowed: boolean;
}

export function GradebookPageDialogs({ dialog, onClose, onAddStudent, onRemoveStudent, onRemoveItem, guard, warningAllowed }: GradebookPageDialogsProps) {
  return (
    <>
      {dialog?.kind === "add-student" && <AddStudentDialog onAdd={onAddStudent} onCancel={onClose} />}
      {dialog?.kind === "remove-student" && (
        <ConfirmDialog
          title="Remove Student?"
          text={`Are you sure you want to remove ${stringOf(dialog.student.name)} from this gradebook? This removes their grades for this class.`}
          confirmLabel="Remove"
          onCancel={onClose}
          onConfirm={() => {
            onClose();
            onRemoveStudent(dialog.student.id);
          }}
        />
      )}
      {dialog?.kind === "remove-item" && (
        <ConfirmDialog
          title="Remove Project"
          text={`Are you sure you want to remove "${stringOf(dialog.item.name)}"? All associated grades will be lost.`}
          confirmLabel="Remove"
          onCancel={onClose}
          onConfirm={() => {
            onClose();
            onRemoveItem(dialog.item.id);
          }}
        />
      )}
      {dialog?.kind === "title" && <UpdateTitleDialog fileTitle={dialog.fileTitle} itemName={dialog.itemName} onAnswer={dialog.answer} />}
      {warningAllowed && guard.warningOpen && dialog === null && (
        <SessionWarningDialog usable={guard.usable} remainingMs={guard.remainingMs} onExtend={guard.extend} onContinue={guard.closeWarning} />
      )}
    </>
  );
}
