import { DialogFrame } from "../controls/DialogFrame";

export interface SessionWarningPanelProps {
  onExtend: () => void;
  onContinue: () => void;
}

/** The modal panel shown five minutes before the session timer clears the work; styled as the in-page prompt. Escape is Continue. */
export function SessionWarningPanel({ onExtend, onContinue }: SessionWarningPanelProps) {
  return (
    <DialogFrame overlayClassName="win-dialog-overlay" className="win-dialog" role="alertdialog" aria-labelledby="session-warning-title" onClose={onContinue}>
      <div className="win-dialog-title" id="session-warning-title">
        {"\u26a0\ufe0f Session Expiring Soon"}
      </div>
      <div className="win-dialog-body">
        <p>Your session will expire in 5 minutes. All data will be cleared for privacy.</p>
      </div>
      <div className="win-dialog-buttons">
        <button type="button" className="win-button win-button-primary" onClick={onExtend}>
          Extend Session
        </button>
        <button type="button" className="win-button" onClick={onContinue}>
          Continue
        </button>
      </div>
    </DialogFrame>
  );
}
