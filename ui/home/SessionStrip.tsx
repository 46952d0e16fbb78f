// "This session": its code and name, its save state and how far it is set up.

import { useAssessment } from "../foundation/assessment/useAssessment";
import { useDocument } from "../foundation/document/useDocument";
import { padVersion } from "../foundation/session/sessionCode";
import type { HomeSetup } from "./SetupCards";

const TONES: Record<string, string> = { project: "assignment", rubric: "rubric", class: "class", program: "program" };

export function SessionStrip({ setup, nextVersion }: { setup: HomeSetup; nextVersion: string }) {
  const { sessionMetadata } = useAssessment();
  const document = useDocument();
  const { checklist, active, controller } = setup;
  const dirty = document?.dirty ?? false;
  const path = document?.path ?? null;
  const doneCount = checklist.filter((item) => item.done).length;
  const ready = doneCount === checklist.length;
  const tooltip = checklist.map((item) => `${item.done ? "\u2713" : "\u25cb"} ${item.label}`).join("\n");
  return (
    <section className="qz-home-session" aria-label="This session">
      <span className="qz-home-session-code" aria-hidden="true">
        {sessionMetadata.assignmentLetter}
        {sessionMetadata.assignmentNumber}
      </span>
      <div className="qz-home-session-text">
        <span className="qz-home-session-name">{sessionMetadata.sessionName.trim() === "" ? "Untitled session" : sessionMetadata.sessionName}</span>
        <span className="qz-home-session-meta">
          v{padVersion(sessionMetadata.version)} {"\u00b7"} {document?.name ?? "Untitled"} {"\u00b7"}{" "}
          {dirty ? <span className="qz-home-session-unsaved">Unsaved changes</span> : path !== null ? "Saved" : "Not saved to a file yet"}
        </span>
      </div>
      {(dirty || path === null) && (
        <div className="qz-home-session-actions">
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => void document?.save()}>
            {path !== null ? "Save now" : "Save as\u2026"}
          </button>
          {active !== null && (
            <button type="button" className="qz-btn qz-btn-sm" title={`Save as ${nextVersion} in ${active.folder}`} onClick={() => void controller.saveVersion()}>
              Save as {nextVersion}
            </button>
          )}
        </div>
      )}
      <div className={`qz-home-progress${ready ? " is-done" : ""}`} title={tooltip}>
        <span>{ready ? "Ready to grade" : `${doneCount} of ${checklist.length} set up`}</span>
        <span className="qz-home-progress-track" aria-hidden="true">
          {checklist.map((item) => (
            <span key={item.id} className={item.done ? "is-done" : undefined} data-tone={TONES[item.id]} />
          ))}
        </span>
      </div>
    </section>
  );
}
