// The one reading of a class list that comes from outside (a session opened,
// restored or imported, a workbook just read): each known field of its kind
// or its neutral value, students that are not objects dropped together with
// the progress entry at their place, every id a text, unknown members kept
// apart under `UNKNOWN_MEMBERS`.
// A class list already in shape comes back as the same object, and so does
// every part of one that needs no change.

import { isRecord, numberOf, textOf } from "../../json/jsonValue";
import { ABSENT, objectList, optionalNumber, optionalText, revised } from "../../json/fieldReaders";
import { declaredMembers, keptApart } from "../../json/unknownMembers";
import {
  STUDENT_FIELDS,
  type ClassList,
  type ClassListValidationNote,
  type CourseMetadata,
  type GradingProgress,
  type GradingSession,
  type ReloadEntry,
  type Student,
} from "./classListTypes";

type Fields = Record<string, unknown>;

const COURSE_TEXTS = ["courseCode", "courseName", "section", "campus", "instructor", "professors", "term", "hours", "gradeScale", "department", "programType"] as const;
const OPTIONAL_STUDENT_TEXTS = ["studentNumber", "firstName", "lastName", "_removedAt"] as const;

const STUDENT = declaredMembers<Student>()(...STUDENT_FIELDS, ...OPTIONAL_STUDENT_TEXTS);
const PROGRESS = declaredMembers<GradingProgress>()("status", "lastModified", "gradeType");
const COURSE = declaredMembers<CourseMetadata>()(...COURSE_TEXTS, "totalStudents");
const VALIDATION = declaredMembers<ClassListValidationNote>()("validationScore", "issues", "notes");
const RELOAD = declaredMembers<ReloadEntry>()("fileName", "reloadTime", "added", "updated");
const CLASS_LIST = declaredMembers<ClassList>()("students", "gradingProgress", "courseMetadata", "fileName", "fileSize", "importTime", "validation", "reloadHistory");
const GRADING_SESSION = declaredMembers<GradingSession>()("active", "classListData", "currentStudentIndex", "currentStudent", "startedAt");

function readStudentFields(student: Fields): Student {
  const read = revised<Student>(student, {
    ...Object.fromEntries(STUDENT_FIELDS.map((field) => [field, textOf(student[field])])),
    ...Object.fromEntries(OPTIONAL_STUDENT_TEXTS.map((field) => [field, optionalText(student[field])])),
  });
  return keptApart(read, STUDENT);
}

/** A student record, or null for anything that is not an object. */
export function readStudent(value: unknown): Student | null {
  return isRecord(value) ? readStudentFields(value) : null;
}

const PENDING: Readonly<GradingProgress> = Object.freeze({ status: "pending", lastModified: null, gradeType: null });

/** A progress entry; one that is not an object reads as a new student's, so the entries after it keep their students. */
function readProgress(value: unknown): GradingProgress {
  if (!isRecord(value)) return { ...PENDING };
  const { status, lastModified, gradeType } = value;
  const read = revised<GradingProgress>(value, {
    status: typeof status === "string" ? status : PENDING.status,
    lastModified: typeof lastModified === "string" ? lastModified : null,
    gradeType: gradeType === "draft" || gradeType === "final" ? gradeType : null,
  });
  return keptApart(read, PROGRESS);
}

/** The same list when every entry came back as it was. */
function sameOr<T>(source: unknown, read: T[]): T[] {
  return Array.isArray(source) && source.length === read.length && read.every((entry, index) => entry === source[index]) ? (source as T[]) : read;
}

/**
 * The students that are objects and, position by position, their progress:
 * a progress entry belongs to the student at its place, so a dropped
 * student takes its entry with it. Entries past the last student are kept.
 */
function readRoster(students: unknown, progress: unknown): { students: Student[]; gradingProgress: GradingProgress[] } {
  const studentList: unknown[] = Array.isArray(students) ? students : [];
  const progressList: unknown[] = Array.isArray(progress) ? progress : [];
  const keptStudents: Student[] = [];
  const keptProgress: GradingProgress[] = [];
  studentList.forEach((entry, index) => {
    const student = readStudent(entry);
    if (student === null) return;
    keptStudents.push(student);
    if (index < progressList.length) keptProgress.push(readProgress(progressList[index]));
  });
  for (const entry of progressList.slice(studentList.length)) keptProgress.push(readProgress(entry));
  return { students: sameOr(students, keptStudents), gradingProgress: sameOr(progress, keptProgress) };
}

function readCourseMetadata(value: unknown): unknown {
  if (!isRecord(value)) return ABSENT;
  const read = revised<CourseMetadata>(value, {
    ...Object.fromEntries(COURSE_TEXTS.map((field) => [field, optionalText(value[field])])),
    totalStudents: optionalNumber(value.totalStudents),
  });
  return keptApart(read, COURSE);
}

/** A list of texts: numbers as their text, other entries dropped; the same list when it needs no change. */
function textList(value: unknown): unknown[] {
  const entries: unknown[] = Array.isArray(value) ? value : [];
  return entries.every((entry) => typeof entry === "string") ? entries : entries.filter((entry) => typeof entry === "string" || typeof entry === "number").map(textOf);
}

function readValidation(value: unknown): unknown {
  if (!isRecord(value)) return ABSENT;
  const notes = Array.isArray(value.notes) ? textList(value.notes) : ABSENT;
  return keptApart(revised<ClassListValidationNote>(value, { validationScore: numberOf(value.validationScore) ?? 0, issues: textList(value.issues), notes }), VALIDATION);
}

const readReload = (entry: Fields): ReloadEntry =>
  keptApart(
    revised<ReloadEntry>(entry, {
      fileName: optionalText(entry.fileName),
      reloadTime: optionalText(entry.reloadTime),
      added: optionalNumber(entry.added),
      updated: optionalNumber(entry.updated),
    }),
    RELOAD,
  );

function readClassListFields(list: Fields): ClassList {
  const roster = readRoster(list.students, list.gradingProgress);
  const read = revised<ClassList>(list, {
    ...roster,
    courseMetadata: readCourseMetadata(list.courseMetadata),
    fileName: optionalText(list.fileName),
    fileSize: optionalNumber(list.fileSize),
    importTime: optionalText(list.importTime),
    validation: readValidation(list.validation),
    reloadHistory: objectList(list.reloadHistory, readReload) ?? ABSENT,
  });
  return keptApart(read, CLASS_LIST);
}

/** A class list, or null for anything that is not an object. */
export function readClassList(value: unknown): ClassList | null {
  return isRecord(value) ? readClassListFields(value) : null;
}

/** A batch grading session, or null for anything that is not an object. */
export function readGradingSession(value: unknown): GradingSession | null {
  if (!isRecord(value)) return null;
  const index = value.currentStudentIndex;
  const read = revised<GradingSession>(value, {
    active: value.active === true,
    classListData: readClassList(value.classListData),
    currentStudentIndex: typeof index === "number" && Number.isInteger(index) && index >= 0 ? index : 0,
    currentStudent: readStudent(value.currentStudent),
    startedAt: typeof value.startedAt === "string" ? value.startedAt : null,
  });
  return keptApart(read, GRADING_SESSION);
}
