// One criterion with every setting: group, title, description, points,
// weight, point mode, its level cells and its comment bank.

import { Download, Trash2, Upload } from "lucide-react";
import type { CSSProperties } from "react";

import { textOf } from "../../foundation/json/jsonValue";
import { safeLevelColor } from "../levelColor";
import { commentCount, criterionLevelPoints, criterionLevelSet, typedPoints, type Criterion, type Rubric, type ScoringMode } from "../model";
import { formatPoints } from "../grid/formatPoints";
import { useJsonChooser } from "../ImportJsonButton";
import type { RubricOperations } from "../rubricOperations";
import type { RubricFiles } from "../useRubricFiles";
import { CommentLists } from "./CommentLists";

export type CriterionTab = "details" | "feedback";

export interface CriterionEditorProps {
  rubric: Rubric;
  criterion: Criterion;
  scoringMode: ScoringMode;
  tab: CriterionTab;
  onTab: (tab: CriterionTab) => void;
  ops: RubricOperations;
  files: Pick<RubricFiles, "exportCriterion" | "importCriterion">;
}

const NO_GROUP = "";

export function CriterionEditor({ rubric, criterion, scoringMode, tab, onTab, ops, files }: CriterionEditorProps) {
  const levelMode = scoringMode === "levelPoints";
  const custom = criterion.useAutoPointValues === false;
  const levels = criterionLevelSet(rubric, criterion);
  const id = criterion.id;
  const field = (name: string) => `qz-criterion-${name}`;
  const chooser = useJsonChooser(files.importCriterion, "criterion-file");

  return (
    <div className="qz-card qz-criterion-editor">
      <div className="qz-card-head">
        <h2>Criterion Details</h2>
        <div className="qz-button-row">
          <button type="button" className="qz-btn qz-btn-sm" title="Export this criterion as JSON" onClick={() => files.exportCriterion(id)}>
            <Download size={14} aria-hidden="true" /> Export
          </button>
          <button type="button" className="qz-btn qz-btn-sm" title="Import a criterion from JSON" onClick={chooser.open}>
            <Upload size={14} aria-hidden="true" /> Import
          </button>
          {chooser.input}
          <button type="button" className="qz-btn qz-btn-sm qz-btn-danger" onClick={() => void ops.deleteCriterion(id)}>
            <Trash2 size={14} aria-hidden="true" /> Remove
          </button>
        </div>
      </div>
      <div className="qz-form">
        <label className="qz-field" htmlFor={field("group")}>
          <span>
            <span aria-hidden="true">📁</span> Criterion Group Assignment
          </span>
          <select id={field("group")} className="qz-input" value={criterion.groupId ?? NO_GROUP} onChange={(event) => ops.updateCriterion(id, "groupId", event.target.value === NO_GROUP ? null : event.target.value)}>
            <option value={NO_GROUP}>⊗ No Group (Ungrouped)</option>
            {(rubric.groups ?? []).map((group) => (
              <option key={group.id} value={group.id}>
                📁 {group.name.trim() === "" ? "Untitled Group" : group.name}
              </option>
            ))}
          </select>
          <span className="qz-note">
            <span aria-hidden="true">ℹ️</span> Assign this criterion to a group for better organization in the rubric
          </span>
        </label>
        <label className="qz-field">
          <span>Criterion Title</span>
          <span className="qz-note">Give this criterion a clear name that appears in the rubric and grading tool.</span>
          <input className="qz-input" value={criterion.name} placeholder="Criterion name..." onChange={(event) => ops.updateCriterion(id, "name", event.target.value)} />
        </label>
        <label className="qz-field">
          <span>Criterion Description</span>
          <span className="qz-note">Describe what you expect students to demonstrate for this criterion.</span>
          <textarea className="qz-input" rows={3} value={criterion.description ?? ""} placeholder="Describe the criterion..." onChange={(event) => ops.updateCriterion(id, "description", event.target.value)} />
        </label>
        <div className="qz-field-row">
          <label className="qz-field">
            <span>Max Points</span>
            <span className="qz-note">{levelMode ? "Set by the highest level (Scoring: Points per level)." : "Total points available for this criterion."}</span>
            <input
              className="qz-input"
              type="number"
              readOnly={levelMode}
              value={textOf(criterion.maxPoints)}
              placeholder="Max points"
              onChange={(event) => ops.updateCriterion(id, "maxPoints", typedPoints(event.target.value))}
              onBlur={() => {
                if (typeof criterion.maxPoints !== "number") ops.updateCriterion(id, "maxPoints", 0);
              }}
            />
          </label>
          <label className="qz-field">
            <span>Weight (%)</span>
            <span className="qz-note">Press Enter to recalculate points from weight.</span>
            <input
              className="qz-input"
              type="number"
              value={textOf(criterion.weight)}
              placeholder="Weight %"
              onChange={(event) => ops.updateCriterion(id, "weight", typedPoints(event.target.value))}
              onKeyDown={(event) => {
                if (event.key === "Enter") ops.weightToPoints(id, event.currentTarget.value);
              }}
            />
          </label>
        </div>
        <div className="qz-field">
          <span>Level point values</span>
          {levelMode ? (
            <p className="qz-note">
              Scoring is <strong>Points per level</strong>: every criterion uses the same points for each level. Change them on the Levels step or in the Grid header.
            </p>
          ) : (
            <>
              <p className="qz-note">Choose automatic multipliers or enter custom points per level.</p>
              <div className="qz-segmented" role="group" aria-label="Level point values">
                <button type="button" className={custom ? "" : "is-active"} aria-pressed={!custom} onClick={() => ops.setPointMode(id, true)}>
                  Auto (multipliers)
                </button>
                <button type="button" className={custom ? "is-active" : ""} aria-pressed={custom} onClick={() => ops.setPointMode(id, false)}>
                  Custom points
                </button>
              </div>
              {custom && <p className="qz-note">Adjust points below for each level. Blank values fallback to the auto-derived points.</p>}
            </>
          )}
        </div>
      </div>
      <div className="qz-tabs" role="tablist" aria-label="Criterion">
        <button type="button" role="tab" aria-selected={tab === "details"} className={tab === "details" ? "qz-tab is-active" : "qz-tab"} onClick={() => onTab("details")}>
          Achievement levels
        </button>
        <button type="button" role="tab" aria-selected={tab === "feedback"} className={tab === "feedback" ? "qz-tab is-active" : "qz-tab"} onClick={() => onTab("feedback")}>
          Feedback comments <span className="qz-tab-count">{commentCount(criterion)}</span>
        </button>
      </div>
      {tab === "details" ? (
        <div className="qz-level-cards">
          {levels.map((level) => {
            const points = criterionLevelPoints(criterion, level.level, levels);
            const cell = criterion.levels[level.level];
            return (
              <div key={level.level} className="qz-level-card" style={{ "--level-color": safeLevelColor(level.color) } as CSSProperties}>
                <div className="qz-level-card-head">
                  <span className="qz-level-card-name">{level.name}</span>
                  <span className="qz-pill">{formatPoints(points)} pts</span>
                </div>
                {custom && !levelMode && (
                  <label className="qz-level-card-points">
                    Points
                    <input
                      className="qz-input"
                      type="number"
                      value={textOf(cell?.pointRange)}
                      placeholder={String(points)}
                      onChange={(event) => ops.setCellPoints(id, level.level, typedPoints(event.target.value))}
                    />
                    <span className="qz-note">auto: {formatPoints(points)}</span>
                  </label>
                )}
                <textarea
                  className="qz-input"
                  rows={2}
                  value={cell?.description ?? ""}
                  placeholder={`Describe ${(level.name ?? "").toLowerCase()}...`}
                  aria-label={`${criterion.name.trim() === "" ? "Criterion" : criterion.name}: ${level.name ?? ""}`}
                  onChange={(event) => ops.setCellText(id, level.level, event.target.value)}
                />
              </div>
            );
          })}
        </div>
      ) : (
        <CommentLists rubric={rubric} criterion={criterion} ops={ops} />
      )}
    </div>
  );
}
