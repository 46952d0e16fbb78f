// The panel under the page bar where a rubric's JSON is pasted and applied.

import { X } from "lucide-react";
import { useEffect, useRef } from "react";

import type { PastePanelState } from "./useRubricFiles";

export function PastePanel({ paste }: { paste: PastePanelState }) {
  const field = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    field.current?.focus();
  }, []);
  return (
    <section className="qz-card qz-paste-panel" aria-labelledby="qz-paste-title">
      <div className="qz-card-head">
        <h2 id="qz-paste-title">Paste Rubric JSON</h2>
        <button type="button" className="qz-btn qz-btn-icon qz-btn-sm" aria-label="Close paste JSON" title="Close" onClick={paste.cancel}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <textarea
        ref={field}
        className="qz-input qz-paste-text"
        rows={8}
        spellCheck={false}
        placeholder="Paste rubric JSON here"
        aria-label="Rubric JSON"
        value={paste.text}
        onChange={(event) => paste.setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Escape") paste.cancel();
        }}
      />
      <div className="qz-button-row qz-paste-buttons">
        <button type="button" className="qz-btn" onClick={paste.cancel}>
          Cancel
        </button>
        <button type="button" className="qz-btn qz-btn-primary" disabled={paste.text.trim() === ""} onClick={paste.apply}>
          Apply
        </button>
      </div>
    </section>
  );
}
