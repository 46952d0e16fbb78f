// One editable cell of the library table, also used as the value of the bulk set.

import type { KeyboardEvent } from "react";

import { textOf } from "../json/jsonValue";
import { readInput } from "./libraryTableModel";
import { TypedDateInput } from "./TypedDateInput";
import type { CellValue, LibraryColumn, LibraryRow } from "./libraryTypes";

export interface CellPosition {
  row: number;
  column: number;
}

export interface LibraryCellProps<Row extends LibraryRow> {
  column: LibraryColumn<Row>;
  value: unknown;
  onValue: (value: CellValue) => void;
  label: string;
  categories: readonly string[];
  disabled?: boolean;
  /** Where the cell stands, for moving with Enter; absent for the bulk value. */
  position?: CellPosition;
  onEnter?: (position: CellPosition, backwards: boolean) => void;
}

export function LibraryCell<Row extends LibraryRow>({ column, value, onValue, label, categories, disabled = false, position, onEnter }: LibraryCellProps<Row>) {
  const place = position === undefined ? {} : { "data-row": position.row, "data-col": position.column };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key !== "Enter" || position === undefined || onEnter === undefined) return;
    event.preventDefault();
    onEnter(position, event.shiftKey);
  };

  if (column.type === "checkbox") {
    return (
      <input
        type="checkbox"
        className="qz-bulk-check"
        aria-label={label}
        checked={value === true}
        disabled={disabled}
        onChange={(event) => onValue(event.target.checked)}
        onKeyDown={onKeyDown}
        {...place}
      />
    );
  }

  if (column.type === "select" || column.type === "category") {
    const choices =
      column.type === "category"
        ? [{ value: "", label: "No category" }, ...categories.map((name) => ({ value: name, label: name }))]
        : (column.options ?? []).map((option) => ({ value: String(option.value), label: option.label }));
    const current = textOf(value);
    // A value outside the choices is shown as it is rather than as the first choice.
    const shown = choices.some((choice) => choice.value === current) ? choices : [{ value: current, label: current }, ...choices];
    const pick = (text: string): void => {
      const option = column.options?.find((candidate) => String(candidate.value) === text);
      onValue(column.type === "select" && option !== undefined ? option.value : text);
    };
    return (
      <select className="qz-bulk-input" aria-label={label} value={current} disabled={disabled} onChange={(event) => pick(event.target.value)} {...place}>
        {shown.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.label}
          </option>
        ))}
      </select>
    );
  }

  if (column.type === "date" || column.type === "time") {
    return (
      <span className="qz-bulk-input-wrap">
        <TypedDateInput kind={column.type} className="qz-bulk-input" aria-label={label} value={textOf(value)} disabled={disabled} onChange={(typed) => onValue(readInput(column.type, typed))} onKeyDown={onKeyDown} {...place} />
      </span>
    );
  }
  const hasSuffix = column.suffix !== undefined && column.suffix !== "";
  return (
    <span className={hasSuffix ? "qz-bulk-input-wrap has-suffix" : "qz-bulk-input-wrap"}>
      <input
        type={column.type === "number" ? "number" : "text"}
        className={column.type === "number" ? "qz-bulk-input is-number" : "qz-bulk-input"}
        aria-label={label}
        value={textOf(value)}
        disabled={disabled}
        min={column.min}
        step={column.step}
        placeholder={column.placeholder}
        onChange={(event) => onValue(readInput(column.type, event.target.value))}
        onKeyDown={onKeyDown}
        {...place}
      />
      {hasSuffix && (
        <span className="qz-bulk-suffix" aria-hidden="true">
          {column.suffix}
        </span>
      )}
    </span>
  );
}
