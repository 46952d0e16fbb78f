// The searchable pop-up that chooses the criterion of the editor view.

import { ChevronDown, FolderPlus, Plus, Settings2, Trash2 } from "lucide-react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";

import { criteriaCount } from "../../foundation/text/plural";
import { criterionSections, groupName, sectionPoints, type CriterionSection, type Rubric } from "../model";
import { formatPoints } from "../grid/formatPoints";

export interface CriterionPickerProps {
  rubric: Rubric;
  activeCriterionId: string;
  onSelect: (criterionId: string) => void;
  onAddCriterion: (groupId: string | null) => void;
  onAddGroup: () => void;
  onEditGroup: (groupId: string) => void;
  onDeleteGroup: (groupId: string) => void;
  onDeleteCriterion: (criterionId: string) => void;
}

/** The sections a search shows: criteria whose name or description holds the text, without letter case. */
export function searchSections(rubric: Rubric, search: string): CriterionSection[] {
  const needle = search.trim().toLowerCase();
  const sections = criterionSections(rubric);
  if (needle === "") return sections;
  return sections
    .map((section) => ({
      ...section,
      criteria: section.criteria.filter(({ criterion }) => `${criterion.name}\n${criterion.description ?? ""}`.toLowerCase().includes(needle)),
    }))
    .filter((section) => section.criteria.length > 0);
}

export function CriterionPicker({ rubric, activeCriterionId, onSelect, onAddCriterion, onAddGroup, onEditGroup, onDeleteGroup, onDeleteCriterion }: CriterionPickerProps) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const rootRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);

  const index = rubric.criteria.findIndex((criterion) => criterion.id === activeCriterionId);
  const active = rubric.criteria[index];
  const activeGroup = active === undefined ? null : ((rubric.groups ?? []).find((group) => group.id === active.groupId) ?? null);

  const close = (returnFocus: boolean): void => {
    setOpen(false);
    setSearch("");
    if (returnFocus) buttonRef.current?.focus();
  };

  useEffect(() => {
    if (!open) return undefined;
    searchRef.current?.focus();
    // Not every document has scrollIntoView (the test one has not).
    listRef.current?.querySelector<HTMLElement>(".qz-picker-item.is-selected")?.scrollIntoView?.({ block: "nearest" });
    const onPress = (event: MouseEvent): void => {
      if (event.target instanceof Node && rootRef.current?.contains(event.target) === true) return;
      setOpen(false);
      setSearch("");
    };
    document.addEventListener("mousedown", onPress);
    return () => document.removeEventListener("mousedown", onPress);
  }, [open]);

  const items = (): HTMLElement[] => [...(listRef.current?.querySelectorAll<HTMLElement>(".qz-picker-item") ?? [])];
  const onKeyDown = (event: KeyboardEvent): void => {
    if (event.key === "Escape") {
      event.preventDefault();
      close(true);
      return;
    }
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    event.preventDefault();
    const list = items();
    const at = list.findIndex((item) => item === document.activeElement);
    if (event.key === "ArrowDown") (at < 0 ? list[0] : list[Math.min(at + 1, list.length - 1)])?.focus();
    else if (at <= 0) searchRef.current?.focus();
    else list[at - 1]?.focus();
  };

  const sections = searchSections(rubric, search);
  const searching = search.trim() !== "";
  const act = (action: () => void): void => {
    close(false);
    action();
  };

  return (
    <div className="qz-picker" ref={rootRef} onKeyDown={open ? onKeyDown : undefined}>
      <button ref={buttonRef} type="button" className={open ? "qz-picker-button is-open" : "qz-picker-button"} title="Choose a criterion" aria-haspopup="listbox" aria-expanded={open} onClick={() => (open ? close(false) : setOpen(true))}>
        <span className="qz-picker-number">{index >= 0 ? index + 1 : "–"}</span>
        <span className="qz-picker-text">
          <span className="qz-picker-name">{active === undefined || active.name.trim() === "" ? "Untitled criterion" : active.name}</span>
          <span className="qz-picker-meta">
            {active?.groupId != null && activeGroup !== null ? groupName(activeGroup) : "Ungrouped"} · {formatPoints(active?.maxPoints)} pts
          </span>
        </span>
        <ChevronDown size={16} aria-hidden="true" />
      </button>
      {open && (
        <div className="qz-picker-pop">
          <input ref={searchRef} className="qz-input qz-picker-search" type="search" value={search} placeholder={`Search ${criteriaCount(rubric.criteria.length)}`} aria-label="Search criteria" onChange={(event) => setSearch(event.target.value)} />
          <div className="qz-picker-list" role="listbox" aria-label="Criteria" ref={listRef}>
            {sections.length === 0 && <p className="qz-picker-none">No criteria match “{search.trim()}”.</p>}
            {sections.map((section) => {
              const group = section.group;
              return (
                <div key={group?.id ?? "ungrouped"} className="qz-picker-section" role="group" aria-label={groupName(group)}>
                  <div className="qz-picker-section-head">
                    <span className="qz-picker-section-name">{groupName(group)}</span>
                    <span className="qz-picker-section-meta">
                      {section.criteria.length} · {formatPoints(sectionPoints(section))} pts
                    </span>
                    {group !== null && (
                      <span className="qz-picker-section-actions">
                        <button type="button" className="qz-btn qz-btn-icon qz-btn-sm" title="Add a criterion to this group" aria-label="Add a criterion to this group" onClick={() => act(() => onAddCriterion(group.id))}>
                          <Plus size={14} aria-hidden="true" />
                        </button>
                        <button type="button" className="qz-btn qz-btn-icon qz-btn-sm" title="Group settings" aria-label="Group settings" onClick={() => act(() => onEditGroup(group.id))}>
                          <Settings2 size={14} aria-hidden="true" />
                        </button>
                        <button type="button" className="qz-btn qz-btn-icon qz-btn-sm qz-btn-danger" title="Delete group" aria-label="Delete group" onClick={() => onDeleteGroup(group.id)}>
                          <Trash2 size={14} aria-hidden="true" />
                        </button>
                      </span>
                    )}
                  </div>
                  {section.criteria.length === 0 && !searching && <p className="qz-picker-none">No criteria yet</p>}
                  {section.criteria.map(({ criterion, number }) => {
                    const name = criterion.name.trim() === "" ? "" : criterion.name;
                    const selected = criterion.id === activeCriterionId;
                    return (
                      <div key={criterion.id} className="qz-picker-row">
                        <button type="button" role="option" aria-selected={selected} className={selected ? "qz-picker-item is-selected" : "qz-picker-item"} onClick={() => act(() => onSelect(criterion.id))}>
                          <span className="qz-picker-number">{number}</span>
                          <span className="qz-picker-name">{name === "" ? "Untitled criterion" : name}</span>
                          <span className="qz-picker-points">{formatPoints(criterion.maxPoints)} pts</span>
                        </button>
                        <button type="button" className="qz-btn qz-btn-icon qz-btn-sm qz-btn-danger" title="Delete criterion" aria-label={`Delete ${name === "" ? "criterion" : name}`} onClick={() => onDeleteCriterion(criterion.id)}>
                          <Trash2 size={14} aria-hidden="true" />
                        </button>
                      </div>
                    );
                  })}
                </div>
              );
            })}
          </div>
          <div className="qz-picker-foot">
            <button type="button" className="qz-btn qz-btn-sm" onClick={() => act(() => onAddCriterion(active?.groupId ?? null))}>
              <Plus size={14} aria-hidden="true" /> Add criterion
            </button>
            <button type="button" className="qz-btn qz-btn-sm" onClick={() => act(onAddGroup)}>
              <FolderPlus size={14} aria-hidden="true" /> Add group
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
