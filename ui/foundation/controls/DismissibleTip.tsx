// A tip the user can hide for good; the choice is kept in the settings.

import { Lightbulb, X } from "lucide-react";
import { useState, type ReactNode } from "react";

import { tipDismissedKey } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";

export interface DismissibleTipProps {
  id: string;
  title?: ReactNode;
  children?: ReactNode;
}

export function DismissibleTip({ id, title, children }: DismissibleTipProps) {
  const [hidden, setHidden] = useState(() => settingsStore.getItem(tipDismissedKey(id)) === "true");
  if (hidden) return null;
  const hide = (): void => {
    settingsStore.setItem(tipDismissedKey(id), "true");
    setHidden(true);
  };
  return (
    <div className="qz-tip" role="note">
      <Lightbulb className="qz-tip-icon" size={16} strokeWidth={1.9} aria-hidden="true" />
      <div className="qz-tip-body">
        {title !== undefined && title !== null && title !== "" && <div className="qz-tip-title">{title}</div>}
        <div className="qz-tip-text">{children}</div>
      </div>
      <button type="button" className="qz-tip-close" title="Hide this tip" aria-label="Hide this tip" onClick={hide}>
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
