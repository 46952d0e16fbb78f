// The settings of one group on a copy: name, description, totals, folding
// and its own level set; saved together or not at all.

import { X } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import { DialogFrame } from "../../foundation/controls/DialogFrame";
import { groupDraft, LEVEL_COUNTS, resizeGroupDraft, saveGroup, sumMaxPoints, type CriterionGroup, type Rubric } from "../model";
import { formatPoints } from "../grid/formatPoints";

export interface GroupSettingsDialogProps {
  rubric: Rubric;
  group: CriterionGroup;
  onSave: (change: (rubric: Rubric) => Rubric) => void;
  onClose: () => void;
}

export function GroupSettingsDialog({ rubric, group, onSave, onClose }: GroupSettingsDialogProps) {
  const [draft, setDraft] = useState(() => groupDraft(rubric, group));
  const nameRef = useRef<HTMLInputElement>(null);
  useEffect(() => nameRef.current?.focus(), []);

  const count = (draft.levels ?? rubric.rubricLevels).length;
  const members = rubric.criteria.filter((criterion) => criterion.groupId === group.id);
  const groupTotal = sumMaxPoints(members);
  const allTotal = sumMaxPoints(rubric.criteria);
  const share = allTotal === 0 ? 0 : (groupTotal / allTotal) * 100;

  return (
    <DialogFrame overlayClassName="qz-rg-dialog-overlay" className="qz-rg-dialog qz-group-dialog" aria-labelledby="qz-group-dialog-title" onClose={onClose}>
      <header className="qz-rg-dialog-head">
        <div>
          <h2 id="qz-group-dialog-title">Group Settings</h2>
          <p className="qz-group-dialog-name">{group.name.trim() === "" ? "Untitled Group" : group.name}</p>
        </div>
        <button type="button" className="qz-btn qz-btn-icon" aria-label="Close group settings" onClick={onClose}>
          <X size={16} aria-hidden="true" />
        </button>
      </header>
      <div className="qz-rg-dialog-body qz-form">
        <label className="qz-field">
          <span>Group Name</span>
          <input ref={nameRef} className="qz-input" value={draft.name} placeholder="Group name..." onChange={(event) => setDraft({ ...draft, name: event.target.value })} />
        </label>
        <label className="qz-field">
          <span>Description (Optional)</span>
          <textarea className="qz-input" rows={3} value={draft.description ?? ""} placeholder="Group description..." onChange={(event) => setDraft({ ...draft, description: event.target.value })} />
        </label>
        <label className="qz-check">
          <input type="checkbox" checked={draft.showTotals !== false} onChange={(event) => setDraft({ ...draft, showTotals: event.target.checked })} />
          Show group totals in rubric
        </label>
        <label className="qz-check">
          <input type="checkbox" checked={draft.collapseByDefault === true} onChange={(event) => setDraft({ ...draft, collapseByDefault: event.target.checked })} />
          Collapse by default in grading
        </label>
        <div className="qz-field">
          <span>Levels for this group</span>
          <div className="qz-count-buttons" role="group" aria-label="Levels for this group">
            {LEVEL_COUNTS.map((n) => (
              <button key={n} type="button" className={n === count ? "qz-btn qz-btn-sm is-active" : "qz-btn qz-btn-sm"} aria-pressed={n === count} onClick={() => setDraft(resizeGroupDraft(draft, n))}>
                {n} levels
              </button>
            ))}
          </div>
          <p className="qz-note">This group currently uses {count} achievement levels. Criteria inside the group will align to this set.</p>
        </div>
        <div className="qz-figures">
          <div>
            <span className="qz-stat-label">Criteria</span>
            <span className="qz-stat-value">{members.length}</span>
          </div>
          <div>
            <span className="qz-stat-label">Total Points</span>
            <span className="qz-stat-value">{formatPoints(groupTotal)} pts</span>
          </div>
          <div>
            <span className="qz-stat-label">% of Rubric</span>
            <span className="qz-stat-value">{allTotal === 0 ? "0" : share.toFixed(1)}%</span>
          </div>
        </div>
      </div>
      <footer className="qz-rg-dialog-foot">
        <span className="qz-toolbar-spacer" />
        <button type="button" className="qz-btn" onClick={onClose}>
          Cancel
        </button>
        <button
          type="button"
          className="qz-btn qz-btn-primary"
          onClick={() => {
            onSave((current) => saveGroup(current, draft));
            onClose();
          }}
        >
          Save Changes
        </button>
      </footer>
    </DialogFrame>
  );
}
