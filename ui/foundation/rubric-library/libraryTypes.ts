// The rubric library's records and the reader every stored item passes.

import { finiteOr, isRecord, nonEmptyText, textOr } from "../json/jsonValue";
import { readRubric, stripLibraryId, type Rubric } from "../model/rubric";

export const RUBRIC_STATUSES = Object.freeze([
  { id: "draft", label: "Draft" },
  { id: "ready", label: "Ready" },
  { id: "archived", label: "Archived" },
] as const);

export type RubricStatus = (typeof RUBRIC_STATUSES)[number]["id"];

export const UNTITLED_RUBRIC = "Untitled rubric";

export interface LibraryRubric {
  id: string;
  name: string;
  status: RubricStatus;
  createdAt: string;
  updatedAt: string;
  /** Never carries `libraryId`. */
  rubric: Rubric;
  project?: string;
  sourcePath?: string;
  sourceModified?: number;
  category?: string;
  order?: number;
}

export interface RubricLibrary {
  version: 1;
  items: LibraryRubric[];
}

export function isRubricStatus(value: unknown): value is RubricStatus {
  return RUBRIC_STATUSES.some((status) => status.id === value);
}

/** The item's name for a rubric: its trimmed title, or "Untitled rubric". */
export function libraryNameOf(rubric: Partial<Rubric> | null | undefined): string {
  const title = rubric?.assignmentInfo?.title;
  const trimmed = typeof title === "string" ? title.trim() : "";
  return trimmed === "" ? UNTITLED_RUBRIC : trimmed;
}

const optionalNumber = (value: unknown): number | undefined =>
  typeof value === "number" && Number.isFinite(value) ? value : undefined;

/** One stored item, or null when it lacks an id; a missing rubric reads as an empty one. */
export function readLibraryRubric(value: unknown): LibraryRubric | null {
  if (!isRecord(value) || typeof value.id !== "string" || value.id === "") return null;
  const rubric = stripLibraryId(readRubric(value.rubric)) as Rubric;
  const item: LibraryRubric = {
    id: value.id,
    name: textOr(value.name, libraryNameOf(rubric)),
    status: isRubricStatus(value.status) ? value.status : "draft",
    createdAt: textOr(value.createdAt, ""),
    updatedAt: textOr(value.updatedAt, ""),
    rubric,
  };
  const project = nonEmptyText(value.project);
  if (project !== null) item.project = project;
  const sourcePath = nonEmptyText(value.sourcePath);
  if (sourcePath !== null) item.sourcePath = sourcePath;
  const sourceModified = optionalNumber(value.sourceModified);
  if (sourceModified !== undefined) item.sourceModified = sourceModified;
  const category = nonEmptyText(value.category);
  if (category !== null) item.category = category;
  const order = optionalNumber(value.order);
  if (order !== undefined) item.order = order;
  return item;
}

export const sourceModifiedOf = (item: LibraryRubric): number => finiteOr(item.sourceModified, 0);
