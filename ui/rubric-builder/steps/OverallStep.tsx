import type { CSSProperties } from "react";

import { confirmDialog } from "../../foundation/bridge/messages";
import { offerDownload } from "../files";
import { ImportJsonButton } from "../ImportJsonButton";
import { safeLevelColor } from "../levelColor";
import {
  applyDefaultDescriptions,
  buildOverallExport,
  exportJson,
  hasOverallDescriptions,
  importOverallLevels,
  overallExportName,
  overallLevelsOf,
  REPLACE_DESCRIPTIONS_QUESTION,
  type Rubric,
} from "../model";
import type { RubricOperations } from "../rubricOperations";
import { LevelCountButtons } from "./LevelsStep";

export function OverallStep({ rubric, ops, current }: { rubric: Rubric; ops: RubricOperations; current: () => Rubric }) {
  const levels = overallLevelsOf(rubric);

  const applyDefaults = async (): Promise<void> => {
    if (hasOverallDescriptions(current()) && !(await confirmDialog(REPLACE_DESCRIPTIONS_QUESTION))) return;
    ops.replace(applyDefaultDescriptions(current()));
  };

  const importJson = (value: unknown): boolean => {
    const next = importOverallLevels(current(), value);
    if (next !== null) ops.replace(next);
    return next !== null;
  };

  return (
    <div className="qz-card">
      <div className="qz-card-head">
        <span className="qz-card-mark" aria-hidden="true">
          📊
        </span>
        <div>
          <h2>Overall Achievement Levels</h2>
          <p className="qz-note">Edit overall feedback comments for each performance level</p>
        </div>
        <span className="qz-toolbar-spacer" />
        <div className="qz-button-row">
          <ImportJsonButton label="Import Overall JSON" what="achievement levels" onJson={importJson} />
          <button
            type="button"
            className="qz-btn qz-btn-sm"
            onClick={() => {
              const now = new Date();
              void offerDownload(exportJson(buildOverallExport(rubric, now)), overallExportName(rubric, now));
            }}
          >
            Export Overall JSON
          </button>
          <button type="button" className="qz-btn qz-btn-sm" title="Populate all Overall Achievement levels with generic default descriptions" onClick={() => void applyDefaults()}>
            Apply Default Descriptions
          </button>
        </div>
      </div>
      <div className="qz-field qz-overall-count">
        <span>Overall level count:</span>
        <LevelCountButtons count={levels.length} label="Overall level count" onChoose={ops.resizeOverallLevels} />
      </div>
      <div className="qz-overall-cards">
        {levels.map((level) => (
          <div key={level.level} className="qz-overall-card" style={{ "--level-color": safeLevelColor(level.color) } as CSSProperties}>
            <div className="qz-overall-card-head">
              <span className="qz-level-dot" aria-hidden="true" />
              <strong className="qz-overall-card-name">{level.name}</strong>
              {typeof level.multiplier === "number" && <span className="qz-note">{Math.round(level.multiplier * 100)}%</span>}
            </div>
            <label className="qz-field">
              <span>Overall Feedback:</span>
              <textarea
                className="qz-input"
                rows={3}
                value={level.description ?? ""}
                placeholder="Enter overall feedback for this level..."
                onChange={(event) => ops.setOverallFeedback(level.level, event.target.value)}
              />
            </label>
            <p className="qz-note">Appears in grading reports for this level</p>
          </div>
        ))}
      </div>
      <div className="qz-tip">
        <span className="qz-tip-icon" aria-hidden="true">
          💡
        </span>
        <div className="qz-tip-body">
          <div className="qz-tip-title">Tip: Overall Achievement Comments</div>
          <div className="qz-tip-text">These comments provide general feedback for each performance level and appear in grading reports.</div>
        </div>
      </div>
    </div>
  );
}
