// The criteria of the rubric in the chosen view: Editor (one criterion with
// level cards), Grid (every criterion with level buttons) or Quick (compact
// steppers). Each card gets its own entry and stable handlers, so choosing a
// level renders that card again, not the rest.

import { Check, ChevronDown, ChevronUp, MessageSquare, Target } from "lucide-react";
import { memo, useCallback, useRef, useState } from "react";

import type { CriterionGrading } from "../../../foundation/model/grading-record/gradingRecordTypes";
import type { AchievementLevel, Criterion, Rubric } from "../../../foundation/model/rubric";
import { levelPointRange, levelPoints } from "../../../foundation/rubric/rubricArithmetic";
import { CommentBankMenus } from "../comments/CommentBankMenus";
import { criterionName } from "../comments/commentBank";
import { CriterionCommentsTransfer, type ImportResult } from "../ai/CriterionCommentsTransfer";
import { hasCriterionComments } from "../ai/commentsFile";
import { CommentEditor } from "../comments/CommentEditor";
import { CriterionImageStrip } from "../media/CriterionImageStrip";
import { FrameNotesPanel } from "../media/FrameNotesPanel";
import { criterionImages, frameNotesOf, type CriterionImage, type FrameNote } from "../../../foundation/model/grading-record/mediaRecords";
import { isGraded } from "../../../foundation/model/grading-record/recordOperations";
import { criterionLevels } from "../../../foundation/model/grading-record/gradingScore";
import { activeCriterionId, descriptionText, feedbackToggleLabel, GRID_SELECTED_COLOUR, levelColour, type CriteriaView } from "./criteriaViewModel";
import { useNearView } from "./useNearView";
import { CriteriaViewSwitch, CriterionNav, LevelCards, QuickStepper, ResetLevelButton } from "./ViewControls";
import { Mark } from "../Mark";

export interface CriterionHandlers {
  choose: (criterionId: string, level: string) => void;
  reset: (criterionId: string) => void;
  adjust: (criterionId: string, typed: string) => void;
  comment: (criterionId: string, html: string) => void;
  expand: (criterionId: string) => void;
  bankPick: (criterionId: string, text: string) => void;
  bankAdd: (criterionId: string, category: string, text: string) => void;
  bankEdit: (criterionId: string, category: string, old: string, text: string) => void;
  bankDelete: (criterionId: string, category: string, entry: string) => void;
  addImages: (criterionId: string, images: CriterionImage[]) => void;
  removeImage: (criterionId: string, imageId: string) => void;
  frameNotes: (criterionId: string, notes: FrameNote[]) => void;
  frameNotesOpen: (criterionId: string, open: boolean) => void;
  commentsFile: (criterionId: string) => { fileName: string; data: unknown } | null;
  importComments: (criterionId: string, text: string, force: boolean) => ImportResult;
}

export interface CriteriaAreaProps {
  rubric: Rubric;
  rubricGrading: Record<string, CriterionGrading>;
  view: CriteriaView;
  onViewChange: (view: CriteriaView) => void;
  activeId: string | null;
  onActiveChange: (id: string) => void;
  disabled: boolean;
  handlers: CriterionHandlers;
  /** Closes every card's level descriptions when it changes. */
  resetToken: number;
  bankVersion: number;
  studentKey: string;
}

const cellDescription = (criterion: Criterion, level: string): string => {
  // A criterion from an older session file may have no cells.
  return criterion.levels[level]?.description ?? "";
};

interface CardProps {
  criterion: Criterion;
  position: number;
  levels: AchievementLevel[];
  entry: CriterionGrading | undefined;
  view: CriteriaView;
  disabled: boolean;
  handlers: CriterionHandlers;
  descriptionsOpen: boolean;
  onToggleDescriptions: (criterionId: string) => void;
  feedbackOpen: boolean;
  onToggleFeedback: (criterionId: string) => void;
  bankVersion: number;
  /** The student shown: a new one lets cards far from the window drop their levels and feedback. */
  studentKey: string;
}

/**
 * A criterion's feedback area, made afresh for each student (the page keys it
 * by the student): the comments-file row's message and undo, and an image
 * still being read, stay with the student they were started for.
 */
function CriterionFeedback({ criterion, entry, disabled, handlers, bankVersion }: Pick<CardProps, "criterion" | "entry" | "disabled" | "handlers" | "bankVersion">) {
  const name = criterionName(criterion);
  return (
    <div className="qz-criterion-feedback">
      <CriterionCommentsTransfer
        label={
          <>
            <Mark icon={MessageSquare} />
            Feedback for this criterion:
          </>
        }
        disabled={disabled}
        canExport={hasCriterionComments(entry)}
        criterionName={name}
        getExportFile={() => handlers.commentsFile(criterion.id)}
        applyImport={(text, { force }) => handlers.importComments(criterion.id, text, force)}
      />
      {!disabled && (
        <CommentBankMenus
          criterion={criterion}
          bankVersion={bankVersion}
          onSelect={(text) => handlers.bankPick(criterion.id, text)}
          onAdd={(category, text) => handlers.bankAdd(criterion.id, category, text)}
          onEdit={(category, old, text) => handlers.bankEdit(criterion.id, category, old, text)}
          onDelete={(category, entry_) => handlers.bankDelete(criterion.id, category, entry_)}
        />
      )}
      <CriterionImageStrip
        images={criterionImages(entry)}
        disabled={disabled}
        criterionName={name}
        onAdd={(images) => handlers.addImages(criterion.id, images)}
        onRemove={(imageId) => handlers.removeImage(criterion.id, imageId)}
      >
        <CommentEditor
          value={entry?.customComments ?? ""}
          onChange={(html) => handlers.comment(criterion.id, html)}
          disabled={disabled}
          placeholder="Add additional comments for this criterion, or select from library above..."
          ariaLabel={`Feedback for ${name}`}
          onExpand={() => handlers.expand(criterion.id)}
        />
      </CriterionImageStrip>
      <FrameNotesPanel
        notes={frameNotesOf(entry)}
        open={entry?.frameNotesOpen === true}
        disabled={disabled}
        criterionName={name}
        onChange={(notes) => handlers.frameNotes(criterion.id, notes)}
        onToggle={(open) => handlers.frameNotesOpen(criterion.id, open)}
      />
    </div>
  );
}

/**
 * The field keeps what is typed and is pulled into the level's range when it
 * is left or Enter is pressed, so 19 or 18.5 can be typed on an 18–20 level.
 * A number already in the range counts at once.
 */
function AdjustPoints({ criterion, levels, entry, disabled, handlers, studentKey }: Pick<CardProps, "criterion" | "levels" | "entry" | "disabled" | "handlers" | "studentKey">) {
  // What is being typed, and for which student and level.
  const [typing, setTyping] = useState<{ text: string; for: string } | null>(null);
  const level = entry?.selectedLevel ?? null;
  if (level === null) return null;
  const range = levelPointRange({ criterion, levelKey: level, rubricLevels: levels });
  const own = levelPoints({ criterion, levelKey: level, rubricLevels: levels });
  const stored = entry?.customPoints ?? own;
  const typingFor = `${studentKey}\u0000${level}`;
  const typed = typing !== null && typing.for === typingFor ? typing.text : null;
  const commit = (): void => {
    if (typed === null) return;
    setTyping(null);
    handlers.adjust(criterion.id, typed);
  };
  const type = (text: string): void => {
    setTyping({ text, for: typingFor });
    const value = Number(text);
    if (text.trim() !== "" && Number.isFinite(value) && value >= range.min && value <= range.max) handlers.adjust(criterion.id, text);
  };
  return (
    <div className="qz-adjust-points">
      <label>
        <span>
          <Mark icon={Target} />
          Adjust Points:
        </span>
        <input
          type="number"
          min={range.min}
          max={range.max}
          step="any"
          value={typed ?? stored}
          disabled={disabled}
          aria-label={`Adjust points for ${criterionName(criterion)}`}
          onChange={(event) => type(event.target.value)}
          onBlur={commit}
          onKeyDown={(event) => {
            if (event.key === "Enter") commit();
          }}
        />
      </label>
      <span className="qz-adjust-range">{`Valid range: ${range.min}\u2013${range.max}`}</span>
      <span className="qz-adjust-hint">Fine-tune the score within this rubric level&apos;s range</span>
    </div>
  );
}

function CardHeader({ criterion, position, entry, disabled, handlers, view, descriptionsOpen, onToggleDescriptions }: CardProps) {
  const graded = isGraded(entry);
  const name = criterionName(criterion);
  return (
    <div className="qz-criterion-head">
      <span className={`qz-criterion-badge${graded ? " is-done" : ""}`} aria-hidden="true">
        {graded ? <Check size={14} /> : position + 1}
      </span>
      <div className="qz-criterion-title">
        <h3>{name}</h3>
        {(criterion.description ?? "") !== "" && <p>{criterion.description}</p>}
      </div>
      <span className="qz-pill">{`${criterion.maxPoints === "" ? 0 : criterion.maxPoints} points`}</span>
      <ResetLevelButton disabled={disabled || !graded} onReset={() => handlers.reset(criterion.id)} criterionName={name} />
      {view === "grid" && (
        <button
          type="button"
          className="qz-btn qz-btn-icon"
          aria-expanded={descriptionsOpen}
          aria-label={descriptionsOpen ? `Hide level descriptions of ${name}` : `Show level descriptions of ${name}`}
          title={descriptionsOpen ? "Hide level descriptions" : "Show level descriptions"}
          onClick={() => onToggleDescriptions(criterion.id)}
        >
          {descriptionsOpen ? <ChevronUp size={16} /> : <ChevronDown size={16} />}
        </button>
      )}
    </div>
  );
}

function GridLevels({ criterion, levels, entry, disabled, handlers }: CardProps) {
  const name = criterionName(criterion);
  return (
    <div className="qz-grid-levels" role="radiogroup" aria-label={`Level for ${name}`}>
      {levels.map((level) => {
        const selected = entry?.selectedLevel === level.level;
        const colour = level.color !== undefined && level.color.trim() !== "" ? level.color : GRID_SELECTED_COLOUR;
        return (
          <button
            key={level.level}
            type="button"
            role="radio"
            aria-checked={selected}
            className={`qz-grid-level${selected ? " is-selected" : ""}`}
            style={selected ? { background: colour, borderColor: colour } : undefined}
            disabled={disabled}
            onClick={() => {
              if (!selected) handlers.choose(criterion.id, level.level);
            }}
          >
            {selected && <Check size={14} className="qz-grid-level-tick" aria-hidden="true" />}
            <span className="qz-grid-level-name" title={level.name}>
              {level.name}
            </span>
            <span className="qz-grid-level-points">{levelPoints({ criterion, levelKey: level.level, rubricLevels: levels })}</span>
            <span className="qz-grid-level-unit">points</span>
          </button>
        );
      })}
    </div>
  );
}

function LevelDescriptions({ criterion, levels }: Pick<CardProps, "criterion" | "levels">) {
  return (
    <div className="qz-level-descriptions">
      <div className="qz-level-descriptions-title">Level Descriptions:</div>
      {levels.map((level) => (
        <div key={level.level} className="qz-level-description">
          <div className="qz-level-description-name" style={{ color: levelColour(level) }}>
            {`${level.name} (${levelPoints({ criterion, levelKey: level.level, rubricLevels: levels })} pts)`}
          </div>
          <div className="qz-level-description-text">{descriptionText(cellDescription(criterion, level.level))}</div>
        </div>
      ))}
    </div>
  );
}

function QuickBody(props: CardProps) {
  const { criterion, levels, entry, disabled, handlers, feedbackOpen, onToggleFeedback } = props;
  const [preview, setPreview] = useState<string | undefined>(undefined);
  const selected = entry?.selectedLevel ?? null;
  const previewing = preview !== undefined && preview !== selected;
  const shownKey = previewing ? preview : selected;
  const shown = levels.find((level) => level.level === shownKey);
  const points =
    shown === undefined
      ? "\u2013"
      : String(
          previewing
            ? levelPoints({ criterion, levelKey: shown.level, rubricLevels: levels })
            : (entry?.customPoints ?? levelPoints({ criterion, levelKey: shown.level, rubricLevels: levels })),
        );
  const name = criterionName(criterion);
  const toggleLabel = feedbackToggleLabel(feedbackOpen, entry);
  return (
    <>
      <div className="qz-quick-row">
        <QuickStepper
          levels={levels}
          selectedLevel={selected}
          disabled={disabled}
          criterionName={name}
          onPreview={setPreview}
          onSelect={(level) => {
            if (level !== undefined && level !== selected) handlers.choose(criterion.id, level);
          }}
        />
        <div className="qz-quick-result" aria-live="polite">
          <span className="qz-quick-level" style={shown === undefined ? undefined : { color: levelColour(shown) }}>
            {shown?.name ?? "Not graded"}
          </span>
          {previewing && <span className="qz-quick-preview">Preview</span>}
          <span className="qz-quick-score">{`${points} / ${criterion.maxPoints === "" ? 0 : criterion.maxPoints}`}</span>
        </div>
        {selected !== null && (
          <button type="button" className="qz-btn" aria-expanded={feedbackOpen} onClick={() => onToggleFeedback(criterion.id)}>
            {toggleLabel}
          </button>
        )}
      </div>
      {shown !== undefined && <div className="qz-quick-description">{descriptionText(cellDescription(criterion, shown.level))}</div>}
      {selected !== null && feedbackOpen && <CriterionFeedback key={props.studentKey} {...props} />}
    </>
  );
}

const CriterionCard = memo(function CriterionCard(props: CardProps) {
  const { criterion, levels, entry, view, disabled, handlers, descriptionsOpen } = props;
  const graded = isGraded(entry);
  const name = criterionName(criterion);
  const card = useRef<HTMLElement>(null);
  // A card's levels and feedback are made only near the window (always in the Editor view's one card).
  const near = useNearView(card, props.studentKey) || view === "editor";
  if (!near) {
    return (
      <section ref={card} className={`qz-criterion-card qz-criterion-card--${view}${graded ? " is-graded" : ""}`} aria-label={name} data-criterion={criterion.id}>
        <CardHeader {...props} />
        <div className={`qz-criterion-later qz-criterion-later--${view}${graded ? " is-graded" : ""}`} />
      </section>
    );
  }
  return (
    <section ref={card} className={`qz-criterion-card qz-criterion-card--${view}${graded ? " is-graded" : ""}`} aria-label={name} data-criterion={criterion.id}>
      <CardHeader {...props} />
      {view === "quick" ? (
        <QuickBody {...props} />
      ) : (
        <>
          {view === "editor" ? (
            <LevelCards
              levels={levels}
              selectedLevel={entry?.selectedLevel}
              disabled={disabled}
              label={`Level for ${name}`}
              onSelect={(level) => {
                if (level !== entry?.selectedLevel) handlers.choose(criterion.id, level);
              }}
              getPoints={(level) => levelPoints({ criterion, levelKey: level.level, rubricLevels: levels })}
              renderDescription={(level) => descriptionText(cellDescription(criterion, level.level))}
            />
          ) : (
            <GridLevels {...props} />
          )}
          {view === "grid" && descriptionsOpen && <LevelDescriptions criterion={criterion} levels={levels} />}
          <AdjustPoints {...props} />
          {graded && <CriterionFeedback key={props.studentKey} {...props} />}
        </>
      )}
    </section>
  );
});

const EMPTY: ReadonlySet<string> = new Set();

function toggled(set: ReadonlySet<string>, id: string): Set<string> {
  const next = new Set(set);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

export function CriteriaArea({ rubric, rubricGrading, view, onViewChange, activeId, onActiveChange, disabled, handlers, resetToken, bankVersion, studentKey }: CriteriaAreaProps) {
  const criteria = rubric.criteria;
  const [descriptions, setDescriptions] = useState<{ token: number; open: ReadonlySet<string> }>({ token: resetToken, open: new Set() });
  const [feedback, setFeedback] = useState<ReadonlySet<string>>(new Set());
  const openDescriptions = descriptions.token === resetToken ? descriptions.open : EMPTY;
  const onToggleDescriptions = useCallback(
    (id: string) => setDescriptions((previous) => ({ token: resetToken, open: toggled(previous.token === resetToken ? previous.open : EMPTY, id) })),
    [resetToken],
  );
  const onToggleFeedback = useCallback((id: string) => setFeedback((open) => toggled(open, id)), []);

  if (criteria.length === 0) return <p className="qz-criteria-empty">This rubric has no criteria yet. Add them in the Rubric Builder.</p>;

  const graded = criteria.filter((criterion) => isGraded(rubricGrading[criterion.id])).length;
  const active = activeCriterionId(criteria, activeId);
  const shown = view === "editor" ? criteria.filter((criterion) => criterion.id === active) : criteria;

  return (
    <div className="qz-criteria">
      <div className="qz-criteria-bar">
        <h2>Criteria</h2>
        <span className="qz-criteria-count">{`${graded} of ${criteria.length} graded`}</span>
        <CriteriaViewSwitch view={view} onChange={onViewChange} />
      </div>
      {view === "editor" && criteria.length > 1 && (
        <CriterionNav criteria={criteria} activeId={active} isCompleted={(criterion) => isGraded(rubricGrading[criterion.id])} onSelect={onActiveChange} />
      )}
      <div className={`qz-criteria-list qz-criteria-list--${view}`}>
        {shown.map((criterion) => (
          <CriterionCard
            key={criterion.id}
            criterion={criterion}
            position={criteria.indexOf(criterion)}
            levels={criterionLevels(rubric, criterion)}
            entry={rubricGrading[criterion.id]}
            view={view}
            disabled={disabled}
            handlers={handlers}
            descriptionsOpen={openDescriptions.has(criterion.id)}
            onToggleDescriptions={onToggleDescriptions}
            feedbackOpen={feedback.has(criterion.id)}
            onToggleFeedback={onToggleFeedback}
            bankVersion={bankVersion}
            studentKey={studentKey}
          />
        ))}
      </div>
    </div>
  );
}
