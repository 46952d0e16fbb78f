// The current document and the recent files, as kept in the settings, and the
// pure rules over them.

import { isRecord, textList } from "../json/jsonValue";
import { SETTING } from "../persistence/settingsKeys";
import { readJsonSetting, writeJsonSetting } from "../persistence/settingsStore";
import { comparisonForm, isInsideFolder, stripLongPathPrefix } from "../project/paths";

export const RECENT_FILES_LIMIT = 8;

export interface CurrentDocument {
  path: string | null;
  /** The digest of the session when it was last saved or opened. */
  baseline: string | null;
}

export const NO_DOCUMENT: Readonly<CurrentDocument> = Object.freeze({ path: null, baseline: null });

const cleanPath = (path: unknown): string | null => {
  if (typeof path !== "string") return null;
  const stripped = String(stripLongPathPrefix(path));
  return stripped === "" ? null : stripped;
};

export function readCurrentDocument(value: unknown): CurrentDocument {
  if (!isRecord(value)) return { ...NO_DOCUMENT };
  return { path: cleanPath(value.path), baseline: typeof value.baseline === "string" && value.baseline !== "" ? value.baseline : null };
}

/** Paths without prefixes or empty entries, the first of each letter-case variant kept, at most 8. */
export function normalizeRecentFiles(value: unknown): string[] {
  const kept: string[] = [];
  for (const entry of textList(value)) {
    const path = cleanPath(entry);
    if (path === null || kept.some((other) => other.toLowerCase() === path.toLowerCase())) continue;
    kept.push(path);
  }
  return kept.slice(0, RECENT_FILES_LIMIT);
}

export function withRecentFile(list: readonly string[], path: string): string[] {
  return normalizeRecentFiles([path, ...list]);
}

/** The list without that exact path. */
export function withoutRecentFile(list: readonly string[], path: string): string[] {
  return list.filter((entry) => entry !== path);
}

/** The files shown in Open Recent and on Home: those inside the project, or all without one. */
export function shownRecentFiles(list: readonly string[], project: string | null): string[] {
  return project === null ? [...list] : list.filter((path) => isInsideFolder(path, project));
}

/** Clear Recent Files: with a project only its files go. */
export function clearedRecentFiles(list: readonly string[], project: string | null): string[] {
  return project === null ? [] : list.filter((path) => !isInsideFolder(path, project));
}

/** The path after its folder `from` became `to`; paths outside `from` are answered unchanged. */
export function movedPath(path: string, from: string, to: string): string {
  const folder = String(stripLongPathPrefix(from)).replace(/[\\/]+$/, "");
  const stripped = String(stripLongPathPrefix(path));
  if (!isInsideFolder(stripped, folder)) return path;
  // The folder's own spelling may differ in case or separators: find where it ends in the path.
  const wanted = comparisonForm(folder);
  for (let end = folder.length; end <= stripped.length; end++) {
    if (comparisonForm(stripped.slice(0, end)) === wanted && /[\\/]/.test(stripped[end] ?? "")) {
      return `${String(stripLongPathPrefix(to)).replace(/[\\/]+$/, "")}${stripped.slice(end)}`;
    }
  }
  return path;
}

export function loadCurrentDocument(): CurrentDocument {
  return readJsonSetting(SETTING.currentDocument, readCurrentDocument, { ...NO_DOCUMENT });
}

export function storeCurrentDocument(document: CurrentDocument): void {
  writeJsonSetting(SETTING.currentDocument, { path: document.path, baseline: document.baseline });
}

export function loadRecentFiles(): string[] {
  return readJsonSetting(SETTING.recentFiles, normalizeRecentFiles, []);
}

export function storeRecentFiles(list: readonly string[]): void {
  writeJsonSetting(SETTING.recentFiles, [...list]);
}
