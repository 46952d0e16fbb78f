// The question before the class's grading starts over.

import { Dialog } from "../foundation/controls/Dialog";

export function ResetGradingDialog({ onConfirm, onCancel }: { onConfirm: () => void; onCancel: () => void }) {
  return (
    <Dialog
      title="Reset Grading Status"
      role="alertdialog"
      onCancel={onCancel}
      buttons={[
        { label: "Cancel", onClick: onCancel },
        { label: "Confirm Reset", danger: true, primary: true, onClick: onConfirm },
      ]}
    >
      <p>This will reset the grading status for all students in this class to Not Started.</p>
      <p>The drafts and final grades of this session are deleted.</p>
    </Dialog>
  );
}
