// The records the host's project commands answer, and their normalisers. The
// command wrappers pass every answer through these, so the rest of the
// interface may trust the shapes. This module imports nothing but the JSON
// readers, so the wrappers can use it without reaching above themselves.

import {
  finiteOr,
  isRecord,
  listOf,
  textList,
  textOr,
  textOrNull,
  type JsonObject,
} from "../json/jsonValue";

/** One file of a scan. */
export interface ProjectFileEntry {
  path: string;
  name: string;
  fileName: string;
  folder: string;
  modified: number;
}

/** One session file of an assignment. */
export interface SessionFileEntry extends ProjectFileEntry {
  version: string | null;
  students: number | null;
  graded: number | null;
}

/** The short description of an assignment. */
export interface AssignmentInfo {
  letter: string;
  number: number;
  name: string;
  description: string;
  category: string;
  order: number;
}

/** One assignment of a scan. */
export interface AssignmentSummary extends AssignmentInfo {
  path: string;
  details: JsonObject | null;
  folder: string;
  rubric: string | null;
  sessions: SessionFileEntry[];
  exports: ProjectFileEntry[];
  modified: number;
  detailsSaved: number;
}

export type ProjectCategories = JsonObject;

/** What a scan of a folder reports. */
export interface ProjectScan {
  path: string;
  name: string;
  isProject: boolean;
  rubrics: ProjectFileEntry[];
  sessions: ProjectFileEntry[];
  classLists: ProjectFileEntry[];
  gradebooks: ProjectFileEntry[];
  exports: ProjectFileEntry[];
  others: ProjectFileEntry[];
  missingFolders: string[];
  looseAssignmentFiles: number;
  assignments: AssignmentSummary[];
  categories: ProjectCategories;
  /** Present when the folder held more than a scan looks at, so the lists are not complete. */
  stoppedEarly?: true;
}

/** A folder or file that was moved or renamed: [from, to]. */
export type AssignmentMove = readonly [from: string, to: string];

export interface AssignmentUpdate {
  assignment: string;
  info: AssignmentInfo;
  /** Details members to set in its assignment.json, as plain JSON. */
  details?: JsonObject;
}

export interface ImportReport {
  placed: AssignmentMove[];
  already: string[];
  skipped: string[];
  errors: string[];
  merged: AssignmentMove[];
  kept: string[];
}

export interface DuplicateAssignmentGroup {
  code: string;
  keep: string;
  merge: string[];
}

export interface TidyPlan {
  loose: number;
  duplicates: DuplicateAssignmentGroup[];
  stray: number;
  duplicateRubrics: number;
  renames: AssignmentMove[];
  total: number;
}

export interface FeedbackFile {
  path: string;
  fileName: string;
  size: number;
}

/** What a project file is. */
export type ProjectFileKind = "assignment" | "rubric" | "session" | "classList" | "gradebook" | "export" | "other";

/** The scan used while no scan is there. */
export function emptyProjectScan(): ProjectScan {
  return {
    path: "",
    name: "",
    isProject: false,
    rubrics: [],
    sessions: [],
    classLists: [],
    gradebooks: [],
    exports: [],
    others: [],
    missingFolders: [],
    looseAssignmentFiles: 0,
    assignments: [],
    categories: {},
  };
}

const count = (value: unknown): number => Math.max(0, Math.trunc(finiteOr(value, 0)));
const countOrNull = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? count(value) : null);

export function readProjectFileEntry(value: unknown): ProjectFileEntry | null {
  if (!isRecord(value) || typeof value.path !== "string") return null;
  return {
    path: value.path,
    name: textOr(value.name, ""),
    fileName: textOr(value.fileName, ""),
    folder: textOr(value.folder, ""),
    modified: count(value.modified),
  };
}

export function readSessionFileEntry(value: unknown): SessionFileEntry | null {
  const entry = readProjectFileEntry(value);
  if (entry === null || !isRecord(value)) return null;
  return { ...entry, version: textOrNull(value.version), students: countOrNull(value.students), graded: countOrNull(value.graded) };
}

export function readAssignmentInfo(value: unknown): AssignmentInfo {
  const record = isRecord(value) ? value : {};
  return {
    letter: textOr(record.letter, ""),
    number: count(record.number),
    name: textOr(record.name, ""),
    description: textOr(record.description, ""),
    category: textOr(record.category, ""),
    order: count(record.order),
  };
}

export function readAssignmentSummary(value: unknown): AssignmentSummary | null {
  if (!isRecord(value) || typeof value.path !== "string") return null;
  return {
    path: value.path,
    details: isRecord(value.details) ? (value.details as JsonObject) : null,
    folder: textOr(value.folder, ""),
    ...readAssignmentInfo(value),
    rubric: textOrNull(value.rubric),
    sessions: listOf(value.sessions, readSessionFileEntry),
    exports: listOf(value.exports, readProjectFileEntry),
    modified: count(value.modified),
    detailsSaved: count(value.detailsSaved),
  };
}

/** A scan answer; anything that is not an object reads as the empty scan. */
export function readProjectScan(value: unknown): ProjectScan {
  if (!isRecord(value)) return emptyProjectScan();
  const files = (key: string) => listOf(value[key], readProjectFileEntry);
  return {
    path: textOr(value.path, ""),
    name: textOr(value.name, ""),
    isProject: value.isProject === true,
    rubrics: files("rubrics"),
    sessions: files("sessions"),
    classLists: files("classLists"),
    gradebooks: files("gradebooks"),
    exports: files("exports"),
    others: files("others"),
    missingFolders: textList(value.missingFolders),
    looseAssignmentFiles: count(value.looseAssignmentFiles),
    assignments: listOf(value.assignments, readAssignmentSummary),
    categories: isRecord(value.categories) ? (value.categories as JsonObject) : {},
    ...(value.stoppedEarly === true ? { stoppedEarly: true as const } : {}),
  };
}

export function readAssignmentMove(value: unknown): AssignmentMove | null {
  if (!Array.isArray(value) || value.length !== 2) return null;
  const [from, to] = value as unknown[];
  return typeof from === "string" && typeof to === "string" ? [from, to] : null;
}

export function readImportReport(value: unknown): ImportReport {
  const record = isRecord(value) ? value : {};
  return {
    placed: listOf(record.placed, readAssignmentMove),
    already: textList(record.already),
    skipped: textList(record.skipped),
    errors: textList(record.errors),
    merged: listOf(record.merged, readAssignmentMove),
    kept: textList(record.kept),
  };
}

export function readTidyPlan(value: unknown): TidyPlan {
  const record = isRecord(value) ? value : {};
  const group = (item: unknown): DuplicateAssignmentGroup | null =>
    isRecord(item) ? { code: textOr(item.code, ""), keep: textOr(item.keep, ""), merge: textList(item.merge) } : null;
  return {
    loose: count(record.loose),
    duplicates: listOf(record.duplicates, group),
    stray: count(record.stray),
    duplicateRubrics: count(record.duplicateRubrics),
    renames: listOf(record.renames, readAssignmentMove),
    total: count(record.total),
  };
}

export function readFeedbackFile(value: unknown): FeedbackFile | null {
  if (!isRecord(value) || typeof value.path !== "string") return null;
  return { path: value.path, fileName: textOr(value.fileName, ""), size: count(value.size) };
}
