import * as XLSX from "@e965/xlsx";
import { describe, expect, it, vi } from "vitest";

import {
  CENTRAL_NAMES,
  encodedText,
  handWrittenWorkbook,
  ROSTER_HEADER,
  rosterCsv,
  rosterHtml,
  rosterRow,
  rosterWithUnstoredEmails,
  WESTERN_NAMES,
} from "../../testing/classListFiles";
import { NOT_A_CLASS_LIST_FILE } from "./classListFileTypes";
import { buildClassList, NO_STUDENTS, readClassListFile, validateStudents, type ParsedClassList, type ParsedClassListSuccess } from "./classListReader";
import { rowsOf } from "./workbook/workbookAnswer";
import { answerFor } from "./workbook/workbookRows";
import { UNDECODABLE_TEXT } from "./workbook/workbookText";

// The worker is not there under the test runner: the same checks and row reader answer in place.
vi.mock("./workbook/workbookClient", () => ({
  readWorkbookRows: (bytes: Uint8Array) => answerFor(bytes).then(rowsOf),
}));

function written(names: readonly string[], bookType: XLSX.BookType): Uint8Array {
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([ROSTER_HEADER, ...names.map(rosterRow)]), "Roster");
  return new Uint8Array(XLSX.write(book, { type: "array", bookType }) as ArrayBuffer);
}

function succeeded(parsed: ParsedClassList): ParsedClassListSuccess {
  if (!parsed.success) throw new Error(parsed.error);
  return parsed;
}

describe("a class list is an Excel workbook by its name, and what it holds is read right", () => {
  // Each file: its name, its bytes, and the names read from it (or the refusal's words).
  it.each<[string, string, () => Uint8Array, readonly string[] | { refused: string }]>([
    ["an .xlsx workbook", "roster.xlsx", () => written(CENTRAL_NAMES, "xlsx"), CENTRAL_NAMES],
    ["an old .xls workbook", "roster.xls", () => written(WESTERN_NAMES, "biff8"), WESTERN_NAMES],
    ["a UTF-8 CSV without a mark, named .xls", "roster.xls", () => encodedText(rosterCsv(CENTRAL_NAMES), "utf-8"), CENTRAL_NAMES],
    ["a UTF-8 CSV with its mark, named .xls", "roster.xls", () => encodedText(rosterCsv(CENTRAL_NAMES), "utf-8 with mark"), CENTRAL_NAMES],
    ["a UTF-16 CSV with its mark, named .xls", "roster.xls", () => encodedText(rosterCsv(CENTRAL_NAMES), "utf-16le with mark"), CENTRAL_NAMES],
    ["a Windows-1252 CSV, named .xls", "roster.xls", () => encodedText(rosterCsv(WESTERN_NAMES), "windows-1252"), WESTERN_NAMES],
    ["a UTF-8 HTML table, named .xls", "roster.xls", () => encodedText(rosterHtml(CENTRAL_NAMES), "utf-8"), CENTRAL_NAMES],
    ["an XML spreadsheet, named .xls", "roster.xls", () => written(CENTRAL_NAMES, "xlml"), CENTRAL_NAMES],
    ["a UTF-8 CSV named .XLSX", "ROSTER.XLSX", () => encodedText(rosterCsv(CENTRAL_NAMES), "utf-8"), CENTRAL_NAMES],
    [
      "text in neither UTF-8 nor Windows-1252, named .xls",
      "roster.xls",
      () => Uint8Array.from([...encodedText(rosterCsv(WESTERN_NAMES), "windows-1252"), 0x01, 0x02, 0x81]),
      { refused: UNDECODABLE_TEXT },
    ],
    ["a CSV", "roster.csv", () => encodedText(rosterCsv(CENTRAL_NAMES), "utf-8"), { refused: NOT_A_CLASS_LIST_FILE }],
    ["an OpenDocument spreadsheet", "roster.ods", () => written(CENTRAL_NAMES, "ods"), { refused: NOT_A_CLASS_LIST_FILE }],
    ["a workbook without an extension", "roster", () => written(CENTRAL_NAMES, "xlsx"), { refused: NOT_A_CLASS_LIST_FILE }],
  ])("%s", async (_kind, name, bytes, expected) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const parsed = await readClassListFile({ name, bytes: bytes() });
    if ("refused" in expected) {
      expect(parsed).toEqual({ success: false, error: expected.refused, students: [] });
      return;
    }
    const read = succeeded(parsed);
    expect(read.students.map((student) => student.name)).toEqual(expected);
    expect(read.students[0]?.email).toBe("student0@college.example");
    expect(validateStudents(read.students).validationScore).toBe(100);
    expect(read.unstoredFormulas).toBeUndefined();
  });
});

describe("formulas without a stored value", () => {
  const names = ["Dvořák, Antonín", "Lindqvist, Ana", "Okafor, Ben", "Park, Cy"];

  it("count as missing, lower the data quality, and the read says which column holds them", async () => {
    const read = succeeded(await readClassListFile({ name: "scripted.xlsx", bytes: rosterWithUnstoredEmails(names) }));
    expect(read.students.map((student) => [student.name, student.email])).toEqual(names.map((name) => [name, ""]));
    expect(read.unstoredFormulas?.columns).toEqual([{ header: "Email", fields: ["email"], cells: 4 }]);
    const validation = validateStudents(read.students, read.unstoredFormulas);
    expect(validation.validationScore).toBe(0);
    expect(validation.issues).toEqual(names.map((_name, index) => `Row ${index + 1}: Missing Email (a formula without a stored value)`));
    const list = buildClassList(read, { name: "scripted.xlsx", size: 1 });
    expect(list.validation).toEqual({
      validationScore: 0,
      issues: validation.issues,
      notes: [
        "The column \u201cEmail\u201d has 4 cells that hold formulas without a stored value, read as missing.",
        "Open the workbook in a spreadsheet program and save it again, so that the values are stored with it.",
      ],
    });
  });

  it("stored values are read as before, and only the students with a missing one lose the full mark", async () => {
    const rows = names.map(rosterRow).map((row, index) => {
      const email = row[7] ?? "";
      return index === 2 ? [...row.slice(0, 7), { formula: "LOWER(C4)" }] : [...row.slice(0, 7), { formula: "LOWER(C2)", stored: email }];
    });
    const read = succeeded(await readClassListFile({ name: "mixed.xlsx", bytes: handWrittenWorkbook([ROSTER_HEADER, ...rows]) }));
    expect(read.students.map((student) => student.email)).toEqual(["student0@college.example", "student1@college.example", "", "student3@college.example"]);
    expect(read.unstoredFormulas?.students).toEqual([{ student: 2, fields: ["email"] }]);
    expect(validateStudents(read.students, read.unstoredFormulas).validationScore).toBe(75);
  });

  it("keep a row in the student table, and ids that are such formulas leave no student, saying why", async () => {
    // Two cells with values and three formulas without: still a row of the table, not its end.
    const thin = ["LEC", "", "", "", "", "", "", ""].map((cell, column) => (column >= 5 ? { formula: "A1" } : cell));
    const rows = [ROSTER_HEADER, ["LEC", { formula: "ROW()" }, "Lindqvist, Ana", "MUSF", "01", "North", "Active", "ana@college.example"], thin];
    const read = succeeded(await readClassListFile({ name: "ids.xlsx", bytes: handWrittenWorkbook(rows) }));
    expect(read.students).toEqual([]);
    expect(read.dataRows).toBe(2);
    expect(read.unstoredFormulas?.columns.map(({ header, cells }) => [header, cells])).toEqual([
      ["ID", 1],
      ["Campus", 1],
      ["Status", 1],
      ["Email", 1],
    ]);
    expect(() => buildClassList(read, { name: "ids.xlsx", size: 1 })).toThrow(
      `${NO_STUDENTS}. The column \u201cID\u201d has 1 cell that holds a formula without a stored value, read as missing; rows without an ID or a name are left out.`,
    );
  });
});
