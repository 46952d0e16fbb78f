// The whole rubric in tables: criteria as rows, levels as columns, one table
// per group. Rows are drawn again only when their criterion or level set
// changes, so typing into one cell leaves the others alone.

import { Expand, Settings2, SquarePen, Trash2, Plus, FolderPlus } from "lucide-react";
import { memo, useState, type CSSProperties } from "react";

import { textOf } from "../../foundation/json/jsonValue";
import { numberOrNothing } from "../../foundation/model/rubric";
import { criteriaCount } from "../../foundation/text/plural";
import { safeLevelColor } from "../levelColor";
import {
  criterionLevelPoints,
  criterionSections,
  groupLevelSet,
  groupName,
  levelColumnPoints,
  sectionPoints,
  sumMaxPoints,
  typedPoints,
  type AchievementLevel,
  type Criterion,
  type CriterionSection,
  type Rubric,
  type ScoringMode,
} from "../model";
import type { RubricOperations } from "../rubricOperations";
import { AutoGrowTextarea } from "./AutoGrowTextarea";
import { CellDialog, type OpenCell } from "./CellDialog";
import { formatPoints } from "./formatPoints";

export type GridMode = "edit" | "preview";
export type GridDensity = "compact" | "full";

export interface RubricGridProps {
  rubric: Rubric;
  mode: GridMode;
  density: GridDensity;
  scoringMode: ScoringMode;
  ops: RubricOperations;
}

const levelStyle = (level: AchievementLevel): CSSProperties => ({ "--level-color": safeLevelColor(level.color) }) as CSSProperties;
const percent = (level: AchievementLevel): string | null =>
  typeof level.multiplier === "number" && Number.isFinite(level.multiplier) ? `${Math.round(level.multiplier * 100)}%` : null;
const lower = (name: string | undefined): string => (name !== undefined && name.trim() !== "" ? name.toLowerCase() : "this level");

export function RubricGrid({ rubric, mode, density, scoringMode, ops }: RubricGridProps) {
  const [openCell, setOpenCell] = useState<OpenCell | null>(null);
  const sections = criterionSections(rubric);
  const hasGroups = (rubric.groups ?? []).length > 0;
  const rubricKeys = new Set(rubric.rubricLevels.map((level) => level.level));
  const total = sumMaxPoints(rubric.criteria);
  const info = rubric.assignmentInfo;
  const edit = mode === "edit";

  return (
    <div className={`qz-rg is-${mode} is-${density}`}>
      {!edit && (
        <header className="qz-rg-preview-head">
          <h2>{info.title.trim() === "" ? "Untitled rubric" : info.title}</h2>
          {info.description.trim() !== "" && <p>{info.description}</p>}
          <p className="qz-rg-preview-total">
            <strong>{formatPoints(total)}</strong> points · Pass at {numberOrNothing(info.passingThreshold) ?? 60}%
          </p>
        </header>
      )}
      {sections.map((section) => (
        <GridSection
          key={section.group?.id ?? "ungrouped"}
          section={section}
          levels={groupLevelSet(rubric, section.group?.id)}
          showHead={section.group !== null || hasGroups}
          rubric={rubric}
          rubricKeys={rubricKeys}
          edit={edit}
          scoringMode={scoringMode}
          ops={ops}
          onExpand={setOpenCell}
        />
      ))}
      {edit && (
        <button type="button" className="qz-btn qz-rg-add-group" onClick={() => void ops.addGroup()}>
          <FolderPlus size={16} aria-hidden="true" /> Add group
        </button>
      )}
      {edit && openCell !== null && <CellDialog rubric={rubric} cell={openCell} scoringMode={scoringMode} ops={ops} onMove={setOpenCell} onClose={() => setOpenCell(null)} />}
    </div>
  );
}

interface GridSectionProps {
  section: CriterionSection;
  levels: AchievementLevel[];
  showHead: boolean;
  rubric: Rubric;
  rubricKeys: ReadonlySet<string>;
  edit: boolean;
  scoringMode: ScoringMode;
  ops: RubricOperations;
  onExpand: (cell: OpenCell) => void;
}

function GridSection({ section, levels, showHead, rubric, rubricKeys, edit, scoringMode, ops, onExpand }: GridSectionProps) {
  const { group } = section;
  const count = section.criteria.length;
  const points = formatPoints(sectionPoints(section));
  const ungrouped = group === null;
  const name = groupName(group);
  return (
    <section className="qz-rg-section" aria-label={name}>
      {showHead && (
        <div className="qz-rg-section-head">
          <div>
            <h3 className="qz-rg-section-name">{name}</h3>
            <div className="qz-rg-section-meta">
              {criteriaCount(count)} · {points} pts
            </div>
            {group !== null && (group.description ?? "").trim() !== "" && <p className="qz-rg-section-description">{group.description}</p>}
          </div>
          {edit && group !== null && (
            <button type="button" className="qz-btn qz-btn-icon" title="Group settings and levels" aria-label="Group settings" onClick={() => ops.editGroup(group.id)}>
              <Settings2 size={16} aria-hidden="true" />
            </button>
          )}
        </div>
      )}
      <div className="qz-rg-scroll">
        <table className="qz-rg-table" style={{ "--levels": levels.length } as CSSProperties}>
          <thead>
            <tr>
              <th className="qz-rg-corner" scope="col">
                <span>Criteria</span>
                <span className="qz-rg-corner-meta">
                  {count} · {points} pts
                </span>
              </th>
              {levels.map((level) => (
                <LevelHeader
                  key={level.level}
                  level={level}
                  editName={edit && ungrouped}
                  editPoints={edit && scoringMode === "levelPoints" && (ungrouped || !rubricKeys.has(level.level))}
                  columnPoints={scoringMode === "levelPoints" ? levelColumnPoints(rubric, level.level, levels) : null}
                  ops={ops}
                />
              ))}
            </tr>
          </thead>
          <tbody>
            {section.criteria.map(({ criterion, number }) => (
              <GridRow key={criterion.id} criterion={criterion} number={number} levels={levels} edit={edit} scoringMode={scoringMode} ops={ops} onExpand={onExpand} />
            ))}
            {count === 0 && (
              <tr>
                <td className="qz-rg-empty" colSpan={levels.length + 1}>
                  No criteria in this group yet.
                </td>
              </tr>
            )}
          </tbody>
        </table>
      </div>
      {edit && (
        <button type="button" className="qz-btn qz-btn-sm qz-rg-add" onClick={() => ops.addCriterion(group?.id ?? null)}>
          <Plus size={14} aria-hidden="true" /> Add criterion{group !== null && ` to ${group.name.trim() === "" ? "this group" : group.name}`}
        </button>
      )}
    </section>
  );
}

interface LevelHeaderProps {
  level: AchievementLevel;
  editName: boolean;
  editPoints: boolean;
  columnPoints: number | null;
  ops: RubricOperations;
}

function LevelHeader({ level, editName, editPoints, columnPoints, ops }: LevelHeaderProps) {
  const name = level.name ?? "";
  const multiplier = percent(level);
  return (
    <th className="qz-rg-level" scope="col" style={levelStyle(level)}>
      {editName ? (
        <input className="qz-rg-level-name" value={name} aria-label="Level name" title={`${name} (click to rename)`} onChange={(event) => ops.renameLevel(level.level, event.target.value)} />
      ) : (
        <span className="qz-rg-level-name" title={name}>
          {name}
        </span>
      )}
      {columnPoints !== null ? (
        editPoints ? (
          <span className="qz-rg-level-points">
            <input
              type="number"
              min={0}
              value={textOf(level.points)}
              title="Points for this level, the same for every criterion"
              aria-label={`${name} points`}
              onChange={(event) => ops.setLevelPoints(level.level, event.target.value)}
            />
            <span>pt</span>
          </span>
        ) : (
          <span className="qz-rg-level-points">{formatPoints(columnPoints)} pt</span>
        )
      ) : (
        multiplier !== null && <span className="qz-rg-level-percent">{multiplier}</span>
      )}
    </th>
  );
}

interface GridRowProps {
  criterion: Criterion;
  number: number;
  levels: AchievementLevel[];
  edit: boolean;
  scoringMode: ScoringMode;
  ops: RubricOperations;
  onExpand: (cell: OpenCell) => void;
}

const GridRow = memo(function GridRow({ criterion, number, levels, edit, scoringMode, ops, onExpand }: GridRowProps) {
  const name = criterion.name.trim() === "" ? "" : criterion.name;
  const custom = criterion.useAutoPointValues === false;
  const levelMode = scoringMode === "levelPoints";
  if (!edit) {
    return (
      <tr>
        <th scope="row" className="qz-rg-criterion">
          <div className="qz-rg-criterion-name">{name === "" ? "Untitled criterion" : name}</div>
          {(criterion.description ?? "").trim() !== "" && <div className="qz-rg-criterion-description">{criterion.description}</div>}
          <div className="qz-rg-criterion-points">{formatPoints(criterion.maxPoints)} pts</div>
        </th>
        {levels.map((level) => {
          const text = criterion.levels[level.level]?.description ?? "";
          return (
            <td key={level.level} className="qz-rg-cell" style={levelStyle(level)}>
              <div className="qz-rg-cell-points">{formatPoints(criterionLevelPoints(criterion, level.level, levels))} pts</div>
              <div className={text === "" ? "qz-rg-cell-text is-empty" : "qz-rg-cell-text"}>{text === "" ? "No description" : text}</div>
            </td>
          );
        })}
      </tr>
    );
  }
  return (
    <tr>
      <th scope="row" className="qz-rg-criterion">
        <span className="qz-rg-number">{number}</span>
        <AutoGrowTextarea className="qz-rg-name" value={criterion.name} placeholder="Criterion name" label={`Criterion ${number} name`} onChange={(text) => ops.updateCriterion(criterion.id, "name", text)} />
        <AutoGrowTextarea
          className="qz-rg-description"
          value={criterion.description ?? ""}
          placeholder="What students should show (optional)"
          label={`Criterion ${number} description`}
          onChange={(text) => ops.updateCriterion(criterion.id, "description", text)}
        />
        <div className="qz-rg-criterion-foot">
          {levelMode ? (
            <span className="qz-rg-max" title="Worth its highest level (Scoring: Points per level)">
              / {formatPoints(criterion.maxPoints)} pts
            </span>
          ) : (
            <span className="qz-rg-max">
              <input
                type="number"
                value={textOf(criterion.maxPoints)}
                title="Points available for this criterion"
                aria-label={`Criterion ${number} points`}
                onChange={(event) => ops.updateCriterion(criterion.id, "maxPoints", typedPoints(event.target.value))}
                onBlur={() => {
                  if (typeof criterion.maxPoints !== "number") ops.updateCriterion(criterion.id, "maxPoints", 0);
                }}
              />
              <span>pts</span>
            </span>
          )}
          {!levelMode &&
            (custom ? (
              <button type="button" className="qz-rg-mode is-custom" title="Custom level points. Click to go back to automatic points." onClick={() => ops.setPointMode(criterion.id, true)}>
                Custom
              </button>
            ) : (
              <span className="qz-rg-mode" title="Level points follow each level's percentage. Type a number in a cell to set your own.">
                Auto
              </span>
            ))}
          <span className="qz-rg-row-actions">
            <button type="button" className="qz-btn qz-btn-icon qz-btn-sm" title="Open in the editor (feedback comments, group, weight)" aria-label="Open in the editor" onClick={() => ops.openInEditor(criterion.id)}>
              <SquarePen size={14} aria-hidden="true" />
            </button>
            <button type="button" className="qz-btn qz-btn-icon qz-btn-sm qz-btn-danger" title="Delete criterion" aria-label="Delete criterion" onClick={() => void ops.deleteCriterion(criterion.id)}>
              <Trash2 size={14} aria-hidden="true" />
            </button>
          </span>
        </div>
      </th>
      {levels.map((level) => (
        <GridCell key={level.level} criterion={criterion} level={level} levels={levels} custom={custom} levelMode={levelMode} ops={ops} onExpand={onExpand} />
      ))}
    </tr>
  );
});

interface GridCellProps {
  criterion: Criterion;
  level: AchievementLevel;
  levels: AchievementLevel[];
  custom: boolean;
  levelMode: boolean;
  ops: RubricOperations;
  onExpand: (cell: OpenCell) => void;
}

export function cellLabel(criterion: Criterion, level: AchievementLevel): string {
  return `${criterion.name.trim() === "" ? "Criterion" : criterion.name}: ${level.name ?? ""}`;
}

function GridCell({ criterion, level, levels, custom, levelMode, ops, onExpand }: GridCellProps) {
  const cell = criterion.levels[level.level];
  const points = criterionLevelPoints(criterion, level.level, levels);
  const hasCustom = cell?.pointRange !== undefined && cell.pointRange !== null && cell.pointRange !== "";
  const label = cellLabel(criterion, level);
  return (
    <td className="qz-rg-cell" style={levelStyle(level)}>
      <div className="qz-rg-cell-top">
        {levelMode ? (
          <span className="qz-rg-cell-points" title="Set in the level header">
            {formatPoints(points)}
          </span>
        ) : (
          <input
            type="number"
            className={!custom || !hasCustom ? "qz-rg-cell-points is-auto" : "qz-rg-cell-points"}
            value={custom ? textOf(cell?.pointRange) : String(points)}
            placeholder={String(points)}
            title={custom ? "Points for this level" : "Automatic points. Type a number to set your own."}
            aria-label={`${label} points`}
            onChange={(event) => ops.typeCellPoints(criterion.id, level.level, event.target.value)}
          />
        )}
        <span className="qz-rg-unit">pts</span>
        <button type="button" className="qz-rg-expand" title="Expand this cell" aria-label="Expand this cell" onClick={() => onExpand({ criterionId: criterion.id, levelKey: level.level })}>
          <Expand size={13} aria-hidden="true" />
        </button>
      </div>
      <AutoGrowTextarea
        value={cell?.description ?? ""}
        placeholder={`Describe ${lower(level.name)} work…`}
        label={label}
        onChange={(text) => ops.setCellText(criterion.id, level.level, text)}
      />
    </td>
  );
}
