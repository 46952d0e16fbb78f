// The side column: the score summary, the submission timing under the late
// policy, and the batch session's place in the class.

import { BarChart3, Timer, TriangleAlert } from "lucide-react";
import type { KeyboardEvent, MouseEvent } from "react";

import { useActEnabled } from "../../../foundation/assessment/useAct";
import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import type { Rubric } from "../../../foundation/model/rubric";
import type { LatePolicy } from "../../../foundation/policies/latePolicy";
import { DEFAULT_LATE_POLICY } from "../../../foundation/policies/latePolicy";
import { roundHalfUp } from "../../../foundation/rubric/roundHalfUp";
import { criterionName } from "../comments/commentBank";
import { isGraded } from "../../../foundation/model/grading-record/recordOperations";
import { earnedPoints, oneDecimal, type GradingScore } from "../../../foundation/model/grading-record/gradingScore";
import { finalizeAndNextAct, saveDraftAct } from "../gradingToolActs";
import { Mark } from "../Mark";

export interface ScoreSummaryProps {
  rubric: Rubric;
  record: GradingData;
  score: GradingScore;
  letter: string;
  /** What is saved for the student shown: a student only looked at has nothing. */
  saved: "final" | "draft" | "none";
  /** A draft saved after the final grade is the record shown. */
  newerDraft?: boolean;
  onFinalize: (event: MouseEvent) => void;
  /** The key guard of the buttons that move to another student. */
  onMoveKeyDown?: (event: KeyboardEvent) => void;
  onSaveDraft: () => void;
}

export function ScoreSummary({ rubric, record, score, letter, saved, newerDraft = false, onFinalize, onMoveKeyDown, onSaveDraft }: ScoreSummaryProps) {
  const canFinalize = useActEnabled(finalizeAndNextAct);
  const canSave = useActEnabled(saveDraftAct);
  const criteria = rubric.criteria;
  const penalty = score.penaltyPercentage;
  return (
    <section className="qz-card qz-score-summary" aria-labelledby="qz-score-title">
      <h2 id="qz-score-title"><Mark icon={BarChart3} />
        Score Summary</h2>
      <div className="qz-score-raw">
        <span className="qz-score-label">Raw Score</span>
        <span className="qz-score-value">{oneDecimal(score.rawScore)}</span>
        <span className="qz-muted">{`/ ${score.total}`}</span>
      </div>
      <div className="qz-score-breakdown">
        <div className="qz-score-label">Breakdown</div>
        <ul>
          {criteria.map((criterion) => (
            <li key={criterion.id} className={isGraded(record.rubricGrading[criterion.id]) ? "is-graded" : ""}>
              <span className="qz-score-name">{criterionName(criterion)}</span>
              <span>{`${oneDecimal(earnedPoints(rubric, criterion, record))} / ${criterion.maxPoints === "" ? 0 : criterion.maxPoints}`}</span>
            </li>
          ))}
        </ul>
      </div>
      {penalty > 0 && (
        <div className="qz-score-penalty">
          <span>{`Late Penalty (${roundHalfUp(penalty * 100)}%)`}</span>
          <span>{`-${oneDecimal(score.rawScore * penalty)}`}</span>
        </div>
      )}
      <div className="qz-score-final">
        <span className="qz-score-label">FINAL SCORE</span>
        <span className="qz-score-final-value" data-testid="grading-final-score">
          {score.finalScore}
        </span>
        <span className="qz-score-percent">{`${score.percentage}%`}</span>
        <span className="qz-score-letter">{`Letter Grade: ${letter}`}</span>
      </div>
      {saved !== "none" && <p className="qz-score-state">{saved === "final" ? "\u2714 Final Grade Saved" : "\u2714 Draft Auto-saved"}</p>}
      {newerDraft && <p className="qz-score-newer">Showing the draft saved after the final grade. Finalize again to make it the final grade.</p>}
      <div className="qz-score-actions">
        <button type="button" className="qz-btn qz-btn-primary" disabled={!canFinalize} onClick={onFinalize} onKeyDown={onMoveKeyDown}>
          Finalize &amp; Next Student
        </button>
        <button type="button" className="qz-btn" disabled={!canSave} onClick={onSaveDraft}>
          Save as Draft
        </button>
      </div>
    </section>
  );
}

export interface TimingOption {
  days: number | null;
  label: string;
}

/** "On time (use timestamps)" and one option per penalty day of the policy. */
export function timingOptions(policy: LatePolicy): TimingOption[] {
  const days = Object.entries(policy.penaltiesByDay)
    .map(([day, fraction]) => ({ day: Number(day), fraction }))
    .filter(({ day, fraction }) => Number.isFinite(day) && fraction > 0)
    .sort((a, b) => a.day - b.day);
  const last = days.at(-1)?.day;
  const cap = policy.maxLateDays > 0 ? policy.maxLateDays : (last ?? DEFAULT_LATE_POLICY.maxLateDays);
  return [
    { days: null, label: "On time (use timestamps)" },
    ...days.map(({ day, fraction }) => {
      const plus = day >= cap || day === last ? "+" : "";
      return { days: day, label: `${24 * day}${plus} hours late (${day}${plus} day${day === 1 ? "" : "s"}) \u2014 ${roundHalfUp(fraction * 100)}% penalty` };
    }),
  ];
}

export interface SubmissionTimingProps {
  policy: LatePolicy;
  record: GradingData;
  penalty: number;
  disabled: boolean;
  onOverride: (days: number | null) => void;
  onExtension: (approved: boolean) => void;
}

export function SubmissionTiming({ policy, record, penalty, disabled, onOverride, onExtension }: SubmissionTimingProps) {
  const override = record.metadata.lateOverrideDays ?? null;
  return (
    <section className={`qz-card qz-submission-timing${override === null ? "" : " is-late"}`} aria-labelledby="qz-timing-title">
      <h2 id="qz-timing-title"><Mark icon={Timer} />
        Submission Timing</h2>
      <p className="qz-muted">{`Active Policy: ${policy.name}`}</p>
      <div role="radiogroup" aria-labelledby="qz-timing-title" className="qz-timing-options">
        {timingOptions(policy).map((option) => (
          <label key={option.label} className="qz-timing-option">
            <input type="radio" name="qz-late-override" checked={option.days === override} disabled={disabled} onChange={() => onOverride(option.days)} />
            <span>{option.label}</span>
          </label>
        ))}
      </div>
      <label className="qz-timing-extension">
        <input type="checkbox" checked={record.metadata.hasApprovedExtension === true} disabled={disabled} onChange={(event) => onExtension(event.target.checked)} />
        <span>Extension approved (≥24h before due)</span>
      </label>
      {penalty > 0 && (
        <p className="qz-timing-penalty" role="status">
          <Mark icon={TriangleAlert} />
          <strong>Penalty Applied:</strong> {`${roundHalfUp(penalty * 100)}% deduction`}
        </p>
      )}
    </section>
  );
}

export interface BatchCardProps {
  index: number;
  total: number;
  name: string;
  disabled: boolean;
  onPrevious: (event: MouseEvent) => void;
  onNext: (event: MouseEvent) => void;
  onMoveKeyDown?: (event: KeyboardEvent) => void;
}

export function BatchCard({ index, total, name, disabled, onPrevious, onNext, onMoveKeyDown }: BatchCardProps) {
  return (
    <section className="qz-card qz-batch-card" aria-labelledby="qz-batch-title">
      <h2 id="qz-batch-title">Batch Session Active</h2>
      <p>
        {`Student ${index + 1} of ${total}:`} <strong>{name}</strong>
      </p>
      <div className="qz-batch-actions">
        <button type="button" className="qz-btn" disabled={disabled || index <= 0} onClick={onPrevious} onKeyDown={onMoveKeyDown}>
          Previous
        </button>
        <button type="button" className="qz-btn" disabled={disabled || index >= total - 1} onClick={onNext} onKeyDown={onMoveKeyDown}>
          Next
        </button>
      </div>
    </section>
  );
}
