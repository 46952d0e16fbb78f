// The screens around grading: the page without a rubric (with loading a
// rubric file), and the timed session's warning and expiry.

import { Lightbulb, Target, TriangleAlert } from "lucide-react";
import { useRef } from "react";

import { showMessage } from "../../../foundation/bridge/messages";
import type { Rubric } from "../../../foundation/model/rubric";
import { Mark } from "../Mark";
import { gradingRubricFromText } from "./gradingRubricFile";

export interface NoRubricScreenProps {
  sessionActive: boolean;
  remainingMinutes: number | null;
  onCreate: () => void;
  onLoaded: (rubric: Rubric) => void;
}

export function NoRubricScreen({ sessionActive, remainingMinutes, onCreate, onLoaded }: NoRubricScreenProps) {
  const input = useRef<HTMLInputElement>(null);
  const load = async (file: File | undefined): Promise<void> => {
    if (file === undefined) return;
    const result = gradingRubricFromText(await file.text());
    if ("error" in result) {
      void showMessage(result.error);
      return;
    }
    onLoaded(result.rubric);
    void showMessage(`Rubric "${result.rubric.assignmentInfo.title}" loaded successfully!`);
  };
  return (
    <div className="qz-grading-page qz-grading-empty">
      <header className="qz-grading-empty-head">
        <div>
          <h1>
            <Mark icon={Target} />
            Grading Tool
          </h1>
          <p className="qz-muted">Assessment and feedback management system</p>
        </div>
        <div className="qz-grading-empty-session">
          <span className={`qz-pill ${sessionActive ? "tone-good" : "tone-warn"}`}>{sessionActive ? "Privacy Session Active" : "Session Expired"}</span>
          {remainingMinutes !== null && <span className="qz-muted">{`${remainingMinutes}min remaining`}</span>}
        </div>
      </header>
      <section className="qz-card qz-no-rubric" aria-labelledby="qz-no-rubric-title">
        <h2 id="qz-no-rubric-title">No Rubric Loaded</h2>
        <p>A rubric is required before you can begin grading students. Please create a new rubric or load an existing one to get started.</p>
        <div className="qz-no-rubric-actions">
          <button type="button" className="qz-btn qz-btn-primary" disabled={!sessionActive} onClick={onCreate}>
            Create New Rubric
          </button>
          <button type="button" className="qz-btn" disabled={!sessionActive} onClick={() => input.current?.click()}>
            Load Existing Rubric
          </button>
          <input
            ref={input}
            type="file"
            accept=".json"
            hidden
            data-testid="grading-rubric-input"
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = "";
              void load(file);
            }}
          />
        </div>
        <p className="qz-tip">
          <Mark icon={Lightbulb} />
          <strong>Tip:</strong> You can also use the AI Rubric Prompt Generator to create rubric prompts for AI tools, or generate assignment prompts before creating your rubric.
        </p>
        {!sessionActive && (
          <p className="qz-warning">
            <Mark icon={TriangleAlert} />
            <strong>Session Expired:</strong> Your privacy session has ended. Please close and reopen ScoreHarbour to start a new session.
          </p>
        )}
      </section>
    </div>
  );
}

export const SESSION_CLEARED_TEXT = "All data will be cleared from ScoreHarbour and its saved copy when the session expires. Export any work you want to keep.";
