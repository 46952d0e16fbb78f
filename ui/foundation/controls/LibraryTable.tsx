// The editable table in which the library pages change many items at once:
// cells of several kinds, required fields and a check, a bulk set over ticked
// rows, reordering by buttons and by dragging, and an optional category list.
// It works on its own copy of what it was given; the caller closes it.

import { ChevronDown, ChevronUp, GripVertical, X } from "lucide-react";
import { useId, useRef, useState, type PointerEvent as ReactPointerEvent, type ReactNode } from "react";

import { buttonClass } from "./ActionButton";
import { LibraryCell, type CellPosition } from "./LibraryCell";
import { addCategory, cleanCategories } from "./categories";
import {
  applyBulk,
  bulkColumns,
  categoryCount,
  cellChanged,
  cellOf,
  changeCount,
  changedRowIds,
  changesText,
  dropSide,
  findProblem,
  makeBaseline,
  moveItem,
  removeCategory,
  renameCategory,
  withCell,
} from "./libraryTableModel";
import type { CellValue, LibraryColumn, LibraryRow, LibraryTableProps, RowId } from "./libraryTypes";

interface Drag {
  from: number;
  to: number;
}

function widthOf(width: number | string | undefined): string | undefined {
  if (typeof width === "number") return `${width}px`;
  return width;
}

export function LibraryTable<Row extends LibraryRow>({
  title,
  intro,
  columns,
  rows: givenRows,
  categories: givenCategories,
  reorderable = true,
  summary,
  validate,
  onSave,
  onCancel,
  saveLabel = "Save",
}: LibraryTableProps<Row>) {
  const [start] = useState(() => {
    const categories = Array.isArray(givenCategories) ? cleanCategories(givenCategories) : null;
    return { rows: [...givenRows], categories, baseline: makeBaseline(givenRows, categories) };
  });
  const [rows, setRows] = useState<Row[]>(start.rows);
  const [categories, setCategories] = useState<string[] | null>(start.categories);
  const [ticked, setTicked] = useState<ReadonlySet<RowId>>(() => new Set());
  const [newCategory, setNewCategory] = useState("");
  const bulkable = bulkColumns(columns);
  const [bulkKey, setBulkKey] = useState<string>(bulkable[0]?.key ?? "");
  const [bulkValue, setBulkValue] = useState<CellValue>("");
  const [drag, setDrag] = useState<Drag | null>(null);
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const bodyRef = useRef<HTMLTableSectionElement>(null);
  const titleId = useId();

  const changedIds = changedRowIds(start.baseline, rows, columns, reorderable);
  const changes = changeCount(changedIds.length, start.categories, categories);
  const problem = findProblem(rows, columns, validate);
  const categoryNames = categories ?? [];

  const setCell = (id: RowId, key: string, value: CellValue): void => {
    setRows((current) => current.map((row) => (row.id === id ? withCell(row, key, value) : row)));
  };

  const moveFocus = (position: CellPosition, backwards: boolean): void => {
    const target = position.row + (backwards ? -1 : 1);
    const cell = bodyRef.current?.querySelector<HTMLInputElement | HTMLSelectElement>(`[data-row="${target}"][data-col="${position.column}"]`);
    if (cell === null || cell === undefined) return;
    cell.focus();
    if (cell instanceof HTMLInputElement) cell.select();
  };

  const save = async (): Promise<void> => {
    if (problem !== null || savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    const payload = categories === null ? { rows, changedIds } : { rows, categories: cleanCategories(categories), changedIds };
    let answer: boolean | void;
    try {
      answer = await onSave(payload);
    } catch (error) {
      savingRef.current = false;
      setSaving(false);
      throw error;
    }
    // Anything but false: the caller closes the table, which stays saving until then.
    if (answer === false) {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const dragTargetAt = (x: number, y: number): number | null => {
    const element = document.elementFromPoint(x, y);
    const row = element?.closest<HTMLTableRowElement>("tr[data-index]");
    if (row === null || row === undefined || bodyRef.current?.contains(row) !== true) return null;
    const index = Number(row.dataset.index);
    return Number.isInteger(index) ? index : null;
  };

  const startDrag = (event: ReactPointerEvent<HTMLElement>, index: number): void => {
    if (event.button !== 0) return;
    event.preventDefault();
    try {
      event.currentTarget.setPointerCapture(event.pointerId);
    } catch {
      // Without capture the drag still follows the pointer over the rows.
    }
    setDrag({ from: index, to: index });
  };
  const followDrag = (event: ReactPointerEvent<HTMLElement>): void => {
    if (drag === null) return;
    const to = dragTargetAt(event.clientX, event.clientY);
    if (to !== null && to !== drag.to) setDrag({ from: drag.from, to });
  };
  const endDrag = (): void => {
    if (drag === null) return;
    setRows((current) => moveItem(current, drag.from, drag.to));
    setDrag(null);
  };

  const bulkColumn = bulkable.find((column) => column.key === bulkKey);
  const allTicked = rows.length > 0 && rows.every((row) => ticked.has(row.id));
  const statusText: ReactNode = problem !== null ? <span className="qz-bulk-problem">{problem}</span> : changesText(changes);

  return (
    <section className="qz-bulk" aria-labelledby={titleId}>
      <div className="qz-bulk-head">
        <h2 className="qz-bulk-title" id={titleId}>
          {title}
        </h2>
        {intro !== undefined && intro !== null && intro !== "" && <p className="qz-bulk-intro">{intro}</p>}
      </div>

      {categories !== null && (
        <CategoryBar
          categories={categories}
          countOf={(name) => categoryCount(rows, columns, name)}
          newCategory={newCategory}
          onNewCategory={setNewCategory}
          onAdd={() => {
            setCategories(addCategory(categories, newCategory));
            setNewCategory("");
          }}
          onMove={(index, step) => setCategories(moveItem(categories, index, index + step))}
          onRename={(index, name) => {
            const renamed = renameCategory(categories, rows, columns, index, name);
            if (!renamed.ok) return false;
            setCategories(renamed.categories);
            setRows(renamed.rows);
            return true;
          }}
          onRemove={(index) => {
            const removed = removeCategory(categories, rows, columns, index);
            setCategories(removed.categories);
            setRows(removed.rows);
          }}
        />
      )}

      {bulkable.length > 0 && (
        <div className={ticked.size === 0 ? "qz-bulk-apply is-idle" : "qz-bulk-apply"}>
          {ticked.size === 0 ? (
            <span className="qz-bulk-label">Tick rows to change them together</span>
          ) : (
            <>
              <span className="qz-bulk-label">{ticked.size} selected</span>
              <span>Set</span>
              <select
                className="qz-bulk-input"
                aria-label="Field to set"
                value={bulkKey}
                onChange={(event) => {
                  setBulkKey(event.target.value);
                  setBulkValue("");
                }}
              >
                {bulkable.map((column) => (
                  <option key={column.key} value={column.key}>
                    {column.label}
                  </option>
                ))}
              </select>
              <span>to</span>
              {bulkColumn?.type === "checkbox" ? (
                <select className="qz-bulk-input" aria-label="Value to set" value={String(bulkValue)} onChange={(event) => setBulkValue(event.target.value)}>
                  <option value="">Choose…</option>
                  <option value="yes">Yes</option>
                  <option value="no">No</option>
                </select>
              ) : (
                bulkColumn !== undefined && (
                  <LibraryCell column={bulkColumn} value={bulkValue} onValue={setBulkValue} label="Value to set" categories={categoryNames} />
                )
              )}
              <button
                type="button"
                className="qz-btn qz-btn-sm"
                disabled={bulkColumn === undefined || (bulkColumn.type === "checkbox" && bulkValue === "")}
                onClick={() => {
                  if (bulkColumn === undefined) return;
                  const value = bulkColumn.type === "checkbox" ? bulkValue === "yes" : bulkValue;
                  setRows((current) => applyBulk(current, ticked, bulkColumn, value));
                }}
              >
                Apply
              </button>
              <button type="button" className="qz-link-btn" onClick={() => setTicked(new Set())}>
                Clear selection
              </button>
            </>
          )}
        </div>
      )}

      <div className="qz-bulk-scroll">
        <table className="qz-bulk-table">
          <colgroup>
            <col style={{ width: reorderable ? "100px" : "44px" }} />
            <col style={{ width: "36px" }} />
            {columns.map((column) => (
              <col key={column.key} style={{ width: widthOf(column.width) }} />
            ))}
          </colgroup>
          <thead>
            <tr>
              <th className="qz-bulk-num" scope="col">
                #
              </th>
              <th scope="col" className="is-center">
                <input
                  type="checkbox"
                  className="qz-bulk-check"
                  aria-label="Select all rows"
                  checked={allTicked}
                  onChange={() => setTicked(allTicked ? new Set() : new Set(rows.map((row) => row.id)))}
                />
              </th>
              {columns.map((column) => (
                <th key={column.key} scope="col" className={column.type === "number" || column.type === "checkbox" ? "is-center" : undefined}>
                  {column.label}
                  {column.required === true && <span className="qz-bulk-required"> *</span>}
                </th>
              ))}
            </tr>
          </thead>
          <tbody ref={bodyRef}>
            {rows.map((row, index) => {
              const number = index + 1;
              const side = drag !== null && drag.to === index ? dropSide(drag.from, drag.to) : null;
              const rowClass = [
                ticked.has(row.id) && "is-selected",
                drag?.from === index && "is-dragging",
                side === "above" && "is-drop-above",
                side === "below" && "is-drop-below",
              ]
                .filter(Boolean)
                .join(" ");
              return (
                <tr key={row.id} data-index={index} className={rowClass === "" ? undefined : rowClass}>
                  <td className="qz-bulk-num">
                    {reorderable ? (
                      <span className="qz-bulk-order">
                        <span
                          className="qz-bulk-grip"
                          role="img"
                          title="Drag to move"
                          aria-label={`Drag row ${number}`}
                          onPointerDown={(event) => startDrag(event, index)}
                          onPointerMove={followDrag}
                          onPointerUp={endDrag}
                          onPointerCancel={() => setDrag(null)}
                        >
                          <GripVertical size={14} aria-hidden="true" />
                        </span>
                        <span className="qz-bulk-index">{number}</span>
                        <button
                          type="button"
                          className="qz-icon-button"
                          aria-label={`Move row ${number} up`}
                          title={`Move row ${number} up`}
                          disabled={index === 0}
                          onClick={() => setRows((current) => moveItem(current, index, index - 1))}
                        >
                          <ChevronUp size={14} aria-hidden="true" />
                        </button>
                        <button
                          type="button"
                          className="qz-icon-button"
                          aria-label={`Move row ${number} down`}
                          title={`Move row ${number} down`}
                          disabled={index === rows.length - 1}
                          onClick={() => setRows((current) => moveItem(current, index, index + 1))}
                        >
                          <ChevronDown size={14} aria-hidden="true" />
                        </button>
                      </span>
                    ) : (
                      <span className="qz-bulk-index">{number}</span>
                    )}
                  </td>
                  <td className="is-center">
                    <input
                      type="checkbox"
                      className="qz-bulk-check"
                      aria-label={`Select row ${number}`}
                      checked={ticked.has(row.id)}
                      onChange={() => setTicked((current) => toggled(current, row.id))}
                    />
                  </td>
                  {columns.map((column, columnIndex) => (
                    <td key={column.key} className={cellClass(column, cellChanged(start.baseline, row, column))}>
                      <LibraryCell
                        column={column}
                        value={cellOf(row, column)}
                        onValue={(value) => setCell(row.id, column.key, value)}
                        label={`${column.label}, row ${number}`}
                        categories={categoryNames}
                        disabled={column.readOnly?.(row) === true}
                        position={{ row: index, column: columnIndex }}
                        onEnter={moveFocus}
                      />
                    </td>
                  ))}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>

      <div className="qz-bulk-foot">
        <span className="qz-bulk-status" role="status">
          {statusText}
        </span>
        {summary !== undefined && <span className="qz-bulk-summary">{summary(rows)}</span>}
        <span className="qz-bulk-foot-buttons">
          <button type="button" className="qz-btn" disabled={saving} onClick={onCancel}>
            Cancel
          </button>
          <button
            type="button"
            className={buttonClass({ primary: true })}
            disabled={changes === 0 || problem !== null || saving}
            onClick={() => {
              save().catch((error: unknown) => console.error("Saving the table failed:", error));
            }}
          >
            {saving ? "Saving…" : saveLabel}
          </button>
        </span>
      </div>
    </section>
  );
}

function toggled(set: ReadonlySet<RowId>, id: RowId): Set<RowId> {
  const next = new Set(set);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

function cellClass<Row extends LibraryRow>(column: LibraryColumn<Row>, changed: boolean): string | undefined {
  const names = [(column.type === "number" || column.type === "checkbox") && "is-center", changed && "is-changed"].filter(Boolean);
  return names.length === 0 ? undefined : names.join(" ");
}

interface CategoryBarProps {
  categories: readonly string[];
  countOf: (name: string) => number;
  newCategory: string;
  onNewCategory: (text: string) => void;
  onAdd: () => void;
  onMove: (index: number, step: 1 | -1) => void;
  /** False when the name is refused. */
  onRename: (index: number, name: string) => boolean;
  onRemove: (index: number) => void;
}

function CategoryBar({ categories, countOf, newCategory, onNewCategory, onAdd, onMove, onRename, onRemove }: CategoryBarProps) {
  return (
    <div className="qz-bulk-categories">
      <span className="qz-bulk-label">Categories</span>
      {categories.length === 0 && <span className="qz-bulk-none">None yet.</span>}
      {categories.map((name, index) => (
        <CategoryChip
          key={name}
          name={name}
          number={index + 1}
          count={countOf(name)}
          first={index === 0}
          last={index === categories.length - 1}
          onMove={(step) => onMove(index, step)}
          onRename={(next) => onRename(index, next)}
          onRemove={() => onRemove(index)}
        />
      ))}
      <input
        type="text"
        className="qz-bulk-input"
        placeholder="New category"
        aria-label="New category name"
        value={newCategory}
        onChange={(event) => onNewCategory(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== "Enter") return;
          event.preventDefault();
          if (newCategory.trim() !== "") onAdd();
        }}
      />
      <button type="button" className="qz-btn qz-btn-sm" disabled={newCategory.trim() === ""} onClick={onAdd}>
        Add
      </button>
    </div>
  );
}

interface CategoryChipProps {
  name: string;
  number: number;
  count: number;
  first: boolean;
  last: boolean;
  onMove: (step: 1 | -1) => void;
  onRename: (name: string) => boolean;
  onRemove: () => void;
}

function CategoryChip({ name, number, count, first, last, onMove, onRename, onRemove }: CategoryChipProps) {
  // Keyed by the name, so a rename starts a fresh chip.
  const [draft, setDraft] = useState(name);
  return (
    <span className="qz-bulk-chip">
      <button type="button" className="qz-bulk-chip-move" aria-label={`Move ${name} earlier`} title={`Move ${name} earlier`} disabled={first} onClick={() => onMove(-1)}>
        ‹
      </button>
      <input
        type="text"
        className="qz-bulk-chip-name"
        aria-label={`Category ${number} name`}
        size={Math.max(6, draft.length)}
        value={draft}
        onChange={(event) => setDraft(event.target.value)}
        onBlur={() => {
          if (!onRename(draft)) setDraft(name);
        }}
        onKeyDown={(event) => {
          if (event.key !== "Enter") return;
          event.preventDefault();
          event.currentTarget.blur();
        }}
      />
      <span className="qz-bulk-chip-count" title="Items in this category">
        {count}
      </span>
      <button type="button" className="qz-bulk-chip-move" aria-label={`Move ${name} later`} title={`Move ${name} later`} disabled={last} onClick={() => onMove(1)}>
        ›
      </button>
      <button type="button" className="qz-bulk-chip-remove" aria-label={`Remove ${name}`} title="Remove (its items move to No category)" onClick={onRemove}>
        <X size={12} aria-hidden="true" />
      </button>
    </span>
  );
}
