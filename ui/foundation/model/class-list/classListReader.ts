// Class lists as the college's records system exports them: a few lines about
// the course, a table of students, a total line and signature lines. This
// module reads the rows of the first sheet; the workbook itself is opened in a
// worker (workbookClient.ts), never on the page.

import { isClassListFileName, NOT_A_CLASS_LIST_FILE } from "./classListFileTypes";
import { STUDENT_FIELDS, type ClassList, type CourseMetadata, type GradingProgress, type Student, type StudentField } from "./classListTypes";
import { readWorkbookRows, type CellPlace, type SheetCell } from "./workbook/workbookClient";


/** Workbooks above this size are not opened at all. */
export const MAX_CLASS_LIST_BYTES = 20 * 1024 * 1024;

export const NO_HEADER = "Couldn\u2019t locate the student table header.";
export const NO_STUDENTS = "No valid student records found in Excel file";
const HEADER_WORDS_NEEDED = 4;
const FILLED_CELLS_IN_A_ROW = 3;
const METADATA_ROWS = 15;

/** What the sheet's head says about the course, before defaults. */
export interface ParsedCourseMetadata {
  courseCode: string;
  courseName: string;
  section: string;
  campus: string;
  professors: string;
  instructor: string;
  term: string;
  hours: string;
  gradeScale: string;
  department: string;
  totalStudents: number;
}

/**
 * The cells of the student table whose formula has no stored value: by
 * column (its header as the sheet writes it) over every row of the table, and
 * by student read (its place in `students`).
 */
export interface UnstoredFormulas {
  columns: { header: string; fields: StudentField[]; cells: number }[];
  students: { student: number; fields: StudentField[] }[];
}

export interface ParsedClassListSuccess {
  success: true;
  students: Student[];
  courseMetadata: ParsedCourseMetadata;
  totalRows: number;
  dataRows: number;
  headers: string[];
  tableInfo: { found: true; headerRow: number; dataStartRow: number; dataEndRow: number };
  message: string;
  /** Only when the table has such cells. */
  unstoredFormulas?: UnstoredFormulas;
}

export interface ParsedClassListFailure {
  success: false;
  error: string;
  students: Student[];
}

export type ParsedClassList = ParsedClassListSuccess | ParsedClassListFailure;

export interface ClassListValidation {
  totalStudents: number;
  validStudents: number;
  issues: string[];
  completeness: {
    withId: number;
    withName: number;
    withEmail: number;
    withProgram: number;
    withLevel: number;
    withCampus: number;
    withStatus: number;
  };
  duplicateIds: string[];
  invalidEmails: string[];
  missingRequired: string[];
  validationScore: number;
}

/** A chosen file (a browser File) or bytes read from the project. */
export type ClassListSource = { name: string; bytes: Uint8Array } | { name: string; size: number; arrayBuffer(): Promise<ArrayBuffer> };

/** A cell as text: numbers as their decimal text, the number 0 and empty cells as "". */
export function cellText(cell: SheetCell | undefined): string {
  if (cell === undefined || cell === null || cell === "" || cell === 0) return "";
  return String(cell).trim();
}

const isFilled = (cell: SheetCell | undefined): boolean => String(cell ?? "").trim() !== "";

/** Where the cells whose formula has no stored value are: row index to its columns. */
type Unstored = ReadonlyMap<number, ReadonlySet<number>>;
const NONE: Unstored = new Map();

function unstoredByRow(places: readonly CellPlace[]): Unstored {
  const byRow = new Map<number, Set<number>>();
  for (const [row, column] of places) byRow.set(row, (byRow.get(row) ?? new Set()).add(column));
  return byRow;
}

// A formula without a stored value is a filled cell whose value is missing, so its row stays in the table.
const filledCount = (row: readonly SheetCell[], unstored: ReadonlySet<number> | undefined = undefined): number =>
  row.filter((cell, column) => isFilled(cell) || unstored?.has(column) === true).length;
const joined = (row: readonly SheetCell[]): string => row.map((cell) => String(cell ?? "")).join(" ");

function findHeaderRow(rows: readonly (readonly SheetCell[])[]): number {
  return rows.findIndex((row) => {
    const text = joined(row).toLowerCase();
    return STUDENT_FIELDS.filter((word) => text.includes(word)).length >= HEADER_WORDS_NEEDED;
  });
}

/** The block of student rows below the header: [start, end) as row indexes. */
function studentBlock(rows: readonly (readonly SheetCell[])[], headerRow: number, unstored: Unstored): [number, number] {
  const start = headerRow + 1;
  const first = rows[start];
  if (first === undefined) return [start, start];
  // A first row with too few cells is still read: it may be the only student.
  if (filledCount(first, unstored.get(start)) < FILLED_CELLS_IN_A_ROW) return [start, start + 1];
  let end = start;
  while (filledCount(rows[end] ?? [], unstored.get(end)) >= FILLED_CELLS_IN_A_ROW) end++;
  return [start, end];
}

/** The column of each field; when several header cells name a field, the rightmost wins. */
function columnsOf(headers: readonly SheetCell[]): Partial<Record<StudentField, number>> {
  const columns: Partial<Record<StudentField, number>> = {};
  headers.forEach((cell, index) => {
    const text = String(cell ?? "").toLowerCase();
    for (const field of STUDENT_FIELDS) if (text.includes(field)) columns[field] = index;
  });
  return columns;
}

function readStudent(row: readonly SheetCell[], columns: Partial<Record<StudentField, number>>): Student {
  const student = {} as Student;
  for (const field of STUDENT_FIELDS) {
    const column = columns[field];
    student[field] = column === undefined ? "" : cellText(row[column]);
  }
  return student;
}

const TERM = /(?<![\p{L}\p{N}_])(Fall|Winter|Spring|Summer)\s+(\d{4})(?!\d)/u;
const COURSE_LINE = /^[A-Z0-9]+\s*[-\u2013]/;
const PROFESSORS_LABEL = /\bprofessors?:/i;
const SECTION_WORD = /\bsection\s+(\w+)/i;

/** The value of a label: the first filled cell to its right. */
function valueAfter(cells: readonly string[], labelAt: number): string {
  return cells.slice(labelAt + 1).find((cell) => cell !== "") ?? "";
}

function readCourseLine(cell: string, metadata: ParsedCourseMetadata): void {
  const pieces = cell.split(/[-\u2013]/).map((piece) => piece.trim());
  metadata.courseCode = pieces[0] ?? "";
  const title = pieces
    .slice(1)
    .join(" - ")
    .replace(/\([^)]*\)/g, "")
    .trim();
  const section = SECTION_WORD.exec(title);
  if (section !== null) metadata.section = `Section ${section[1] ?? ""}`;
  const last = pieces[pieces.length - 1] ?? "";
  if (pieces.length >= 3 && last !== "") metadata.campus = /campus$/i.test(last) ? last : `${last} Campus`;
  const cut = title.toLowerCase().indexOf("section");
  metadata.courseName = (cut < 0 ? title : title.slice(0, cut)).trim();
}

export function readCourseMetadata(rows: readonly (readonly SheetCell[])[], totalStudents: number): ParsedCourseMetadata {
  const metadata: ParsedCourseMetadata = {
    courseCode: "",
    courseName: "",
    section: "",
    campus: "",
    professors: "",
    instructor: "",
    term: "",
    hours: "",
    gradeScale: "",
    department: "",
    totalStudents,
  };
  for (const row of rows.slice(0, METADATA_ROWS)) {
    const cells = row.map((cell) => String(cell ?? "").trim());
    const term = TERM.exec(cells.join(" "));
    if (term !== null) metadata.term = `${term[1] ?? ""} ${term[2] ?? ""}`;
    const firstCell = cells[0] ?? "";
    if (metadata.courseCode === "" && COURSE_LINE.test(firstCell)) readCourseLine(firstCell, metadata);
    const professorsAt = cells.findIndex((cell) => PROFESSORS_LABEL.test(cell));
    if (professorsAt >= 0) {
      metadata.professors = valueAfter(cells, professorsAt);
      metadata.instructor = metadata.professors;
    }
    const hoursAt = cells.findIndex((cell) => cell.includes("Hours:"));
    if (hoursAt >= 0) metadata.hours = valueAfter(cells, hoursAt);
    const scaleAt = cells.findIndex((cell) => cell.includes("Grade Scale:"));
    if (scaleAt >= 0) metadata.gradeScale = valueAfter(cells, scaleAt);
    const departmentAt = cells.findIndex((cell) => cell.toLowerCase().includes("dept:"));
    if (departmentAt >= 0) metadata.department = valueAfter(cells, departmentAt);
  }
  return metadata;
}

const HEADER_WORDS = ["Component", "ID", "Name", "Email", "Program", "Level", "Campus", "Status"];

/** The reader's sentence, then what was looked for and what the sheet held instead. */
export function headerNotFoundText(rowCount: number): string {
  if (rowCount === 0) return `${NO_HEADER} The first sheet of the workbook is empty.`;
  const words = `${HEADER_WORDS.slice(0, -1).join(", ")} and ${HEADER_WORDS[HEADER_WORDS.length - 1] ?? ""}`;
  const found = rowCount === 1 ? "the first sheet's only row does not" : `none of the first sheet's ${rowCount} rows does`;
  return `${NO_HEADER} Looked for a row naming at least ${HEADER_WORDS_NEEDED} of ${words}; ${found}.`;
}

/** The fields of a table row whose cells hold a formula without a stored value. */
function unstoredFields(columns: Partial<Record<StudentField, number>>, unstored: ReadonlySet<number> | undefined): StudentField[] {
  if (unstored === undefined) return [];
  return STUDENT_FIELDS.filter((field) => {
    const column = columns[field];
    return column !== undefined && unstored.has(column);
  });
}

/** The table's cells without a stored value, in the columns that give a field; undefined when there are none. */
function tableUnstored(
  header: readonly SheetCell[],
  columns: Partial<Record<StudentField, number>>,
  block: readonly [number, number],
  unstored: Unstored,
  studentRows: readonly number[],
): UnstoredFormulas | undefined {
  const fieldColumns = new Set(Object.values(columns));
  const cells = new Map<number, number>();
  for (let row = block[0]; row < block[1]; row++) {
    for (const column of unstored.get(row) ?? []) if (fieldColumns.has(column)) cells.set(column, (cells.get(column) ?? 0) + 1);
  }
  if (cells.size === 0) return undefined;
  const students = studentRows
    .map((row, student) => ({ student, fields: unstoredFields(columns, unstored.get(row)) }))
    .filter((entry) => entry.fields.length > 0);
  const fieldsOf = (column: number): StudentField[] => STUDENT_FIELDS.filter((field) => columns[field] === column);
  const columnList = [...cells]
    .sort(([a], [b]) => a - b)
    .map(([column, count]) => ({ header: String(header[column] ?? "").trim(), fields: fieldsOf(column), cells: count }));
  return { columns: columnList, students };
}

/**
 * Reads the rows of a sheet (blank rows already left out) into students and
 * course details; `unstoredCells` are the places of cells whose formula has
 * no stored value, which read as "".
 */
export function readClassListRows(rows: readonly (readonly SheetCell[])[], unstoredCells: readonly CellPlace[] = []): ParsedClassList {
  const headerRow = findHeaderRow(rows);
  const header = rows[headerRow];
  if (header === undefined) return { success: false, error: headerNotFoundText(rows.length), students: [] };
  const unstored = unstoredCells.length === 0 ? NONE : unstoredByRow(unstoredCells);
  const [start, end] = studentBlock(rows, headerRow, unstored);
  const columns = columnsOf(header);
  const read = rows
    .slice(start, end)
    .map((row, offset) => ({ row: start + offset, student: readStudent(row, columns) }))
    .filter(({ student }) => student.id !== "" && student.name !== "");
  const students = read.map(({ student }) => student);
  const unstoredFormulas = tableUnstored(header, columns, [start, end], unstored, read.map(({ row }) => row));
  return {
    success: true,
    students,
    courseMetadata: readCourseMetadata(rows, students.length),
    totalRows: rows.length,
    dataRows: end - start,
    headers: header.map((cell) => String(cell ?? "")),
    tableInfo: { found: true, headerRow, dataStartRow: start, dataEndRow: end - 1 },
    message: `Parsed ${students.length} students from ${rows.length} rows.`,
    ...(unstoredFormulas === undefined ? {} : { unstoredFormulas }),
  };
}

// A browser File has a bytes() method of its own: only a byte array counts as given bytes.
const givenBytes = (file: ClassListSource): Uint8Array | null => ("bytes" in file && file.bytes instanceof Uint8Array ? file.bytes : null);

async function bytesOf(file: ClassListSource): Promise<Uint8Array> {
  return givenBytes(file) ?? new Uint8Array(await (file as { arrayBuffer(): Promise<ArrayBuffer> }).arrayBuffer());
}

/** The size of a chosen file or of the given bytes. */
export const sourceSize = (file: ClassListSource): number => givenBytes(file)?.byteLength ?? (file as { size: number }).size;

export function tooLargeText(name: string): string {
  return `"${name}" is larger than 20 MB; class lists that large are not read.`;
}

/** Reads a workbook's first sheet as a class list; never throws. */
export async function readClassListFile(file: ClassListSource): Promise<ParsedClassList> {
  try {
    if (!isClassListFileName(file.name)) throw new Error(NOT_A_CLASS_LIST_FILE);
    if (sourceSize(file) > MAX_CLASS_LIST_BYTES) throw new Error(tooLargeText(file.name));
    const sheet = await readWorkbookRows(await bytesOf(file));
    return readClassListRows(sheet.rows, sheet.unstored);
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    console.error("The class list could not be read:", message);
    return { success: false, error: message, students: [] };
  }
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

const FIELD_LABEL: Record<StudentField, string> = {
  component: "Component",
  id: "ID",
  name: "Name",
  email: "Email",
  program: "Program",
  level: "Level",
  campus: "Campus",
  status: "Status",
};

/** What the reader says of the table as a whole: each column whose formulas have no stored value, and what to do. */
export function unstoredFormulaNotes(unstored: UnstoredFormulas | undefined): string[] {
  if (unstored === undefined || unstored.columns.length === 0) return [];
  const columns = unstored.columns.map(({ header, fields, cells }) => {
    const name = header === "" ? fields.map((field) => FIELD_LABEL[field]).join(", ") : header;
    const holds = cells === 1 ? "1 cell that holds a formula" : `${cells} cells that hold formulas`;
    const dropped = fields.includes("id") || fields.includes("name") ? "; rows without an ID or a name are left out" : "";
    return `The column \u201c${name}\u201d has ${holds} without a stored value, read as missing${dropped}.`;
  });
  return [...columns, "Open the workbook in a spreadsheet program and save it again, so that the values are stored with it."];
}

/**
 * Checks the students read. A cell whose formula has no stored value (as
 * `unstored` gives them) counts as missing: the student is not counted valid.
 */
export function validateStudents(students: readonly Student[], unstored?: UnstoredFormulas): ClassListValidation {
  const unstoredOf = new Map((unstored?.students ?? []).map((entry) => [entry.student, entry.fields]));
  const completeness = { withId: 0, withName: 0, withEmail: 0, withProgram: 0, withLevel: 0, withCampus: 0, withStatus: 0 };
  const issues: string[] = [];
  const duplicateIds: string[] = [];
  const invalidEmails: string[] = [];
  const seen = new Set<string>();
  let validStudents = 0;
  students.forEach((student, index) => {
    const row = index + 1;
    let valid = true;
    if (student.id !== "") {
      completeness.withId++;
      if (seen.has(student.id)) {
        duplicateIds.push(student.id);
        issues.push(`Row ${row}: Duplicate ID ${student.id}`);
        valid = false;
      }
      seen.add(student.id);
    } else {
      issues.push(`Row ${row}: Missing ID`);
      valid = false;
    }
    if (student.name !== "") completeness.withName++;
    else {
      issues.push(`Row ${row}: Missing Name`);
      valid = false;
    }
    if (student.email !== "") {
      completeness.withEmail++;
      if (!EMAIL.test(student.email)) {
        invalidEmails.push(student.email);
        issues.push(`Row ${row}: Bad Email ${student.email}`);
      }
    }
    for (const field of unstoredOf.get(index) ?? []) {
      issues.push(`Row ${row}: Missing ${FIELD_LABEL[field]} (a formula without a stored value)`);
      valid = false;
    }
    if (student.program !== "") completeness.withProgram++;
    if (student.level !== "") completeness.withLevel++;
    if (student.campus !== "") completeness.withCampus++;
    if (student.status !== "") completeness.withStatus++;
    if (valid) validStudents++;
  });
  return {
    totalStudents: students.length,
    validStudents,
    issues,
    completeness,
    duplicateIds,
    invalidEmails,
    missingRequired: [],
    validationScore: students.length === 0 ? 0 : Math.round((validStudents / students.length) * 100),
  };
}

const orDefault = (value: string | undefined, fallback: string): string => (value === undefined || value === "" ? fallback : value);

/** The session's class list from a successful read; throws when it has no students. */
export function buildClassList(parsed: ParsedClassListSuccess, file: { name: string; size: number }, now = new Date()): ClassList {
  const validation = validateStudents(parsed.students, parsed.unstoredFormulas);
  const notes = unstoredFormulaNotes(parsed.unstoredFormulas);
  if (parsed.students.length === 0) throw new Error(notes.length === 0 ? NO_STUDENTS : [`${NO_STUDENTS}.`, ...notes].join(" "));
  const sheet = parsed.courseMetadata;
  const professors = orDefault(sheet.professors, "TBD");
  const courseMetadata: CourseMetadata = {
    courseCode: orDefault(sheet.courseCode, "IMPORTED"),
    courseName: orDefault(sheet.courseName, "Excel Import"),
    section: orDefault(sheet.section, "DEFAULT"),
    campus: sheet.campus,
    professors,
    instructor: orDefault(sheet.instructor, professors),
    term: orDefault(sheet.term, "TBD"),
    hours: sheet.hours,
    gradeScale: sheet.gradeScale,
    department: sheet.department,
    totalStudents: parsed.students.length,
    programType: "degree",
  };
  const pending = (): GradingProgress => ({ status: "pending", lastModified: null, gradeType: null });
  return {
    students: parsed.students.map((student) => ({ ...student })),
    gradingProgress: parsed.students.map(pending),
    fileName: file.name,
    fileSize: file.size,
    importTime: now.toISOString(),
    courseMetadata,
    // A score of 0 is kept as it is: a list with no valid student must not read as perfect.
    validation: { validationScore: validation.validationScore, issues: validation.issues, ...(notes.length === 0 ? {} : { notes }) },
  };
}
