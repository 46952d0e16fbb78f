// The Grade Book's parts around the table: the head with the class
// statistics and session pills, the item statistics, the toolbar, the empty
// view and the bulk editor of grade items.

import { ArrowDownWideNarrow, ArrowUpNarrowWide, FileJson, Plus, Search, UserPlus, Users } from "lucide-react";

import { LibraryTable, mergeCategories, type LibraryColumn } from "../../foundation/controls";
import { letterGradeForPercent } from "../../foundation/policies/gradingPolicies";
import { bulkRowsOf, bulkWeights, validateBulkRows, type BulkItemRow } from "./gradebookEdits";
import type { ClassStatistics, ItemStatistics } from "../../foundation/model/gradebook/gradebookStatistics";
import { SORT_CHOICES, type SortDirection, type SortKey } from "./gradebookRows";
import { gradeSchemeChoices, type GradeItem, type GradebookMetadata } from "../../foundation/model/gradebook/gradebookTypes";
import type { SessionGuard } from "./useSessionGuard";
import { stringOf } from "../../foundation/json/jsonValue";


export function SessionPills({ guard, expiredLabel }: { guard: SessionGuard; expiredLabel: string }) {
  if (!guard.timerOn) return null;
  if (!guard.usable) return <span className="qz-pill tone-warn">{expiredLabel}</span>;
  if (guard.remainingMs === null) return null;
  return <span className="qz-pill tone-neutral">{Math.floor(guard.remainingMs / 60_000)} min remaining</span>;
}

export function GradebookHead({ metadata, statistics, guard }: { metadata: GradebookMetadata; statistics: ClassStatistics; guard: SessionGuard }) {
  const code = stringOf(metadata.courseCode);
  const name = stringOf(metadata.courseName);
  const course = [code, name].filter((part) => part !== "").join(" \u2013 ");
  const tiles: [string, number][] = [
    ["Class average", statistics.classAverage],
    ["Highest", statistics.highest],
    ["Lowest", statistics.lowest],
    ["Passing", statistics.passingRate],
  ];
  return (
    <div className="gradebook-head">
      <div className="gradebook-course">
        <h2 className="gradebook-course-title">{course === "" ? "Grade book" : course}</h2>
        <SessionPills guard={guard} expiredLabel="Session may be expired" />
      </div>
      <dl className="gradebook-class-stats">
        {tiles.map(([label, value]) => (
          <div key={label} className="gradebook-stat">
            <dt className="qz-stat-label">{label}</dt>
            <dd className="qz-stat-value">{value}%</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}

export function itemChoiceLabel(item: GradeItem): string {
  const weight = typeof item.weight === "number" ? item.weight : Number(item.weight);
  return weight !== 0 && Number.isFinite(weight) ? `${stringOf(item.name)} (${weight}%)` : stringOf(item.name);
}

export function ItemStatisticsRow({
  items,
  pickedId,
  shown,
  statistics,
  programType,
  onPick,
}: {
  items: readonly GradeItem[];
  pickedId: string;
  shown: GradeItem | undefined;
  statistics: ItemStatistics | null;
  programType: string;
  onPick: (id: string) => void;
}) {
  let body;
  if (shown === undefined) body = <p className="gradebook-stats-note">Choose an item to see its statistics.</p>;
  else if (statistics === null) body = <p className="gradebook-stats-note">No marks entered for this item yet.</p>;
  else {
    const missing = statistics.totalStudents - statistics.gradedCount;
    const entries: [string, string][] = [
      ["Average", `${statistics.average}% ${letterGradeForPercent({ programType, percent: statistics.average }).letter}`],
      ["Highest", `${statistics.highest}%`],
      ["Lowest", `${statistics.lowest}%`],
      ["Passing", `${statistics.passingRate}%`],
      ["Graded", `${statistics.gradedCount}/${statistics.totalStudents}${missing > 0 ? ` \u00b7 ${missing} missing` : ""}`],
      ["Std. dev.", `${statistics.stdDev}%`],
    ];
    body = (
      <dl className="gradebook-item-stats">
        {entries.map(([label, value]) => (
          <div key={label} className="gradebook-stat">
            <dt className="qz-stat-label">{label}</dt>
            <dd className="qz-stat-value">{value}</dd>
          </div>
        ))}
      </dl>
    );
  }
  return (
    <div className="gradebook-item-row">
      <label className="gradebook-item-choice">
        <span className="qz-stat-label">Item</span>
        <select value={pickedId} onChange={(event) => onPick(event.target.value)}>
          <option value="">Choose an item&hellip;</option>
          {items.map((item) => (
            <option key={item.id} value={item.id}>
              {itemChoiceLabel(item)}
            </option>
          ))}
        </select>
      </label>
      {body}
    </div>
  );
}

export interface ToolbarProps {
  search: string;
  sortKey: SortKey;
  direction: SortDirection;
  onAddItem: () => void;
  onAddStudent: () => void;
  onSearch: (text: string) => void;
  onSort: (key: SortKey) => void;
  onDirection: () => void;
}

export function GradebookToolbar({ search, sortKey, direction, onAddItem, onAddStudent, onSearch, onSort, onDirection }: ToolbarProps) {
  const ascending = direction === "asc";
  const DirectionIcon = ascending ? ArrowUpNarrowWide : ArrowDownWideNarrow;
  return (
    <div className="gradebook-toolbar">
      <button type="button" className="qz-btn" title="Add a grade item (column)" onClick={onAddItem}>
        <Plus size={16} aria-hidden="true" />
        Add item
      </button>
      <button type="button" className="qz-btn" title="Add a student" onClick={onAddStudent}>
        <UserPlus size={16} aria-hidden="true" />
        Add student
      </button>
      <div className="gradebook-toolbar-find">
        <label className="qz-search gradebook-search">
          <Search size={16} aria-hidden="true" />
          <input type="search" value={search} placeholder="Search students…" aria-label="Search students" onChange={(event) => onSearch(event.target.value)} />
        </label>
        <select className="gradebook-sort" aria-label="Sort students" value={sortKey} onChange={(event) => onSort(event.target.value as SortKey)}>
          {SORT_CHOICES.map((choice) => (
            <option key={choice.value} value={choice.value}>
              {choice.label}
            </option>
          ))}
        </select>
        <button
          type="button"
          className="qz-btn qz-btn-icon"
          title={ascending ? "Ascending" : "Descending"}
          aria-label={ascending ? "Sort ascending" : "Sort descending"}
          onClick={onDirection}
        >
          <DirectionIcon size={16} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}

export function EmptyGradebook({ guard, hasClassList, onImport, onCreate, onClassManager }: { guard: SessionGuard; hasClassList: boolean; onImport: () => void; onCreate: () => void; onClassManager: () => void }) {
  return (
    <div className="gradebook-empty">
      <div className="gradebook-empty-pills">
        <SessionPills guard={guard} expiredLabel="Session Expired" />
      </div>
      <h2>No Gradebook Loaded</h2>
      <p>For privacy protection, the gradebook starts empty. Import a previously exported gradebook or create a new one.</p>
      <div className="gradebook-empty-actions">
        <button type="button" className="qz-btn" onClick={onImport}>
          <FileJson size={16} aria-hidden="true" />
          Import Gradebook JSON
        </button>
        {hasClassList ? (
          <button type="button" className="qz-btn qz-btn-primary" onClick={onCreate}>
            <Users size={16} aria-hidden="true" />
            Create from Class List
          </button>
        ) : (
          <button type="button" className="qz-btn qz-btn-primary" onClick={onClassManager}>
            <Users size={16} aria-hidden="true" />
            Go to Class Manager
          </button>
        )}
      </div>
      <div className="gradebook-privacy">
        <strong>Privacy Features:</strong>
        <ul>
          <li>• Saved automatically on this computer only</li>
          <li>• Nothing is sent over the internet</li>
          <li>• Import/export for backups and other computers</li>
          <li>• Optional session timer clears all data when it runs out</li>
        </ul>
      </div>
    </div>
  );
}

export const BULK_INTRO =
  "Each grade item is a column of the grade book. Tick rows to set a field on several at once, and drag rows by their handle (or use the arrows) to change the column order. Changing a maximum, Can exceed or the scheme works the grades out again from the scores already entered.";

export function BulkItemEditor({
  items,
  metadata,
  programType,
  onSave,
  onCancel,
}: {
  items: readonly GradeItem[];
  metadata: GradebookMetadata;
  programType: string;
  onSave: (rows: BulkItemRow[], categories: string[] | undefined) => void;
  onCancel: () => void;
}) {
  const columns: LibraryColumn<BulkItemRow>[] = [
    // Without a width of its own the name column gives way to the others in a narrow window.
    { key: "name", label: "Name", type: "text", width: 200, required: true },
    { key: "shortName", label: "Short name", type: "text", width: 104 },
    { key: "maxPoints", label: "Max points", type: "number", width: 104, min: 0, step: 1, required: true },
    { key: "weight", label: "Weight", type: "number", width: 96, min: 0, step: 0.5, suffix: "%" },
    { key: "bonus", label: "Bonus", type: "checkbox", width: 68 },
    { key: "canExceed", label: "Can exceed", type: "checkbox", width: 92 },
    { key: "scheme", label: "Grade scheme", type: "select", width: 190, options: gradeSchemeChoices(programType) },
    { key: "category", label: "Category", type: "category", width: 170 },
  ];
  return (
    <LibraryTable<BulkItemRow>
      title="Bulk edit grade items and categories"
      intro={BULK_INTRO}
      columns={columns}
      rows={bulkRowsOf(items)}
      categories={mergeCategories(metadata.categories, items)}
      reorderable
      validate={validateBulkRows}
      summary={(rows) => {
        const { total, bonus } = bulkWeights(rows);
        return (
          <span className={total === 100 ? "gradebook-weight-total is-ok" : "gradebook-weight-total is-off"}>
            Total weight {total}%{bonus > 0 ? ` \u00b7 bonus ${bonus}%` : ""}
          </span>
        );
      }}
      onSave={({ rows, categories }) => onSave(rows, categories)}
      onCancel={onCancel}
    />
  );
}
