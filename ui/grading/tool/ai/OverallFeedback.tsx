// "🧠 Overall Feedback" in three sections that can each be switched off, and
// "🤖 AI Feedback Generator", which makes a prompt for an AI assistant of the
// user's choice with the student's details scrubbed. No AI service is called.

import { CommentEditor } from "../comments/CommentEditor";
import type { RecordFeedback } from "../../../foundation/model/grading-record/gradingRecordTypes";
import { OVERALL_FEEDBACK_SECTIONS, type OverallSection, type SectionSwitches } from "./scrub";

export interface OverallFeedbackProps {
  feedback: RecordFeedback;
  switches: SectionSwitches;
  disabled: boolean;
  onSwitch: (key: OverallSection["key"], on: boolean) => void;
  onChange: (key: OverallSection["key"], html: string) => void;
  onExpand: (section: OverallSection) => void;
}

export function OverallFeedback({ feedback, switches, disabled, onSwitch, onChange, onExpand }: OverallFeedbackProps) {
  return (
    <section className="qz-card qz-overall" aria-labelledby="qz-overall-title">
      <h2 id="qz-overall-title" className="qz-card-title">
        🧠 Overall Feedback
      </h2>
      {OVERALL_FEEDBACK_SECTIONS.map((section) => {
        const on = switches[section.key];
        return (
          <div key={section.key} className="qz-overall-row">
            <label className="qz-overall-switch" title={on ? `Include ${section.label} in the report` : `${section.label} is excluded from the report`}>
              <input type="checkbox" checked={on} disabled={disabled} aria-label={`Include ${section.label}`} onChange={(event) => onSwitch(section.key, event.target.checked)} />
              <span>{section.label}</span>
            </label>
            {on ? (
              <CommentEditor
                value={feedback[section.key] ?? ""}
                onChange={(html) => onChange(section.key, html)}
                disabled={disabled}
                placeholder={section.label}
                ariaLabel={section.label}
                onExpand={() => onExpand(section)}
              />
            ) : (
              <div className="qz-overall-off">{`${section.label} — turned off (not included in the report or AI prompt)`}</div>
            )}
          </div>
        );
      })}
    </section>
  );
}

export interface AiFeedbackCardProps {
  prompt: string;
  disabled: boolean;
  onGenerate: () => void;
  onExport: () => void;
  onCopy: () => void;
}

export function AiFeedbackCard({ prompt, disabled, onGenerate, onExport, onCopy }: AiFeedbackCardProps) {
  return (
    <section className="qz-card qz-ai-feedback" aria-labelledby="qz-ai-title">
      <h2 id="qz-ai-title" className="qz-card-title">
        🤖 AI Feedback Generator
      </h2>
      <p className="qz-hint">
        Generate an AI-ready prompt that turns your criterion comments into Overall Feedback, Key Strengths and Areas for Improvement. Student and instructor names, the student number and email are left out of
        the prompt.
      </p>
      <div className="qz-ai-buttons">
        <button type="button" className="qz-btn qz-btn-primary" disabled={disabled} onClick={onGenerate}>
          Generate AI Prompt
        </button>
        <button type="button" className="qz-btn" disabled={disabled} onClick={onExport}>
          Export AI Prompt
        </button>
        <button type="button" className="qz-btn" disabled={prompt === ""} onClick={onCopy}>
          Copy AI Prompt
        </button>
      </div>
      {prompt !== "" && (
        <details className="qz-ai-prompt" open>
          <summary>AI feedback prompt ready to copy</summary>
          <textarea readOnly value={prompt} aria-label="AI feedback prompt" spellCheck={false} />
        </details>
      )}
    </section>
  );
}
