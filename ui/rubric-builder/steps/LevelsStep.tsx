import type { CSSProperties } from "react";

import { textOf } from "../../foundation/json/jsonValue";
import { safeLevelColor } from "../levelColor";
import { LEVEL_COUNTS, SCORING_MODES, type Rubric, type ScoringMode } from "../model";
import type { RubricOperations } from "../rubricOperations";

export function LevelCountButtons({ count, label, onChoose }: { count: number; label: string; onChoose: (count: number) => void }) {
  return (
    <div className="qz-count-buttons" role="group" aria-label={label}>
      {LEVEL_COUNTS.map((n) => (
        <button key={n} type="button" className={n === count ? "qz-btn qz-btn-sm is-active" : "qz-btn qz-btn-sm"} aria-pressed={n === count} onClick={() => onChoose(n)}>
          {n}
        </button>
      ))}
    </div>
  );
}

export function LevelsStep({ rubric, scoringMode, ops }: { rubric: Rubric; scoringMode: ScoringMode; ops: RubricOperations }) {
  return (
    <div className="qz-card">
      <div className="qz-card-head">
        <h2>Achievement Levels</h2>
      </div>
      <div className="qz-form">
        <div className="qz-field">
          <span>Scoring</span>
          <div className="qz-choice-list" role="radiogroup" aria-label="Scoring">
            {SCORING_MODES.map((mode) => (
              <label key={mode.id} className={mode.id === scoringMode ? "qz-choice is-active" : "qz-choice"}>
                <input type="radio" name="qz-scoring" checked={mode.id === scoringMode} onChange={() => ops.setScoringMode(mode.id)} />
                <span>
                  <strong>{mode.label}</strong>
                  <span className="qz-note">{mode.hint}</span>
                </span>
              </label>
            ))}
          </div>
        </div>
        <div className="qz-field">
          <span>Number of levels</span>
          <LevelCountButtons count={rubric.rubricLevels.length} label="Number of levels" onChoose={ops.resizeLevels} />
        </div>
        <div className="qz-level-rows">
          {rubric.rubricLevels.map((level) => {
            const color = safeLevelColor(level.color);
            return (
              <div key={level.level} className="qz-level-row" style={{ "--level-color": color } as CSSProperties}>
                <span className="qz-level-dot" aria-hidden="true" />
                <input className="qz-input qz-level-name" value={level.name ?? ""} placeholder="Level name" aria-label="Level name" onChange={(event) => ops.renameLevel(level.level, event.target.value)} />
                {scoringMode === "levelPoints" && (
                  <span className="qz-level-points">
                    <input
                      className="qz-input"
                      type="number"
                      min={0}
                      value={textOf(level.points)}
                      title="Points for this level, the same for every criterion"
                      aria-label={`${level.name ?? ""} points`}
                      onChange={(event) => ops.setLevelPoints(level.level, event.target.value)}
                    />
                    <span>pt</span>
                  </span>
                )}
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
