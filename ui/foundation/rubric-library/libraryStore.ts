// The rubric library's operations. Items of a project are mirrored into its
// Rubrics folder after every change of their rubric (not awaited).

import { deleteProjectFile } from "../bridge/commands";
import { toErrorText } from "../bridge/errorText";
import { showMessage } from "../bridge/messages";
import { type Rubric, rubricJsonKey, stripLibraryId } from "../model/rubric";
import { samePath } from "../project/paths";
import { getProjectFolder } from "../project/projectSettings";
import { refreshProjectScan } from "../project/scanStore";
import { newLibraryId } from "./libraryItems";
import { mirrorRubricToProject } from "./libraryMirror";
import { changeLibraryItem, getCurrentProjectRubrics, getLibraryRubric, readRubricLibrary, writeRubricLibrary } from "./libraryState";
import { libraryNameOf, type LibraryRubric, type RubricStatus } from "./libraryTypes";

export {
  getCurrentProjectRubrics,
  getLibraryRubric,
  getRubricCategories,
  readRubricLibrary,
  setRubricCategories,
  subscribeRubricLibrary,
  writeRubricLibrary,
} from "./libraryState";
import { jsonCopy } from "../json/unknownMembers";
export { mirrorRubricToProject } from "./libraryMirror";

/** A plain deep copy without `libraryId`, the form the library stores. */
export function libraryCopy(rubric: Partial<Rubric> | null | undefined): Rubric {
  if (rubric === null || rubric === undefined) return {} as Rubric;
  return jsonCopy(stripLibraryId(rubric)) as Rubric;
}

function withTitle(rubric: Rubric, title: string): Rubric {
  return { ...rubric, assignmentInfo: { ...rubric.assignmentInfo, title } };
}

function startMirror(id: string): void {
  void mirrorRubricToProject(id);
}

export interface AddRubricOptions {
  status?: RubricStatus;
  name?: string;
  sourcePath?: string;
  sourceModified?: number;
  /** The project folder; the current one when not given, none for null. */
  project?: string | null;
}

/** Puts a new item first; an item of a project without a file is mirrored. */
export function addLibraryRubric(rubric: Partial<Rubric> | null | undefined, options: AddRubricOptions = {}): LibraryRubric {
  const now = new Date();
  let copy = libraryCopy(rubric);
  if (options.name !== undefined) copy = withTitle(copy, options.name);
  const project = options.project === undefined ? getProjectFolder() : options.project;
  const item: LibraryRubric = {
    id: newLibraryId(now.getTime()),
    name: libraryNameOf(copy),
    status: options.status ?? "draft",
    createdAt: now.toISOString(),
    updatedAt: now.toISOString(),
    rubric: copy,
  };
  if (project !== null && project !== "") item.project = project;
  if (options.sourcePath !== undefined) {
    item.sourcePath = options.sourcePath;
    item.sourceModified = options.sourceModified ?? now.getTime();
  }
  writeRubricLibrary([item, ...readRubricLibrary()]);
  if (item.project !== undefined && item.sourcePath === undefined) startMirror(item.id);
  return item;
}

/** Stores a changed rubric (an unchanged one is left alone) and mirrors it; false for an unknown id. */
export function updateLibraryRubric(id: string, rubric: Partial<Rubric>): boolean {
  const item = getLibraryRubric(id);
  if (item === null) return false;
  if (rubricJsonKey(rubric) === rubricJsonKey(item.rubric)) return true;
  const copy = libraryCopy(rubric);
  changeLibraryItem(id, (current) => ({ ...current, rubric: copy, name: libraryNameOf(copy), updatedAt: new Date().toISOString() }));
  if (item.project !== undefined) startMirror(id);
  return true;
}

export function renameLibraryRubric(id: string, title: string): LibraryRubric | null {
  const item = getLibraryRubric(id);
  if (item === null) return null;
  updateLibraryRubric(id, withTitle(item.rubric, title));
  return getLibraryRubric(id);
}

export function setLibraryRubricStatus(id: string, status: RubricStatus): boolean {
  return changeLibraryItem(id, (item) => ({ ...item, status, updatedAt: new Date().toISOString() }));
}

export function setLibraryRubricCategory(id: string, category: string | null | undefined): boolean {
  return changeLibraryItem(id, (item) => {
    const next = { ...item };
    if (typeof category === "string" && category.trim() !== "") next.category = category;
    else delete next.category;
    return next;
  });
}

/** The item at position i of the list gets `order` i + 1; the others keep theirs. */
export function reorderLibraryRubrics(ids: readonly string[]): void {
  const positions = new Map(ids.map((id, index) => [id, index + 1]));
  writeRubricLibrary(
    readRubricLibrary().map((item) => {
      const order = positions.get(item.id);
      return order === undefined ? item : { ...item, order };
    }),
  );
}

export function duplicateLibraryRubric(id: string): LibraryRubric | null {
  const item = getLibraryRubric(id);
  if (item === null) return null;
  return addLibraryRubric(item.rubric, { name: `${item.name} (copy)`, status: "draft" });
}

/**
 * Removes the item. An item with a file in a project is removed only once
 * the host has deleted that file; when it cannot, the user is told and the
 * item stays, so the next sync does not bring it back unannounced.
 */
export async function deleteLibraryRubric(id: string): Promise<boolean> {
  const item = getLibraryRubric(id);
  if (item === null) return false;
  const { project, sourcePath } = item;
  if (project !== undefined && sourcePath !== undefined) {
    try {
      await deleteProjectFile(project, sourcePath);
    } catch (error) {
      void showMessage(`"${sourcePath}" could not be deleted: ${toErrorText(error)}`, "error");
      return false;
    }
  }
  writeRubricLibrary(readRubricLibrary().filter((entry) => entry.id !== id));
  if (sourcePath !== undefined) void refreshProjectScan();
  return true;
}

/** The current project's item whose file is the path, or null. */
export function findLibraryRubricByPath(path: string | null | undefined): LibraryRubric | null {
  if (typeof path !== "string" || path === "") return null;
  return getCurrentProjectRubrics().find((item) => samePath(item.sourcePath, path)) ?? null;
}

export { findLibraryRubricByTitle, fileKey } from "./libraryItems";
