import { useEffect, useMemo, useSyncExternalStore } from "react";

import { baseName, samePath } from "./paths";
import { getActiveAssignmentPath, getProjectFolder, getRecentProjectFolders, subscribeProject } from "./projectSettings";
import { emptyProjectScan, type AssignmentSummary, type ProjectScan } from "../bridge/projectTypes";
import { attachScanUser, getScanState, refreshProjectScan, subscribeScanState, type ScanState } from "./scanStore";

export interface ProjectView {
  path: string | null;
  name: string | null;
  assignments: AssignmentSummary[];
  activeAssignment: AssignmentSummary | null;
  activeAssignmentPath: string | null;
  isProject: boolean;
  contents: ProjectScan;
  scanned: boolean;
  error: string | null;
  loading: boolean;
  recent: string[];
  refresh: () => Promise<void>;
}

interface ProjectSettingsView {
  path: string | null;
  activeAssignmentPath: string | null;
  recentKey: string;
}

const EMPTY_SCAN = emptyProjectScan();

/** The view of the current project for a given scan state and settings; pure. */
export function projectView(scan: ScanState, settings: { path: string | null; activeAssignmentPath: string | null; recent: string[] }): ProjectView {
  const { path, activeAssignmentPath, recent } = settings;
  // A scan of another folder (one being replaced) is not shown.
  const current = path !== null && scan.path === path ? scan : null;
  const contents = current?.contents ?? null;
  const assignments = contents?.assignments ?? [];
  return {
    path,
    name: path === null ? null : contents?.name || baseName(path),
    assignments,
    activeAssignment:
      activeAssignmentPath === null ? null : (assignments.find((entry) => samePath(entry.path, activeAssignmentPath)) ?? null),
    activeAssignmentPath,
    isProject: contents?.isProject ?? false,
    contents: contents ?? EMPTY_SCAN,
    scanned: contents !== null,
    error: current?.error ?? null,
    loading: path === null ? false : current === null ? true : current.loading,
    recent,
    refresh: refreshProjectScan,
  };
}

let settingsSnapshot: ProjectSettingsView = { path: null, activeAssignmentPath: null, recentKey: "[]" };

function readProjectSettings(): ProjectSettingsView {
  const next = {
    path: getProjectFolder(),
    activeAssignmentPath: getActiveAssignmentPath(),
    recentKey: JSON.stringify(getRecentProjectFolders()),
  };
  const same =
    next.path === settingsSnapshot.path &&
    next.activeAssignmentPath === settingsSnapshot.activeAssignmentPath &&
    next.recentKey === settingsSnapshot.recentKey;
  if (!same) settingsSnapshot = next;
  return settingsSnapshot;
}

/** The current project, its latest scan and the active assignment, live. */
export function useProject(): ProjectView {
  const settings = useSyncExternalStore(subscribeProject, readProjectSettings);
  const scan = useSyncExternalStore(subscribeScanState, getScanState);
  useEffect(() => attachScanUser(), []);
  return useMemo(
    () =>
      projectView(scan, {
        path: settings.path,
        activeAssignmentPath: settings.activeAssignmentPath,
        recent: JSON.parse(settings.recentKey) as string[],
      }),
    [scan, settings],
  );
}
