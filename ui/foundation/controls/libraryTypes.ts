// The shapes a LibraryTable is given and answers.

import type { ReactNode } from "react";

export type LibraryColumnType = "text" | "number" | "select" | "date" | "time" | "checkbox" | "category";

/** What a cell holds: text, a number (or "" for a cleared number), or a tick. */
export type CellValue = string | number | boolean;

export type RowId = string | number;

/** Rows are plain objects, each with a unique `id`. */
export interface LibraryRow {
  readonly id: RowId;
}

export interface SelectOption {
  value: string | number;
  label: string;
}

export interface LibraryColumn<Row extends LibraryRow = LibraryRow> {
  /** The row field the column edits. */
  key: Extract<keyof Row, string>;
  /** The header text; also used in the messages. */
  label: string;
  type: LibraryColumnType;
  /** A blank value on any row blocks saving. */
  required?: boolean | undefined;
  /** True for a row whose cell may not be edited (also skipped by the bulk set). */
  readOnly?: ((row: Row) => boolean) | undefined;
  /** False keeps the column out of the bulk set; "text" columns are never in it. */
  bulk?: boolean | undefined;
  /** The choices of a "select" column. */
  options?: readonly SelectOption[] | undefined;
  min?: number | string | undefined;
  step?: number | string | undefined;
  placeholder?: string | undefined;
  /** A short text shown after the input, such as "%". */
  suffix?: string | undefined;
  /** The column's width: pixels as a number, or any CSS length. */
  width?: number | string | undefined;
}

export interface LibrarySave<Row extends LibraryRow> {
  /** The working rows in their order. */
  rows: Row[];
  /** The working category names, cleaned; absent when the category bar is off. */
  categories?: string[];
  /** The ids of the changed rows. */
  changedIds: Row["id"][];
}

export interface LibraryTableProps<Row extends LibraryRow> {
  title: ReactNode;
  intro?: ReactNode;
  columns: readonly LibraryColumn<Row>[];
  rows: readonly Row[];
  /** A list turns the category bar on. */
  categories?: readonly string[] | null | undefined;
  reorderable?: boolean | undefined;
  /** Shown in the footer for the working rows. */
  summary?: ((rows: Row[]) => ReactNode) | undefined;
  /** A problem text blocks saving. */
  validate?: ((rows: Row[]) => string | null | undefined | void) | undefined;
  /** Answering false keeps the table open for further editing. */
  onSave: (save: LibrarySave<Row>) => boolean | void | Promise<boolean | void>;
  onCancel: () => void;
  saveLabel?: string | undefined;
}
