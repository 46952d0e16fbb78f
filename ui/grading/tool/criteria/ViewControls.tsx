// The controls of the criteria views: the view switch, the Reset button, the
// Quick view's stepper, the Editor view's level cards and criterion navigation.

import { Check, ChevronLeft, ChevronRight, LayoutGrid, PanelTop, RotateCcw, Rows3 } from "lucide-react";
import type { ReactNode } from "react";

import type { AchievementLevel, Criterion } from "../../../foundation/model/rubric";
import { CRITERIA_VIEWS, levelColour, stepLevel, type CriteriaView } from "./criteriaViewModel";

const VIEW_ICONS: Record<CriteriaView, ReactNode> = {
  editor: <PanelTop size={14} aria-hidden="true" />,
  grid: <LayoutGrid size={14} aria-hidden="true" />,
  quick: <Rows3 size={14} aria-hidden="true" />,
};

export function CriteriaViewSwitch({ view, onChange }: { view: CriteriaView; onChange: (view: CriteriaView) => void }) {
  return (
    <div className="qz-segmented" role="tablist" aria-label="Criteria view">
      {CRITERIA_VIEWS.map((entry) => (
        <button
          key={entry.id}
          type="button"
          role="tab"
          aria-selected={entry.id === view}
          className={entry.id === view ? "is-active" : ""}
          title={entry.tooltip}
          onClick={() => onChange(entry.id)}
        >
          {VIEW_ICONS[entry.id]} {entry.label}
        </button>
      ))}
    </div>
  );
}

export function ResetLevelButton({ disabled, onReset, criterionName }: { disabled: boolean; onReset: () => void; criterionName: string }) {
  return (
    <button type="button" className="qz-btn qz-grade-reset" title="Clear the selected level. Feedback is kept." aria-label={`Reset ${criterionName}`} disabled={disabled} onClick={onReset}>
      <RotateCcw size={14} aria-hidden="true" />
      Reset
    </button>
  );
}

export interface QuickStepperProps {
  levels: readonly AchievementLevel[];
  selectedLevel: string | null | undefined;
  onSelect: (level: string | undefined) => void;
  onPreview: (level: string | undefined) => void;
  disabled: boolean;
  criterionName: string;
}

type StepArrowProps = Pick<QuickStepperProps, "levels" | "selectedLevel" | "onSelect" | "disabled" | "criterionName"> & { by: -1 | 1 };

// One level down or up; off at the end it would step past.
function StepArrow({ by, levels, selectedLevel, onSelect, disabled, criterionName }: StepArrowProps) {
  const index = levels.findIndex((level) => level.level === selectedLevel);
  const atEnd = index === (by < 0 ? 0 : levels.length - 1);
  return (
    <button
      type="button"
      className="qz-quick-arrow"
      aria-label={`${by < 0 ? "Lower" : "Higher"} level for ${criterionName}`}
      disabled={disabled || levels.length === 0 || atEnd}
      onClick={() => onSelect(stepLevel(levels, selectedLevel, by))}
    >
      {by < 0 ? <ChevronLeft size={16} aria-hidden="true" /> : <ChevronRight size={16} aria-hidden="true" />}
    </button>
  );
}

export function QuickStepper({ levels, selectedLevel, onSelect, onPreview, disabled, criterionName }: QuickStepperProps) {
  const arrow = { levels, selectedLevel, onSelect, disabled, criterionName };
  return (
    <div className="qz-quick-stepper">
      <StepArrow by={-1} {...arrow} />
      <div className="qz-quick-track" role="radiogroup" aria-label={`Level for ${criterionName}`} onPointerLeave={() => onPreview(undefined)}>
        {levels.map((level) => {
          const selected = level.level === selectedLevel;
          return (
            <button
              key={level.level}
              type="button"
              role="radio"
              aria-checked={selected}
              aria-label={level.name}
              className={`qz-quick-box${selected ? " is-selected" : ""}`}
              style={selected ? { background: levelColour(level), borderColor: levelColour(level) } : { borderColor: levelColour(level) }}
              title={level.name}
              disabled={disabled}
              onClick={() => onSelect(level.level)}
              onPointerEnter={() => onPreview(level.level)}
              onFocus={() => onPreview(level.level)}
              onBlur={() => onPreview(undefined)}
            >
              {selected && <Check size={14} aria-hidden="true" />}
            </button>
          );
        })}
      </div>
      <StepArrow by={1} {...arrow} />
    </div>
  );
}

export interface LevelCardsProps {
  levels: readonly AchievementLevel[];
  selectedLevel: string | null | undefined;
  onSelect: (level: string) => void;
  disabled: boolean;
  getPoints: (level: AchievementLevel) => number;
  renderDescription: (level: AchievementLevel) => ReactNode;
  label?: string;
}

export function LevelCards({ levels, selectedLevel, onSelect, disabled, getPoints, renderDescription, label }: LevelCardsProps) {
  return (
    <div className="qz-level-cards" role="radiogroup" aria-label={label}>
      {levels.map((level) => {
        const selected = level.level === selectedLevel;
        return (
          <button
            key={level.level}
            type="button"
            role="radio"
            aria-checked={selected}
            className={`qz-level-card${selected ? " is-selected" : ""}`}
            style={{ "--qz-level-colour": levelColour(level) } as React.CSSProperties}
            disabled={disabled}
            onClick={() => onSelect(level.level)}
          >
            <span className="qz-level-card-mark" aria-hidden="true">
              {selected && <Check size={14} />}
            </span>
            <span className="qz-level-card-body">
              <span className="qz-level-card-head">
                <span className="qz-level-card-name">{level.name}</span>
                <span className="qz-level-card-points">{`${getPoints(level)} pts`}</span>
              </span>
              <span className="qz-level-card-text">{renderDescription(level)}</span>
            </span>
          </button>
        );
      })}
    </div>
  );
}

export interface CriterionNavProps {
  criteria: readonly Criterion[];
  activeId: string | undefined;
  isCompleted: (criterion: Criterion) => boolean;
  onSelect: (id: string) => void;
}

export function CriterionNav({ criteria, activeId, isCompleted, onSelect }: CriterionNavProps) {
  const index = criteria.findIndex((criterion) => criterion.id === activeId);
  const go = (to: number): void => {
    const target = criteria[to];
    if (target !== undefined) onSelect(target.id);
  };
  return (
    <div className="qz-criterion-nav">
      <button type="button" className="qz-btn" disabled={index <= 0} onClick={() => go(index - 1)}>
        <ChevronLeft size={14} aria-hidden="true" />
        Previous
      </button>
      <div className="qz-criterion-nav-pills" role="tablist" aria-label="Criteria">
        {criteria.map((criterion, position) => {
          const active = criterion.id === activeId;
          const done = isCompleted(criterion);
          return (
            <button
              key={criterion.id}
              type="button"
              role="tab"
              aria-selected={active}
              className={`qz-criterion-pill${active ? " is-active" : ""}${done ? " is-done" : ""}`}
              title={criterion.name}
              onClick={() => onSelect(criterion.id)}
            >
              {done ? <Check size={12} aria-label={`${criterion.name}, graded`} /> : position + 1}
            </button>
          );
        })}
      </div>
      <span className="qz-criterion-nav-count">{`${index + 1} of ${criteria.length}`}</span>
      <button type="button" className="qz-btn" disabled={index < 0 || index >= criteria.length - 1} onClick={() => go(index + 1)}>
        Next
        <ChevronRight size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
