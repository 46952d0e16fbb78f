// Keeps the library in step with a project's Rubrics folder: a file more than
// 3 s newer than the library's copy replaces it (a new file becomes a new
// item), and an item whose file has been gone for more than 30 s is dropped.

import { readProjectText } from "../bridge/commands";
import { readRubricFile, stripLibraryId, type Rubric } from "../model/rubric";
import { samePath } from "../project/paths";
import type { ProjectFileEntry } from "../bridge/projectTypes";
import { addLibraryRubric, libraryCopy } from "./libraryStore";
import { changeLibraryItem, readRubricLibrary, writeRubricLibrary } from "./libraryState";
import { libraryNameOf, sourceModifiedOf, type LibraryRubric } from "./libraryTypes";

/** A file counts as changed only when written this long after the library's copy. */
export const NEWER_FILE_MARGIN_MS = 3000;
/** An item's file must be missing this long before the item is dropped. */
export const MISSING_FILE_GRACE_MS = 30_000;

export interface FolderSyncOptions {
  read?: (path: string) => Promise<string>;
  now?: () => number;
}

function itemOfFile(project: string, path: string): LibraryRubric | undefined {
  return readRubricLibrary().find((item) => samePath(item.project, project) && samePath(item.sourcePath, path));
}

async function rubricAt(path: string, read: (path: string) => Promise<string>): Promise<Rubric | null> {
  try {
    return readRubricFile(await read(path));
  } catch {
    return null;
  }
}

const isCurrent = (item: LibraryRubric | undefined, file: ProjectFileEntry): boolean =>
  item !== undefined && file.modified <= sourceModifiedOf(item) + NEWER_FILE_MARGIN_MS;

export async function syncRubricsFromProject(
  project: string,
  files: readonly ProjectFileEntry[],
  { read = readProjectText, now = Date.now }: FolderSyncOptions = {},
): Promise<void> {
  for (const file of files) {
    if (isCurrent(itemOfFile(project, file.path), file)) continue;
    const rubric = await rubricAt(file.path, read);
    if (rubric === null) continue;
    // Looked up again: the library may have changed while the file was read.
    const item = itemOfFile(project, file.path);
    if (isCurrent(item, file)) continue;
    if (item !== undefined) {
      const copy = libraryCopy(stripLibraryId(rubric));
      changeLibraryItem(item.id, (current) => ({
        ...current,
        rubric: copy,
        name: libraryNameOf(copy),
        sourceModified: file.modified,
        updatedAt: new Date(file.modified).toISOString(),
      }));
      continue;
    }
    if (readRubricLibrary().some((entry) => samePath(entry.sourcePath, file.path))) continue;
    addLibraryRubric(rubric, { status: "ready", sourcePath: file.path, sourceModified: file.modified, project });
  }

  const cutoff = now() - MISSING_FILE_GRACE_MS;
  const items = readRubricLibrary();
  const kept = items.filter(
    (item) =>
      !samePath(item.project, project) ||
      item.sourcePath === undefined ||
      files.some((file) => samePath(file.path, item.sourcePath)) ||
      sourceModifiedOf(item) >= cutoff,
  );
  if (kept.length !== items.length) writeRubricLibrary(kept);
}
