import * as XLSX from "@e965/xlsx";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it, vi } from "vitest";

import {
  buildClassList,
  MAX_CLASS_LIST_BYTES,
  NO_HEADER,
  NO_STUDENTS,
  readClassListFile,
  readClassListRows,
  validateStudents,
  type ParsedClassListSuccess,
} from "./classListReader";
import type { Student } from "./classListTypes";
import { craftZip } from "../../testing/zipFixtures";
import { rowsOf } from "./workbook/workbookAnswer";
import { answerFor, firstSheetRows } from "./workbook/workbookRows";

// The worker is not there under the test runner: the same checks and row reader answer in place.
vi.mock("./workbook/workbookClient", () => ({
  readWorkbookRows: (bytes: Uint8Array) => answerFor(bytes).then(rowsOf),
}));

type Rows = (string | number | boolean)[][];

function workbook(rows: Rows, bookType: "xlsx" | "biff8" = "xlsx", extraSheets: Rows[] = []): Uint8Array {
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "Roster");
  extraSheets.forEach((sheet, index) => XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(sheet), `More ${index}`));
  return new Uint8Array(XLSX.write(book, { type: "array", bookType }) as ArrayBuffer);
}

const HEADER = ["Component", "ID", "Name", "Program", "Level", "Campus", "Status", "Email"];
const student = (id: string | number, name: string, email = "a@b.example") => ["LEC", id, name, "MUSF", "01", "North", "Active", email];

async function read(rows: Rows, bookType: "xlsx" | "biff8" = "xlsx", extraSheets: Rows[] = []) {
  return readClassListFile({ name: "list.xlsx", bytes: workbook(rows, bookType, extraSheets) });
}

async function readOk(rows: Rows, bookType: "xlsx" | "biff8" = "xlsx"): Promise<ParsedClassListSuccess> {
  const parsed = await read(rows, bookType);
  if (!parsed.success) throw new Error(parsed.error);
  return parsed;
}

describe("readClassListFile", () => {
  it.each(["xlsx", "biff8"] as const)("reads the sample layout from %s", async (bookType) => {
    const sample = readFileSync(join(__dirname, "../../..", "public", "Example-Class-List.xlsx"));
    const { rows } = firstSheetRows(new Uint8Array(sample));
    const parsed = await readOk(rows, bookType);
    expect(parsed.students).toHaveLength(12);
    expect(parsed.students[0]).toEqual({
      component: "LEC",
      id: "800214351",
      name: "Abernathy, Mira",
      email: "mira.abernathy@students.example.org",
      program: "MUSF",
      level: "01",
      campus: "Lakeside",
      status: "Active",
    });
    expect(parsed.courseMetadata).toEqual({
      courseCode: "MUS1402",
      courseName: "Harmony and Notation I",
      section: "Section 010",
      campus: "Lakeside Campus",
      professors: "Dana Whitfield, Omar Castellano",
      instructor: "Dana Whitfield, Omar Castellano",
      term: "Fall 2025",
      hours: "42",
      gradeScale: "Letter Grades (A+ to F)",
      department: "Department of Music Studies",
      totalStudents: 12,
    });
    expect(parsed.headers).toEqual(HEADER);
    expect(parsed.message).toBe(`Parsed 12 students from ${parsed.totalRows} rows.`);
    expect(parsed.tableInfo.dataEndRow - parsed.tableInfo.dataStartRow + 1).toBe(12);
  });

  it.each<[string, Rows, (parsed: ParsedClassListSuccess) => void]>([
    [
      "a title row naming four of the words is taken as the header",
      [["Student id, name, email and program list"], ["ID", "Name", "Email", "Program"], ["1", "Ann", "a@b.example", "X"]],
      (parsed) => {
        expect(parsed.tableInfo.headerRow).toBe(0);
        // The real header row becomes the block's first row, and the one title cell gives every column.
        expect(parsed.dataRows).toBe(2);
        expect(parsed.students.map((s) => s.id)).toEqual(["ID", "1"]);
      },
    ],
    [
      "the rightmost cell naming a field gives its column",
      [["Valid ID", "Name", "ID", "Email", "Program"], ["x", "Ann", "42", "a@b.example", "P"]],
      (parsed) => expect(parsed.students[0]?.id).toBe("42"),
    ],
    [
      "a first row of two cells is a block of one; a thin row later ends the block",
      [HEADER, ["", "7", "Solo"], student("8", "Late")],
      (parsed) => expect(parsed.students.map((s) => s.id)).toEqual(["7"]),
    ],
    [
      "the total line and everything after it are not read",
      [HEADER, student("1", "Ann"), student("2", "Bo"), ["Total Students: 2"], student("3", "After")],
      (parsed) => {
        expect(parsed.students.map((s) => s.id)).toEqual(["1", "2"]);
        expect(parsed.dataRows).toBe(2);
      },
    ],
    [
      "rows without an id or a name are dropped; duplicates are kept",
      [HEADER, student("", "No id"), student("5", ""), student("6", "Cy"), student("6", "Cy again")],
      (parsed) => expect(parsed.students.map((s) => s.name)).toEqual(["Cy", "Cy again"]),
    ],
    [
      "numbers read as their text, 0 as empty",
      [HEADER, ["LEC", 800123, "Num", 0, 2, "", "", ""]],
      (parsed) => expect(parsed.students[0]).toMatchObject({ id: "800123", program: "", level: "2" }),
    ],
    [
      "a header as the last row gives no students",
      [["Fall 2026"], HEADER],
      (parsed) => expect(parsed.students).toEqual([]),
    ],
    [
      "blank rows of the sheet do not count as rows",
      [["Winter 2027"], [], [], HEADER, student("1", "Ann")],
      (parsed) => {
        expect(parsed.tableInfo.headerRow).toBe(1);
        expect(parsed.totalRows).toBe(3);
        expect(parsed.courseMetadata.term).toBe("Winter 2027");
      },
    ],
  ])("%s", async (_name, rows, check) => {
    check(await readOk(rows));
  });

  it("fails without a header row in the first sheet, even when a later sheet has one, naming the words it looked for", async () => {
    const parsed = await read([["Nothing here"], ["a", "b", "c"]], "xlsx", [[HEADER, student("1", "Ann")]]);
    expect(parsed).toEqual({
      success: false,
      error: `${NO_HEADER} Looked for a row naming at least 4 of Component, ID, Name, Email, Program, Level, Campus and Status; none of the first sheet's 2 rows does.`,
      students: [],
    });
  });

  it.each<[string, () => Uint8Array, string]>([
    ["an empty first sheet", () => workbook([]), `${NO_HEADER} The first sheet of the workbook is empty.`],
    ["a picture renamed .xlsx", () => new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46, 0x49, 0x46, 0]), "The file is not an Excel workbook: it is a JPEG picture."],
    [
      "a zip bomb",
      () => craftZip([{ name: "xl/workbook.xml", data: "<workbook/>" }, { name: "xl/sharedStrings.xml", data: new Uint8Array(8 * 1024 * 1024) }]),
      "The workbook holds far more than a class list, so it is not read: its part xl/sharedStrings.xml would unpack to",
    ],
  ])("says what is wrong with %s", async (_name, bytes, error) => {
    const parsed = await readClassListFile({ name: "list.xlsx", bytes: bytes() });
    expect(parsed.success).toBe(false);
    expect(!parsed.success && parsed.error).toContain(error);
  });

  it("fails on bytes that are no workbook, and refuses files over 20 MiB unread", async () => {
    const broken = await readClassListFile({ name: "x.xlsx", bytes: new Uint8Array([0x50, 0x4b, 3, 4, 9, 9, 9]) });
    expect(broken.success).toBe(false);
    const arrayBuffer = vi.fn();
    const huge = await readClassListFile({ name: "huge.xlsx", size: MAX_CLASS_LIST_BYTES + 1, arrayBuffer });
    expect(huge).toMatchObject({ success: false, students: [] });
    expect(!huge.success && huge.error).toContain("huge.xlsx");
    expect(arrayBuffer).not.toHaveBeenCalled();
  });
});

describe("course metadata", () => {
  const metadata = (...head: Rows) => {
    const parsed = readClassListRows([...head, HEADER, student("1", "Ann")]);
    if (!parsed.success) throw new Error(parsed.error);
    return parsed.courseMetadata;
  };

  it.each<[string, Partial<Record<string, string>>]>([
    ["ABC123 \u2013 Title (Fall) Section 2 - North", { courseCode: "ABC123", courseName: "Title", section: "Section 2", campus: "North Campus" }],
    ["ABC123 - Title - North Campus", { campus: "North Campus", courseName: "Title - North Campus" }],
    ["ABC123 - Only one dash", { courseCode: "ABC123", campus: "", courseName: "Only one dash" }],
    ["DES200 - Street Intersection Design Section 4 - South", { courseName: "Street Inter", section: "Section 4" }],
    ["Not a course line - lower case", { courseCode: "" }],
  ])("course line %s", (line, expected) => {
    expect(metadata([line])).toMatchObject(expected);
  });

  it("reads labels, the later one winning, and a term with its season's capital", () => {
    const found = metadata(
      ["X1 - First"],
      ["fall 2020"],
      ["Summer 2024"],
      ["School-Dept:", "", "School of Arts"],
      ["Professors:", "", "Dana W."],
      ["Hours:", 42],
      ["Grade Scale:", "Letters"],
      ["Delivery Dept:", "Music"],
      ["Professor's Signature:", "Not a name"],
      ["Y2 - Second"],
    );
    expect(found).toMatchObject({
      term: "Summer 2024",
      department: "Music",
      professors: "Dana W.",
      instructor: "Dana W.",
      hours: "42",
      gradeScale: "Letters",
      courseCode: "X1",
    });
  });

  it("a later label without a value empties the earlier one", () => {
    expect(metadata(["Hours:", 42], ["Grade Scale:", "Letters"], ["Credit Hours:"], ["Professor:", "Kim"], ["Professors:", ""])).toMatchObject({
      hours: "",
      gradeScale: "Letters",
      professors: "",
      instructor: "",
    });
  });
});

describe("validateStudents", () => {
  const s = (id: string, name: string, email = ""): Student => ({
    component: "",
    id,
    name,
    email,
    program: "P",
    level: "",
    campus: "",
    status: "",
  });

  it("counts, flags duplicates, missing fields and bad e-mail in student order", () => {
    const result = validateStudents([s("1", "Ann", "ann@x.example"), s("1", "Ann twin"), s("", "No id", "bad@mail"), s("3", "")]);
    expect(result.issues).toEqual(["Row 2: Duplicate ID 1", "Row 3: Missing ID", "Row 3: Bad Email bad@mail", "Row 4: Missing Name"]);
    expect(result).toMatchObject({ totalStudents: 4, validStudents: 1, duplicateIds: ["1"], invalidEmails: ["bad@mail"], validationScore: 25 });
    expect(result.completeness).toMatchObject({ withId: 3, withName: 3, withEmail: 2, withProgram: 4, withLevel: 0 });
  });

  it("scores an empty list 0 and a bad e-mail keeps the student valid", () => {
    expect(validateStudents([]).validationScore).toBe(0);
    expect(validateStudents([s("1", "A", "a b@c.d")]).validationScore).toBe(100);
  });
});

describe("buildClassList", () => {
  const parsedOf = (rows: Rows): ParsedClassListSuccess => {
    const parsed = readClassListRows(rows);
    if (!parsed.success) throw new Error(parsed.error);
    return parsed;
  };

  it("fills defaults, progress and the file's facts", () => {
    const now = new Date("2026-03-01T10:00:00Z");
    const list = buildClassList(parsedOf([HEADER, student("1", "Ann"), student("1", "Twin")]), { name: "a.xlsx", size: 99 }, now);
    expect(Object.keys(list)).toEqual(["students", "gradingProgress", "fileName", "fileSize", "importTime", "courseMetadata", "validation"]);
    expect(list.gradingProgress).toEqual([
      { status: "pending", lastModified: null, gradeType: null },
      { status: "pending", lastModified: null, gradeType: null },
    ]);
    expect(list.courseMetadata).toMatchObject({
      courseCode: "IMPORTED",
      courseName: "Excel Import",
      section: "DEFAULT",
      programType: "degree",
      professors: "TBD",
      instructor: "TBD",
      term: "TBD",
      totalStudents: 2,
    });
    expect(list).toMatchObject({ fileName: "a.xlsx", fileSize: 99, importTime: now.toISOString() });
    expect(list.validation).toEqual({ validationScore: 50, issues: ["Row 2: Duplicate ID 1"] });
  });

  it("refuses a list without students", () => {
    expect(() => buildClassList(parsedOf([HEADER]), { name: "a.xlsx", size: 1 })).toThrow(NO_STUDENTS);
  });
});
