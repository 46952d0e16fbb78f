// The latest scan of the current project, refreshed when the project or the
// active assignment changes and whenever the window regains the focus. The
// newest request wins: an older, slower scan never overwrites a newer one.

import { toErrorText } from "../bridge/errorText";
import { scanProjectFolder } from "../bridge/commands";
import { createStore } from "../store/store";
import { getProjectFolder, subscribeProject } from "./projectSettings";
import type { ProjectScan } from "../bridge/projectTypes";

export interface ScanState {
  path: string | null;
  contents: ProjectScan | null;
  error: string | null;
  loading: boolean;
}

const NO_SCAN: ScanState = Object.freeze({ path: null, contents: null, error: null, loading: false });

const scan = createStore<ScanState>(NO_SCAN);
let requests = 0;
let users = 0;
let stopProjectListening: (() => void) | null = null;

export const getScanState = scan.get;

export function subscribeScanState(listener: () => void): () => void {
  return scan.subscribe(() => listener());
}

/** Scans the current project again; resolves when done. */
export async function refreshProjectScan(): Promise<void> {
  const request = ++requests;
  const folder = getProjectFolder();
  if (folder === null) {
    scan.set(NO_SCAN);
    return;
  }
  scan.update((state) => ({ ...state, loading: true }));
  let result: ScanState;
  try {
    result = { path: folder, contents: await scanProjectFolder(folder), error: null, loading: false };
  } catch (error) {
    result = { path: folder, contents: null, error: toErrorText(error), loading: false };
  }
  if (request === requests) scan.set(result);
}

const refreshInBackground = (): void => {
  void refreshProjectScan();
};

/**
 * Counts a user of the scan. The first starts listening to the window's focus
 * and to project changes; each starts a scan when the scanned folder is not
 * the current one. Answers the function that ends the use.
 */
export function attachScanUser(): () => void {
  users++;
  if (users === 1) {
    window.addEventListener("focus", refreshInBackground);
    stopProjectListening = subscribeProject(refreshInBackground);
  }
  if (scan.get().path !== getProjectFolder()) refreshInBackground();
  let released = false;
  return () => {
    if (released) return;
    released = true;
    users--;
    if (users > 0) return;
    window.removeEventListener("focus", refreshInBackground);
    stopProjectListening?.();
    stopProjectListening = null;
  };
}

/** Forgets the scan and its users (tests). */
export function resetScanStoreForTests(): void {
  scan.reset();
  requests = 0;
  users = 0;
  stopProjectListening?.();
  stopProjectListening = null;
}
