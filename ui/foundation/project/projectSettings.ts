// The current project folder, the recent project folders and the active
// assignment, kept in the settings; and the folders that follow from them.

import { isRecord, textList } from "../json/jsonValue";
import { SETTING } from "../persistence/settingsKeys";
import { readJsonSetting, settingsStore, writeJsonSetting } from "../persistence/settingsStore";
import { createChangeSignal } from "../store/store";
import { joinPath, samePath } from "./paths";

export const PROJECT_FOLDERS = {
  assignments: "Assignments",
  rubrics: "Rubrics",
  sessions: "Sessions",
  exports: "Exports",
} as const;

export const RECENT_PROJECT_FOLDERS_LIMIT = 6;

const projectChanges = createChangeSignal();

/** Tells `listener` whenever the project, the recent folders or the active assignment change. */
export const subscribeProject = projectChanges.subscribe;

export function getProjectFolder(): string | null {
  const folder = settingsStore.getItem(SETTING.projectFolder);
  return folder === null || folder === "" ? null : folder;
}

export function getRecentProjectFolders(): string[] {
  return readJsonSetting(SETTING.recentProjectFolders, (value) => (Array.isArray(value) ? textList(value) : null), []);
}

function putFirst(path: string): void {
  const rest = getRecentProjectFolders().filter((entry) => entry.toLowerCase() !== path.toLowerCase());
  writeJsonSetting(SETTING.recentProjectFolders, [path, ...rest].slice(0, RECENT_PROJECT_FOLDERS_LIMIT));
}

/** Makes the path the current project (and the newest recent one); no path clears it. */
export function setProjectFolder(path: string | null | undefined): void {
  if (path === null || path === undefined || path === "") {
    settingsStore.removeItem(SETTING.projectFolder);
  } else {
    settingsStore.setItem(SETTING.projectFolder, path);
    putFirst(path);
  }
  projectChanges.notify();
}

export function rememberProjectFolder(path: string | null | undefined): void {
  if (path === null || path === undefined || path === "") return;
  putFirst(path);
  projectChanges.notify();
}

interface StoredAssignment {
  project: string;
  path: string;
}

function readStoredAssignment(value: unknown): StoredAssignment | null {
  if (!isRecord(value) || typeof value.project !== "string" || typeof value.path !== "string") return null;
  return { project: value.project, path: value.path };
}

/** The active assignment's folder, when it was chosen in the current project. */
export function getActiveAssignmentPath(): string | null {
  const stored = readJsonSetting(SETTING.activeAssignment, readStoredAssignment, null);
  if (stored === null || stored.path === "") return null;
  return samePath(stored.project, getProjectFolder()) ? stored.path : null;
}

export function setActiveAssignment(path: string | null | undefined): void {
  const project = getProjectFolder();
  if (path === null || path === undefined || path === "" || project === null) {
    settingsStore.removeItem(SETTING.activeAssignment);
  } else {
    writeJsonSetting(SETTING.activeAssignment, { project, path });
  }
  projectChanges.notify();
}

function workFolder(name: string): string | null {
  const assignment = getActiveAssignmentPath();
  if (assignment !== null) return joinPath(assignment, name);
  const project = getProjectFolder();
  return project === null ? null : joinPath(project, name);
}

/** Where native saves of downloads start: the active assignment's Exports, else the project's. */
export function getExportsFolder(): string | null {
  return workFolder(PROJECT_FOLDERS.exports);
}

/** Where save-as and the open dialogs start: the active assignment's Sessions, else the project's. */
export function getSessionsFolder(): string | null {
  return workFolder(PROJECT_FOLDERS.sessions);
}

/** Forgets every project listener (tests). */
export function clearProjectListenersForTests(): void {
  projectChanges.reset();
}
