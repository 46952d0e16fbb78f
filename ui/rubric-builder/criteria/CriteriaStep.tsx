// The Criteria step: the grid or the editor view, each with its toolbar.

import { ChevronLeft, ChevronRight, FolderPlus, Plus, Printer } from "lucide-react";

import { RubricGrid, type GridDensity, type GridMode } from "../grid/RubricGrid";
import { formatPoints } from "../grid/formatPoints";
import { SCORING_MODES, sumMaxPoints, type Rubric, type ScoringMode } from "../model";
import type { RubricOperations } from "../rubricOperations";
import type { RubricFiles } from "../useRubricFiles";
import { CriterionEditor, type CriterionTab } from "./CriterionEditor";
import { CriterionPicker } from "./CriterionPicker";

export type CriteriaView = "grid" | "editor";

export interface CriteriaStepProps {
  rubric: Rubric;
  selectedId: string;
  scoringMode: ScoringMode;
  view: CriteriaView;
  onView: (view: CriteriaView) => void;
  gridMode: GridMode;
  onGridMode: (mode: GridMode) => void;
  density: GridDensity;
  onDensity: (density: GridDensity) => void;
  tab: CriterionTab;
  onTab: (tab: CriterionTab) => void;
  ops: RubricOperations;
  files: Pick<RubricFiles, "printPdf" | "exportCriterion" | "importCriterion">;
}

function ViewSwitch({ view, onView }: { view: CriteriaView; onView: (view: CriteriaView) => void }) {
  return (
    <div className="qz-segmented qz-view-switch" role="group" aria-label="Criteria view">
      <button type="button" className={view === "editor" ? "is-active" : ""} aria-pressed={view === "editor"} title="One criterion at a time, with every setting" onClick={() => onView("editor")}>
        Editor
      </button>
      <button type="button" className={view === "grid" ? "is-active" : ""} aria-pressed={view === "grid"} title="All criteria and levels in one grid" onClick={() => onView("grid")}>
        Grid
      </button>
    </div>
  );
}

export function CriteriaStep(props: CriteriaStepProps) {
  const { rubric, selectedId, scoringMode, view, onView, gridMode, onGridMode, density, onDensity, tab, onTab, ops, files } = props;
  const groupCount = (rubric.groups ?? []).length;

  if (view === "grid") {
    const full = density === "full";
    return (
      <div className="qz-criteria-step">
        <div className="qz-toolbar">
          <span className="qz-toolbar-summary">
            <strong>{rubric.criteria.length}</strong> criteria · <strong>{formatPoints(sumMaxPoints(rubric.criteria))}</strong> points
            {groupCount > 0 && (
              <>
                {" "}
                · <strong>{groupCount}</strong> groups
              </>
            )}
          </span>
          {gridMode === "edit" && (
            <label className="qz-toolbar-field">
              Scoring
              <select
                className="qz-input"
                aria-label="Scoring"
                title="How levels are scored. Points per level: each level column has one value for every criterion (like D2L)."
                value={scoringMode}
                onChange={(event) => ops.setScoringMode(event.target.value === "levelPoints" ? "levelPoints" : "custom")}
              >
                {SCORING_MODES.map((mode) => (
                  <option key={mode.id} value={mode.id}>
                    {mode.label}
                  </option>
                ))}
              </select>
            </label>
          )}
          <div className="qz-segmented" role="group" aria-label="Grid mode">
            <button type="button" className={gridMode === "edit" ? "is-active" : ""} aria-pressed={gridMode === "edit"} onClick={() => onGridMode("edit")}>
              Edit
            </button>
            <button type="button" className={gridMode === "preview" ? "is-active" : ""} aria-pressed={gridMode === "preview"} onClick={() => onGridMode("preview")}>
              Preview
            </button>
          </div>
          {gridMode === "edit" && (
            <button
              type="button"
              className={full ? "qz-btn qz-btn-sm is-open" : "qz-btn qz-btn-sm"}
              aria-pressed={full}
              title={full ? "Cut long text to a few lines (a row opens fully while you edit it)" : "Show all text in every cell"}
              onClick={() => onDensity(full ? "compact" : "full")}
            >
              {full ? "Compact text" : "Show full text"}
            </button>
          )}
          {gridMode === "preview" && (
            <button type="button" className="qz-btn qz-btn-sm" title="Print the rubric, or save it as a PDF from the print dialog" onClick={files.printPdf}>
              <Printer size={14} aria-hidden="true" /> Print / PDF…
            </button>
          )}
          <span className="qz-toolbar-spacer" />
          <ViewSwitch view={view} onView={onView} />
        </div>
        <RubricGrid rubric={rubric} mode={gridMode} density={density} scoringMode={scoringMode} ops={ops} />
      </div>
    );
  }

  const index = rubric.criteria.findIndex((criterion) => criterion.id === selectedId);
  const criterion = rubric.criteria[index];
  const previous = rubric.criteria[index - 1];
  const next = rubric.criteria[index + 1];
  return (
    <div className="qz-criteria-step">
      <div className="qz-toolbar">
        <CriterionPicker
          rubric={rubric}
          activeCriterionId={selectedId}
          onSelect={ops.select}
          onAddCriterion={ops.addCriterion}
          onAddGroup={() => void ops.addGroup()}
          onEditGroup={ops.editGroup}
          onDeleteGroup={ops.deleteGroup}
          onDeleteCriterion={(id) => void ops.deleteCriterion(id)}
        />
        <button type="button" className="qz-btn qz-btn-icon" aria-label="Previous criterion" title="Previous criterion" disabled={previous === undefined} onClick={() => previous !== undefined && ops.select(previous.id)}>
          <ChevronLeft size={16} aria-hidden="true" />
        </button>
        <span className="qz-toolbar-counter">
          {index + 1} of {rubric.criteria.length}
        </span>
        <button type="button" className="qz-btn qz-btn-icon" aria-label="Next criterion" title="Next criterion" disabled={next === undefined} onClick={() => next !== undefined && ops.select(next.id)}>
          <ChevronRight size={16} aria-hidden="true" />
        </button>
        <span className="qz-toolbar-divider" role="separator" />
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => ops.addCriterion(criterion?.groupId ?? null)}>
          <Plus size={14} aria-hidden="true" /> Add criterion
        </button>
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => void ops.addGroup()}>
          <FolderPlus size={14} aria-hidden="true" /> Add group
        </button>
        <span className="qz-toolbar-spacer" />
        <ViewSwitch view={view} onView={onView} />
      </div>
      {criterion !== undefined && <CriterionEditor rubric={rubric} criterion={criterion} scoringMode={scoringMode} tab={tab} onTab={onTab} ops={ops} files={files} />}
    </div>
  );
}
