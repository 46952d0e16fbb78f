// "What would you like to do?": the start choices in a dialog, shown at start
// and whenever the start screen is asked for.

import { X } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import { getShowStartPrompt, setShowStartPrompt } from "../foundation/persistence/startSettings";
import { DialogFrame } from "../foundation/controls/DialogFrame";
import { StartChoices } from "./StartChoices";

export function StartPromptDialog({ onClose }: { onClose: () => void }) {
  const dialogRef = useRef<HTMLDivElement>(null);
  const [askEveryTime, setAskEveryTime] = useState(getShowStartPrompt);
  const [logoShown, setLogoShown] = useState(true);

  useEffect(() => {
    const dialog = dialogRef.current;
    const first = dialog?.querySelector<HTMLElement>('[data-first-focus="true"]') ?? dialog?.querySelector<HTMLElement>(".qz-start-choice, .qz-start-choices button");
    first?.focus();
  }, []);

  return (
    <DialogFrame
      ref={dialogRef}
      overlayClassName="qz-wizard-overlay"
      overlayProps={{
        onMouseDown: (event) => {
          if (event.target === event.currentTarget) onClose();
        },
      }}
      className="qz-wizard qz-start"
      aria-labelledby="qz-start-title"
      onClose={onClose}
    >
      <div className="qz-wizard-head">
        {logoShown && <img className="qz-start-logo" src="./ScoreHarbour-Vector-Logo-v01.png" alt="" onError={() => setLogoShown(false)} />}
        <h2 id="qz-start-title">What would you like to do?</h2>
        <button type="button" className="qz-btn qz-btn-sm qz-btn-icon qz-wizard-close" aria-label="Close" title="Close" onClick={onClose}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="qz-wizard-body">
        <p className="qz-wizard-lead">
          ScoreHarbour works in a project folder, one per course. Pick up where you left off, or choose the project to work in.
        </p>
        <StartChoices onDone={onClose} />
      </div>
      <div className="qz-wizard-foot qz-start-foot">
        <label className="qz-wizard-check">
          <input
            type="checkbox"
            checked={askEveryTime}
            onChange={(event) => {
              setAskEveryTime(event.target.checked);
              setShowStartPrompt(event.target.checked);
            }}
          />
          Ask every time ScoreHarbour opens
        </label>
        <button type="button" className="qz-btn" onClick={onClose}>
          Not now
        </button>
      </div>
    </DialogFrame>
  );
}
