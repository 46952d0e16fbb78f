// The one reading of a grade book that comes from outside (a session, a
// project file, an import): each known list and object of its kind or its
// neutral value, each other known field of its kind or left out, entries
// that are not objects dropped, every id a text, unknown members kept apart
// under `UNKNOWN_MEMBERS`. It recounts nothing and fills no editing defaults; a grade
// book already in shape comes back as the same object, and so does every
// part of one that needs no change.

import { ABSENT, idText, optionalBoolean, optionalNumber, optionalText, revised, type Fields, type Fix } from "../../json/fieldReaders";
import { isRecord, textOf } from "../../json/jsonValue";
import { declaredMembers, keptApart } from "../../json/unknownMembers";
import type { GradeEntry, GradeItem, GradeRow, GradeRows, Gradebook, GradebookMetadata, GradebookStudent } from "./gradebookTypes";

const ITEM = declaredMembers<GradeItem>()("id", "name", "shortName", "maxPoints", "weight", "bonus", "canExceed", "scheme", "category", "created");
const STUDENT = declaredMembers<GradebookStudent>()("id", "name", "email", "studentNumber", "program", "status", "_removedAt");
const ENTRY = declaredMembers<GradeEntry>()("rawScore", "adjustedScore", "percentage", "letterGrade", "penaltyCounted", "lastModified");
const METADATA = declaredMembers<GradebookMetadata>()(
  "courseName", "courseCode", "instructor", "section", "term", "created", "lastModified", "programType", "gradingPolicy",
  "selectedProjectId", "categories", "sessionOnly", "importedAt", "sourcePath", "passingThreshold",
);
const BOOK = declaredMembers<Gradebook>()("projects", "students", "grades", "metadata");

const timeOrNull = (value: unknown): Fix => (typeof value === "string" || value === null ? value : ABSENT);

/** A list's texts (numbers as their text), the same list when it holds only texts. */
function textList(value: unknown): Fix {
  if (!Array.isArray(value)) return ABSENT;
  if (value.every((entry) => typeof entry === "string")) return value;
  return value.filter((entry) => typeof entry === "string" || (typeof entry === "number" && Number.isFinite(entry))).map(textOf);
}

function readItem(item: Fields): GradeItem {
  const read = revised<GradeItem>(item, {
    name: textOf(item.name),
    shortName: optionalText(item.shortName),
    // Left out when missing or unreadable: the arithmetic counts such an item as 0, and a file keeps what it said.
    maxPoints: optionalNumber(item.maxPoints),
    weight: optionalNumber(item.weight),
    bonus: optionalBoolean(item.bonus),
    canExceed: optionalBoolean(item.canExceed),
    scheme: optionalText(item.scheme),
    category: optionalText(item.category),
    created: optionalText(item.created),
  });
  return keptApart(read, ITEM);
}

function readStudent(student: Fields): GradebookStudent {
  const read = revised<GradebookStudent>(student, {
    name: textOf(student.name),
    email: optionalText(student.email),
    studentNumber: optionalText(student.studentNumber),
    program: optionalText(student.program),
    status: optionalText(student.status),
    _removedAt: optionalText(student._removedAt),
  });
  return keptApart(read, STUDENT);
}

/**
 * The objects of a list, each with a text id: its own (as `ownId` reads it)
 * when no earlier entry holds it, else "<prefix>_<position from 1>" made
 * unique. Own ids are claimed first, so a made-up id never takes one that an
 * entry further down gives itself.
 */
function withIds<T extends { id: string }>(value: unknown, ownId: (entry: Fields) => string | null, prefix: string, read: (entry: Fields) => T): T[] {
  if (!Array.isArray(value)) return [];
  const list: unknown[] = value;
  const claimed = new Set<string>();
  const kept = list.map((entry) => {
    if (!isRecord(entry)) return null;
    const id = ownId(entry);
    if (id === null || claimed.has(id)) return "";
    claimed.add(id);
    return id;
  });
  let changed = false;
  const records: T[] = [];
  list.forEach((entry, index) => {
    const own = kept[index];
    if (!isRecord(entry) || own === null || own === undefined) {
      changed = true;
      return;
    }
    let id = own;
    if (id === "") {
      id = `${prefix}_${index + 1}`;
      for (let copy = 2; claimed.has(id); copy += 1) id = `${prefix}_${index + 1}_${copy}`;
      claimed.add(id);
    }
    const record = read(entry.id === id ? entry : { ...entry, id });
    if (record !== entry) changed = true;
    records.push(record);
  });
  // The same list when nothing in it changed: the pages compare it by identity.
  return changed ? records : (list as T[]);
}

const readItems = (value: unknown): GradeItem[] => withIds(value, (item) => idText(item.id) ?? idText(item.projectId), "project", readItem);
const readStudents = (value: unknown): GradebookStudent[] => withIds(value, (student) => idText(student.id), "student", readStudent);

/** A row's cells: an object is a mark (its fields as written, the undeclared ones kept apart), anything else no mark. */
function readRow(row: Fields): GradeRow {
  let next: GradeRow | null = null;
  // Keys rather than entries: a large book has tens of thousands of cells, and no pair need be made for each.
  for (const id of Object.keys(row)) {
    const cell = row[id];
    if (cell === null) continue;
    const read = isRecord(cell) ? keptApart(cell as GradeEntry, ENTRY) : null;
    if (read === cell) continue;
    next ??= { ...(row as GradeRow) };
    next[id] = read;
  }
  return next ?? (row as GradeRow);
}

/** The rows that are objects, each read. */
function readGrades(value: unknown): GradeRows {
  if (!isRecord(value)) return {};
  let next: GradeRows | null = null;
  for (const id of Object.keys(value)) {
    const row = value[id];
    const read = isRecord(row) ? readRow(row) : null;
    if (read === row) continue;
    next ??= { ...(value as GradeRows) };
    if (read === null) delete next[id];
    else next[id] = read;
  }
  return next ?? (value as GradeRows);
}

function readMetadata(value: unknown): GradebookMetadata {
  if (!isRecord(value)) return {};
  const selected = value.selectedProjectId;
  const read = revised<GradebookMetadata>(value, {
    courseName: optionalText(value.courseName),
    courseCode: optionalText(value.courseCode),
    instructor: optionalText(value.instructor),
    section: optionalText(value.section),
    term: optionalText(value.term),
    created: timeOrNull(value.created),
    lastModified: timeOrNull(value.lastModified),
    programType: optionalText(value.programType),
    gradingPolicy: optionalText(value.gradingPolicy),
    selectedProjectId: selected === undefined ? ABSENT : idText(selected),
    categories: textList(value.categories),
    sessionOnly: optionalBoolean(value.sessionOnly),
    importedAt: optionalText(value.importedAt),
    sourcePath: optionalText(value.sourcePath),
    passingThreshold: optionalNumber(value.passingThreshold),
  });
  return keptApart(read, METADATA);
}

/** True when `projects` and `students` are lists and `grades` is an object: how a grade book is told from other files. */
export function isGradebookShape(value: unknown): boolean {
  if (!isRecord(value)) return false;
  return Array.isArray(value.projects) && Array.isArray(value.students) && typeof value.grades === "object" && value.grades !== null;
}

/** Any value read as a grade book; one that is none reads as an empty one. */
export function readGradebook(value: unknown): Gradebook {
  const source = isRecord(value) ? value : {};
  const projects = readItems(source.projects);
  const students = readStudents(source.students);
  const grades = readGrades(source.grades);
  const metadata = readMetadata(source.metadata);
  const same = projects === source.projects && students === source.students && grades === source.grades && metadata === source.metadata;
  return keptApart(same ? (source as unknown as Gradebook) : { ...source, projects, students, grades, metadata }, BOOK);
}

/** A value read as a grade book when it has a grade book's lists, else null. */
export function readGradebookOrNull(value: unknown): Gradebook | null {
  return isGradebookShape(value) ? readGradebook(value) : null;
}
