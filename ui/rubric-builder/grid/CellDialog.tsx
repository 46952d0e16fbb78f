// One cell of the grid in a larger dialog that steps through the grid.

import { ArrowDown, ArrowLeft, ArrowRight, ArrowUp, X } from "lucide-react";
import { useEffect, useRef, type CSSProperties } from "react";

import { DialogFrame } from "../../foundation/controls/DialogFrame";
import { textOf } from "../../foundation/json/jsonValue";
import { safeLevelColor } from "../levelColor";
import { criterionLevelPoints, criterionLevelSet, moveCell, displayOrder, type Rubric, type ScoringMode } from "../model";
import type { RubricOperations } from "../rubricOperations";
import { formatPoints } from "./formatPoints";

export interface OpenCell {
  criterionId: string;
  levelKey: string;
}

export interface CellDialogProps {
  rubric: Rubric;
  cell: OpenCell;
  scoringMode: ScoringMode;
  ops: RubricOperations;
  onMove: (cell: OpenCell) => void;
  onClose: () => void;
}

export function CellDialog({ rubric, cell, scoringMode, ops, onMove, onClose }: CellDialogProps) {
  const textRef = useRef<HTMLTextAreaElement>(null);
  const index = rubric.criteria.findIndex((criterion) => criterion.id === cell.criterionId);
  const criterion = rubric.criteria[index];
  const levels = criterion === undefined ? [] : criterionLevelSet(rubric, criterion);
  const position = levels.findIndex((level) => level.level === cell.levelKey);
  const level = levels[position];

  // The text takes the focus, with the cursor at its end, whenever another cell shows.
  useEffect(() => {
    const area = textRef.current;
    if (area === null) return;
    area.focus();
    area.setSelectionRange(area.value.length, area.value.length);
  }, [cell.criterionId, cell.levelKey]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent): void => {
      if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        onClose();
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [onClose]);

  if (criterion === undefined || level === undefined) return null;
  const order = displayOrder(rubric);
  const at = order.findIndex((candidate) => candidate.id === criterion.id);
  const move = (criterionStep: -1 | 0 | 1, levelStep: -1 | 0 | 1): void => {
    const target = moveCell(rubric, cell, criterionStep, levelStep);
    if (target !== null) onMove(target);
  };
  const name = criterion.name.trim() === "" ? "Untitled criterion" : criterion.name;
  const levelName = level.name?.trim() === "" || level.name === undefined ? "this level" : level.name.toLowerCase();
  const points = criterionLevelPoints(criterion, level.level, levels);
  const custom = criterion.useAutoPointValues === false;
  const previous = levels[position - 1];
  const next = levels[position + 1];
  const stepName = (target: typeof level | undefined, fallback: string): string => (target?.name !== undefined && target.name.trim() !== "" ? target.name : fallback);

  return (
    <DialogFrame
      overlayClassName="qz-rg-dialog-overlay"
      overlayProps={{
        onMouseDown: (event) => {
          if (event.target === event.currentTarget) onClose();
        },
      }}
      className="qz-rg-dialog"
      aria-label="Edit cell"
      style={{ "--level-color": safeLevelColor(level.color) } as CSSProperties}
      onClose={onClose}
    >
      <header className="qz-rg-dialog-head">
        <h2>
          {index + 1}. {name}
        </h2>
        <span className="qz-rg-chip">{level.name}</span>
        <button type="button" className="qz-btn qz-btn-icon" aria-label="Close" title="Close (Esc)" onClick={onClose}>
          <X size={16} aria-hidden="true" />
        </button>
      </header>
      <div className="qz-rg-dialog-body">
        {scoringMode === "levelPoints" ? (
          <p className="qz-rg-dialog-points">
            Points <strong>{formatPoints(points)}</strong> of {formatPoints(criterion.maxPoints)} · set for the whole level column
          </p>
        ) : (
          <label className="qz-rg-dialog-points">
            Points
            <input
              type="number"
              value={custom ? textOf(criterion.levels[level.level]?.pointRange) : String(points)}
              placeholder={String(points)}
              aria-label="Points"
              onChange={(event) => ops.typeCellPoints(criterion.id, level.level, event.target.value)}
            />
            <span>
              of {formatPoints(criterion.maxPoints)} · {custom ? "custom points" : "automatic from the level"}
            </span>
          </label>
        )}
        <textarea
          ref={textRef}
          className="qz-rg-dialog-text"
          value={criterion.levels[level.level]?.description ?? ""}
          placeholder={`What does ${levelName} work look like for “${criterion.name.trim() === "" ? "this criterion" : criterion.name}”?`}
          aria-label={`${criterion.name.trim() === "" ? "Criterion" : criterion.name}: ${level.name ?? ""}`}
          onChange={(event) => ops.setCellText(criterion.id, level.level, event.target.value)}
        />
      </div>
      <footer className="qz-rg-dialog-foot">
        <button type="button" className="qz-btn" disabled={previous === undefined} onClick={() => move(0, -1)}>
          <ArrowLeft size={14} aria-hidden="true" /> {stepName(previous, "Previous level")}
        </button>
        <button type="button" className="qz-btn" disabled={next === undefined} onClick={() => move(0, 1)}>
          {stepName(next, "Next level")} <ArrowRight size={14} aria-hidden="true" />
        </button>
        <span className="qz-toolbar-divider" role="separator" />
        <button type="button" className="qz-btn" disabled={at <= 0} onClick={() => move(-1, 0)}>
          <ArrowUp size={14} aria-hidden="true" /> Criterion above
        </button>
        <button type="button" className="qz-btn" disabled={at >= order.length - 1} onClick={() => move(1, 0)}>
          <ArrowDown size={14} aria-hidden="true" /> Criterion below
        </button>
        <span className="qz-toolbar-spacer" />
        <button type="button" className="qz-btn qz-btn-primary" onClick={onClose}>
          Done
        </button>
      </footer>
    </DialogFrame>
  );
}
