// The grade book as an Excel workbook: one sheet "Gradebook", a heading row,
// then one row per student in stored order. The spreadsheet library is
// loaded only when a workbook is written, so it stays out of the first chunk.

import { effectiveScore, entryPercent } from "../../foundation/model/gradebook/gradeCells";
import { NO_FINAL_GRADE } from "../../foundation/model/gradebook/gradebookTypes";
import { shownLetter } from "./gradebookModel";
import { nonEmptyText } from "../../foundation/json/jsonValue";
import type { FinalGrade, Gradebook } from "../../foundation/model/gradebook/gradebookTypes";

export const WORKBOOK_SHEET = "Gradebook";
export const WORKBOOK_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

/** A cell: a number, a text, or null for an empty cell. */
export type SheetCell = string | number | null;

export function gradebookSheetRows(book: Gradebook, finalGrades: ReadonlyMap<string, FinalGrade>, programType: string): SheetCell[][] {
  const heading: SheetCell[] = ["Student ID", "Student Number", "Student Name", "Email", "Program"];
  for (const item of book.projects) heading.push(`${item.name} (Points)`, `${item.name} (%)`, `${item.name} (Letter)`);
  heading.push("Final %", "Final Grade");

  const rows = book.students.map((student) => {
    const row: SheetCell[] = [student.id, nonEmptyText(student.studentNumber), nonEmptyText(student.name), nonEmptyText(student.email), nonEmptyText(student.program)];
    const cells = book.grades[student.id];
    for (const item of book.projects) {
      const entry = cells?.[item.id];
      if (entry === null || entry === undefined) row.push(null, null, null);
      else row.push(effectiveScore(entry), entryPercent(entry), nonEmptyText(shownLetter(item, entry, programType)));
    }
    const final = finalGrades.get(student.id) ?? NO_FINAL_GRADE;
    row.push(final.percentage, final.letter);
    return row;
  });
  return [heading, ...rows];
}

/** The .xlsx file's bytes. */
export async function writeWorkbook(rows: SheetCell[][]): Promise<Uint8Array> {
  const XLSX = await import("@e965/xlsx");
  const sheet = XLSX.utils.aoa_to_sheet(rows);
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, sheet, WORKBOOK_SHEET);
  const bytes: unknown = XLSX.write(workbook, { type: "array", bookType: "xlsx", compression: true });
  return new Uint8Array(bytes as ArrayBuffer);
}
