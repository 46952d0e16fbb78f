// Writes a library rubric into its project's Rubrics folder. A new file's path
// is reserved on the item before the write, so that no other rubric takes the
// name and the folder sync does not drop the item meanwhile.

import { writeProjectFile } from "../bridge/commands";
import { toErrorText } from "../bridge/errorText";
import { rubricFileText } from "../model/rubric";
import { joinPath, samePath, stripLongPathPrefix } from "../project/paths";
import { PROJECT_FOLDERS } from "../project/projectSettings";
import { getScanState, refreshProjectScan } from "../project/scanStore";
import { chooseMirrorPath } from "./libraryItems";
import { changeLibraryItem, getLibraryRubric, readRubricLibrary } from "./libraryState";
import type { LibraryRubric } from "./libraryTypes";

// Orders the mirror writes, so that a failed write knows whether a later one of the same item succeeded.
let writeSequence = 0;
const lastSuccess = new Map<string, number>();

function hasScanOf(project: string): boolean {
  const scan = getScanState();
  return scan.contents !== null && samePath(scan.path, project);
}

function takenPaths(project: string): Set<string> {
  const taken = new Set<string>();
  const scan = getScanState();
  if (scan.contents !== null && samePath(scan.path, project)) {
    for (const file of scan.contents.rubrics) taken.add(file.path.toLowerCase());
  }
  for (const item of readRubricLibrary()) {
    if (item.sourcePath !== undefined) taken.add(item.sourcePath.toLowerCase());
  }
  return taken;
}

function withoutSource(item: LibraryRubric): LibraryRubric {
  const next = { ...item };
  delete next.sourcePath;
  delete next.sourceModified;
  return next;
}

/** Writes the item's rubric to its file in its project, choosing a free name the first time. */
export async function mirrorRubricToProject(id: string): Promise<void> {
  let item = getLibraryRubric(id);
  if (item === null || item.project === undefined) return;
  const project = item.project;
  if (item.sourcePath === undefined && !hasScanOf(project)) {
    // A name chosen without knowing the folder's files could replace one of them.
    await refreshProjectScan();
    item = getLibraryRubric(id);
    if (item === null || item.project === undefined || !samePath(item.project, project)) return;
    if (item.sourcePath === undefined && !hasScanOf(project)) {
      console.warn(`Rubric "${item.name}" was not saved to the project folder:`, "the folder could not be read.");
      return;
    }
  }
  let path = item.sourcePath;
  const newlyChosen = path === undefined;
  if (path === undefined) {
    const chosen = chooseMirrorPath(joinPath(project, PROJECT_FOLDERS.rubrics), item.name, takenPaths(project));
    changeLibraryItem(id, (current) => ({ ...current, sourcePath: chosen, sourceModified: Date.now() }));
    path = chosen;
  }
  const started = ++writeSequence;
  const rubric = getLibraryRubric(id)?.rubric ?? item.rubric;
  try {
    const written = await writeProjectFile(project, path, rubricFileText(rubric));
    lastSuccess.set(id, ++writeSequence);
    changeLibraryItem(id, (current) => ({ ...current, sourcePath: String(stripLongPathPrefix(written)), sourceModified: Date.now() }));
    if (newlyChosen) void refreshProjectScan();
  } catch (error) {
    // A later write of the same item that succeeded meanwhile has made the file: the path stays.
    const overtaken = (lastSuccess.get(id) ?? 0) > started;
    if (newlyChosen && !overtaken) changeLibraryItem(id, withoutSource);
    console.warn(`Rubric "${item.name}" was not saved to the project folder:`, toErrorText(error));
  }
}
