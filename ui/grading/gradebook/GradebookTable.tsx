// The table of marks: one column per grade item with its editable header,
// one row per shown student, the final grade and the row's actions. Rows are
// memoised on their own cells and final grade, so typing a mark renders one
// row again, not the whole class.

import { Download, EllipsisVertical, FileUp, GraduationCap, Trash2, Upload } from "lucide-react";
import { memo, useMemo, useRef, useState, type FocusEvent, type KeyboardEvent, type MouseEvent } from "react";

import { DropdownMenu } from "../../foundation/controls";
import { effectiveScore, entryPercent, isPenalised } from "../../foundation/model/gradebook/gradeCells";
import { itemMaxPoints, itemWeight } from "../../foundation/model/gradebook/gradeItems";
import { shownLetter } from "./gradebookModel";
import { percentWithLetter } from "./gradebookHtml";
import type { FinalGrade, GradeEntry, GradeItem, GradeRow, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";
import { useColumnWindow } from "../../foundation/controls/useColumnWindow";
import { useRowWindow } from "../../foundation/controls/useRowWindow";
import { stringOf, textOf } from "../../foundation/json/jsonValue";

export type HeaderField = "name" | "maxPoints" | "weight";

export interface ItemActions {
  onHeaderSave: (itemId: string, field: HeaderField, text: string) => void;
  /** Answers false when the session check stops the edit. */
  onHeaderEditStart: () => Promise<boolean>;
  onExportItem: (item: GradeItem) => void;
  onImportItem: (item: GradeItem) => void;
  onImportFromGradingTool: (item: GradeItem) => void;
  onRemoveItem: (item: GradeItem) => void;
}

export interface CellActions {
  /** Answers false when the session check stops the edit. */
  onCellEditStart: (studentId: string, itemId: string) => Promise<boolean>;
  onCellSave: (studentId: string, itemId: string, text: string, unreadable: boolean) => void;
  onCellCancel: () => void;
  onOpenGrading: (studentId: string) => void;
  onRemoveStudent: (student: GradebookStudent) => void;
}

export interface GradebookTableProps {
  /** Both kept stable by the page: the rows compare them by identity. */
  itemActions: ItemActions;
  cellActions: CellActions;
  items: readonly GradeItem[];
  students: readonly GradebookStudent[];
  grades: Readonly<Record<string, GradeRow>>;
  finalGrades: ReadonlyMap<string, FinalGrade>;
  programType: string;
  threshold: number;
  /** The item whose cells may open the Grading Tool: the selected item while a rubric is loaded. */
  gradingItemId: string | null;
  editingCell: { studentId: string; itemId: string } | null;
}


function HeaderValue({
  item,
  field,
  label,
  suffix = "",
  onStart,
  onSave,
}: {
  item: GradeItem;
  field: HeaderField;
  label?: string;
  suffix?: string;
  onStart: () => Promise<boolean>;
  onSave: (itemId: string, field: HeaderField, text: string) => void;
}) {
  const [draft, setDraft] = useState<string | null>(null);
  const value = field === "name" ? stringOf(item.name) : String(field === "maxPoints" ? itemMaxPoints(item) : itemWeight(item));
  const start = async (): Promise<void> => {
    if (await onStart()) setDraft(value);
  };
  const finish = (save: boolean): void => {
    if (save && draft !== null) onSave(item.id, field, draft);
    setDraft(null);
  };
  const onKey = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === "Enter") finish(true);
    else if (event.key === "Escape") finish(false);
  };
  if (draft !== null) {
    return (
      <span className={`gradebook-header-field is-${field}`}>
        {label !== undefined && <span className="gradebook-header-label">{label}</span>}
        <input
          className="gradebook-header-input"
          type={field === "name" ? "text" : "number"}
          min={field === "name" ? undefined : 0}
          step="any"
          value={draft}
          aria-label={field === "name" ? "Item name" : label === "Wt" ? "Weight" : "Maximum points"}
          autoFocus
          onChange={(event) => setDraft(event.target.value)}
          onKeyDown={onKey}
          onBlur={() => finish(true)}
        />
      </span>
    );
  }
  if (field === "name") {
    return (
      <button type="button" className="gradebook-item-name" title="Click to edit project name" onClick={() => void start()}>
        {value === "" ? "Untitled item" : value}
      </button>
    );
  }
  return (
    <button type="button" className={`gradebook-header-field is-${field}`} title={`Click to edit ${label === "Wt" ? "the weight" : "the maximum"}`} onClick={() => void start()}>
      <span className="gradebook-header-label">{label}</span>
      <span className="gradebook-header-number">
        {value === "" ? "0" : value}
        {suffix}
      </span>
    </button>
  );
}

const ItemHeader = memo(function ItemHeader({ item, column, actions }: { item: GradeItem; column: number; actions: ItemActions }) {
  const details = [stringOf(item.shortName), stringOf(item.category), item.bonus === true ? "Bonus" : ""].filter((part) => part !== "");
  return (
    <th scope="col" className="gradebook-item-header" data-item-id={item.id} data-column={column}>
      <div className="gradebook-item-top">
        <HeaderValue item={item} field="name" onStart={actions.onHeaderEditStart} onSave={actions.onHeaderSave} />
        <DropdownMenu
          label="Project options"
          title="Project options"
          icon={EllipsisVertical}
          iconOnly
          items={[
            { label: "Export Grades", icon: Download, onClick: () => actions.onExportItem(item) },
            { label: "Import Grades", icon: Upload, onClick: () => actions.onImportItem(item) },
            { separator: true },
            { label: "Import from Grading Tool", icon: FileUp, onClick: () => actions.onImportFromGradingTool(item) },
            { label: "Remove Project", icon: Trash2, danger: true, onClick: () => actions.onRemoveItem(item) },
          ]}
        />
      </div>
      {details.length > 0 && <div className="gradebook-item-details">{details.join(" \u00b7 ")}</div>}
      <div className="gradebook-item-numbers">
        <HeaderValue item={item} field="maxPoints" label="Max" onStart={actions.onHeaderEditStart} onSave={actions.onHeaderSave} />
        <HeaderValue item={item} field="weight" label="Wt" suffix="%" onStart={actions.onHeaderEditStart} onSave={actions.onHeaderSave} />
      </div>
    </th>
  );
});

function CellEditor({ initial, onSave, onCancel }: { initial: string; onSave: (text: string, unreadable: boolean) => void; onCancel: () => void }) {
  const [draft, setDraft] = useState(initial);
  const [done, setDone] = useState(false);
  const finish = (input: HTMLInputElement, save: boolean): void => {
    if (done) return;
    setDone(true);
    if (save) onSave(draft, input.validity.badInput);
    else onCancel();
  };
  return (
    <input
      className="gradebook-cell-input"
      type="number"
      step="any"
      value={draft}
      aria-label="Mark"
      autoFocus
      onFocus={(event) => event.currentTarget.select()}
      onChange={(event) => setDraft(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === "Enter") finish(event.currentTarget, true);
        else if (event.key === "Escape") finish(event.currentTarget, false);
      }}
      onBlur={(event) => finish(event.currentTarget, true)}
    />
  );
}

interface GradeCellProps {
  item: GradeItem;
  column: number;
  entry: GradeEntry | null | undefined;
  studentId: string;
  programType: string;
  editing: boolean;
  gradingEnabled: boolean;
  actions: CellActions;
}

function GradeCell({ item, column, entry, studentId, programType, editing, gradingEnabled, actions }: GradeCellProps) {
  const points = effectiveScore(entry);
  const onClick = (event: MouseEvent<HTMLTableCellElement>): void => {
    if (editing || (event.target instanceof Element && event.target.closest(".gradebook-cell-menu, .qz-menu") !== null)) return;
    void actions.onCellEditStart(studentId, item.id);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTableCellElement>): void => {
    if (editing || event.target !== event.currentTarget || (event.key !== "Enter" && event.key !== " ")) return;
    event.preventDefault();
    void actions.onCellEditStart(studentId, item.id);
  };
  return (
    <td className={editing ? "gradebook-cell is-editing" : "gradebook-cell"} data-column={column} tabIndex={editing ? -1 : 0} onClick={onClick} onKeyDown={onKeyDown}>
      {/* Placed by the cell and its dots drawn by the style sheet: each element more in every cell weighs on each opening of a large book and on each frame after a typed mark. */}
      <DropdownMenu
        label="Grade cell menu"
        title={gradingEnabled ? "Grade cell options" : "Load this assignment's rubric to enable"}
        iconOnly
        disabled={!gradingEnabled}
        placedIn="gradebook-cell-menu"
        items={[{ label: "Open grading rubric", icon: GraduationCap, onClick: () => actions.onOpenGrading(studentId) }]}
      />
      {editing ? (
        <CellEditor
          initial={points === null ? "" : String(points)}
          onSave={(typed, unreadable) => actions.onCellSave(studentId, item.id, typed, unreadable)}
          onCancel={actions.onCellCancel}
        />
      ) : points === null ? (
        <span className="gradebook-no-mark">-</span>
      ) : (
        <>
          <span className="gradebook-mark">{`${points}/${itemMaxPoints(item)}`}</span>
          <span className="gradebook-mark-percent">{percentWithLetter(entryPercent(entry), shownLetter(item, entry, programType))}</span>
          {isPenalised(entry) && (
            <span className="gradebook-mark-penalty" title="The late penalty is counted in this grade">
              {textOf(entry?.rawScore)} before late penalty
            </span>
          )}
        </>
      )}
    </td>
  );
}

interface RowProps {
  position: number;
  student: GradebookStudent;
  row: GradeRow | undefined;
  /** The items drawn, from the item `firstColumn` on, with spacers where items are left out before and after. */
  items: readonly GradeItem[];
  firstColumn: number;
  spacers: { before: boolean; after: boolean };
  finalPercentage: number;
  finalLetter: string;
  failing: boolean;
  programType: string;
  editingItemId: string | null;
  gradingItemId: string | null;
  actions: CellActions;
}

const GradebookRow = memo(function GradebookRow({ position, student, row, items, firstColumn, spacers, finalPercentage, finalLetter, failing, programType, editingItemId, gradingItemId, actions }: RowProps) {
  const number = stringOf(student.studentNumber);
  const email = stringOf(student.email);
  return (
    <tr className={failing ? "gradebook-row is-failing" : "gradebook-row"} data-student-id={student.id} aria-rowindex={position + 1}>
      <td className="gradebook-position">{position}</td>
      <th scope="row" className="gradebook-student">
        <span className="gradebook-student-name">{stringOf(student.name)}</span>
        <span className="gradebook-student-id">{`ID: ${number === "" ? student.id : number}`}</span>
        <span className={email === "" ? "gradebook-student-email is-missing" : "gradebook-student-email"}>{email === "" ? "No email provided" : email}</span>
      </th>
      {spacers.before && <td className="gradebook-column-spacer" aria-hidden="true" />}
      {items.map((item, offset) => (
        <GradeCell
          key={item.id}
          item={item}
          column={firstColumn + offset}
          entry={row?.[item.id]}
          studentId={student.id}
          programType={programType}
          editing={editingItemId === item.id}
          gradingEnabled={gradingItemId === item.id}
          actions={actions}
        />
      ))}
      {spacers.after && <td className="gradebook-column-spacer" aria-hidden="true" />}
      <td className="gradebook-final">
        <span className="gradebook-final-percent">{finalPercentage}%</span>
        <span className="gradebook-final-letter">{finalLetter}</span>
      </td>
      <td className="gradebook-actions">
        <button type="button" className="qz-btn qz-btn-sm qz-btn-danger" title={`Remove ${stringOf(student.name)} from this gradebook`} onClick={() => actions.onRemoveStudent(student)}>
          <Trash2 size={14} aria-hidden="true" />
          Remove
        </button>
      </td>
    </tr>
  );
});

/** Stands in for rows that are not drawn. */
function SpacerRow({ height, columns }: { height: number; columns: number }) {
  return (
    <tr className="gradebook-spacer" aria-hidden="true">
      <td colSpan={columns} style={{ height }} />
    </tr>
  );
}

export function GradebookTable(props: GradebookTableProps) {
  const { items, students, grades, finalGrades, programType, threshold, gradingItemId, editingCell, itemActions, cellActions } = props;
  const body = useRef<HTMLTableSectionElement>(null);
  const head = useRef<HTMLTableSectionElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const editingIndex = editingCell === null ? null : students.findIndex((student) => student.id === editingCell.studentId);
  const shown = useRowWindow(students.length, body, box, editingIndex);
  // The column with the focus and its neighbours stay drawn, so Tab always finds the next cell.
  const [focusedColumn, setFocusedColumn] = useState<number | null>(null);
  const editingColumn = editingCell === null ? -1 : items.findIndex((item) => item.id === editingCell.itemId);
  const drawnColumns = useColumnWindow(items.length, head, box, editingColumn, focusedColumn);
  const { start: firstColumn, end: endColumn } = drawnColumns;
  const drawnItems = useMemo(() => items.slice(firstColumn, endColumn), [items, firstColumn, endColumn]);
  const spacersBefore = drawnColumns.before > 0;
  const spacersAfter = drawnColumns.after > 0;
  const spacers = useMemo(() => ({ before: spacersBefore, after: spacersAfter }), [spacersBefore, spacersAfter]);
  const onFocus = (event: FocusEvent<HTMLTableElement>): void => {
    const column = event.target instanceof Element ? event.target.closest("[data-column]")?.getAttribute("data-column") : null;
    setFocusedColumn(column === null || column === undefined ? null : Number(column));
  };
  const columns = drawnItems.length + 4 + (spacersBefore ? 1 : 0) + (spacersAfter ? 1 : 0);
  return (
    <div className="gradebook-scroll" ref={box}>
      <table className="gradebook-table" aria-rowcount={students.length + 1} aria-colcount={items.length + 4} onFocus={onFocus}>
        <thead ref={head}>
          <tr>
            <th scope="col" className="gradebook-position">
              #
            </th>
            <th scope="col" className="gradebook-student">
              Student
            </th>
            {spacersBefore && <th className="gradebook-column-spacer" aria-hidden="true" style={{ width: drawnColumns.before, minWidth: drawnColumns.before }} />}
            {drawnItems.map((item, offset) => (
              <ItemHeader key={item.id} item={item} column={firstColumn + offset} actions={itemActions} />
            ))}
            {spacersAfter && <th className="gradebook-column-spacer" aria-hidden="true" style={{ width: drawnColumns.after, minWidth: drawnColumns.after }} />}
            <th scope="col" className="gradebook-final">
              Final Grade
            </th>
            <th scope="col" className="gradebook-actions">
              Actions
            </th>
          </tr>
        </thead>
        <tbody ref={body}>
          {shown.before > 0 && <SpacerRow height={shown.before} columns={columns} />}
          {students.slice(shown.start, shown.end).map((student, offset) => {
            const index = shown.start + offset;
            const final = finalGrades.get(student.id) ?? { percentage: 0, letter: "N/A" };
            return (
              <GradebookRow
                key={student.id}
                position={index + 1}
                student={student}
                row={grades[student.id]}
                items={drawnItems}
                firstColumn={firstColumn}
                spacers={spacers}
                finalPercentage={final.percentage}
                finalLetter={final.letter}
                failing={final.letter !== "" && final.letter !== "N/A" && final.percentage < threshold}
                programType={programType}
                editingItemId={editingCell?.studentId === student.id ? editingCell.itemId : null}
                gradingItemId={gradingItemId}
                actions={cellActions}
              />
            );
          })}
          {shown.after > 0 && <SpacerRow height={shown.after} columns={columns} />}
        </tbody>
      </table>
    </div>
  );
}
