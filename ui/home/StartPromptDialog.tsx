// "What would you like to do?": the start choices in a dialog, shown at start
// and whenever the start screen is asked for.

import { X } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import { getShowStartPrompt, setShowStartPrompt } from "../foundation/app/startSettings";
import { StartChoices } from "./StartChoices";

/** The enabled buttons and inputs, in document order. */
function focusableIn(dialog: HTMLElement): HTMLElement[] {
  return [...dialog.querySelectorAll<HTMLElement>("*")].filter(
    (element) => (element instanceof HTMLButtonElement || element instanceof HTMLInputElement) && !element.disabled,
  );
}

export function StartPromptDialog({ onClose }: { onClose: () => void }) {
  const dialogRef = useRef<HTMLDivElement>(null);
  const [askEveryTime, setAskEveryTime] = useState(getShowStartPrompt);
  const [logoShown, setLogoShown] = useState(true);

  useEffect(() => {
    const dialog = dialogRef.current;
    const first = dialog?.querySelector<HTMLElement>('[data-first-focus="true"]') ?? dialog?.querySelector<HTMLElement>(".qz-start-choice, .qz-start-choices button");
    first?.focus();
  }, []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent): void => {
      // An in-page text prompt above this one has the keys.
      if (event.defaultPrevented || document.querySelector(".win-dialog-overlay") !== null) return;
      const dialog = dialogRef.current;
      if (dialog === null) return;
      if (event.key === "Escape") {
        event.preventDefault();
        onClose();
        return;
      }
      if (event.key !== "Tab") return;
      const focusable = focusableIn(dialog);
      if (focusable.length === 0) return;
      event.preventDefault();
      const at = focusable.indexOf(document.activeElement as HTMLElement);
      const next = at < 0 ? (event.shiftKey ? focusable.length - 1 : 0) : (at + (event.shiftKey ? -1 : 1) + focusable.length) % focusable.length;
      focusable[next]?.focus();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [onClose]);

  return (
    <div
      className="qz-wizard-overlay"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={dialogRef} className="qz-wizard qz-start" role="dialog" aria-modal="true" aria-labelledby="qz-start-title">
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
      </div>
    </div>
  );
}
