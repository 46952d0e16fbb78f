// Whether the "Bring in the basics" panel shows for a project, kept per
// project folder in the settings; and the groups the copy picker offers.

import { useSyncExternalStore } from "react";

import { isRecord, type JsonObject } from "../foundation/json/jsonValue";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { readJsonSetting, writeJsonSetting } from "../foundation/persistence/settingsStore";
import { comparisonForm } from "../foundation/project/paths";
import type { ProjectScan } from "../foundation/bridge/projectTypes";
import { createChangeSignal } from "../foundation/store/store";

export type StarterState = "open" | "hidden";
export type StarterKindId = "assignments" | "rubrics" | "classLists" | "gradebooks";

export const STARTER_KINDS: readonly { id: StarterKindId; label: string; one: string; hint: string }[] = [
  { id: "assignments", label: "Assignments", one: "assignment", hint: "Assignment Details or Quillmap files" },
  { id: "rubrics", label: "Rubrics", one: "rubric", hint: "Rubric files (.json)" },
  { id: "classLists", label: "Class list", one: "class list", hint: "The Excel class list" },
  { id: "gradebooks", label: "Gradebook", one: "gradebook", hint: "A gradebook file (.json)" },
];

const changes = createChangeSignal();

export const projectKey = (path: string): string => comparisonForm(path);

function readAll(): Record<string, StarterState> {
  return readJsonSetting(SETTING.projectStarter, (value) => (isRecord(value) ? (value as Record<string, StarterState>) : null), {});
}

export function getStarterState(path: string | null): StarterState | null {
  if (path === null) return null;
  const value = readAll()[projectKey(path)];
  return value === "open" || value === "hidden" ? value : null;
}

export function setStarterState(path: string, state: StarterState | null): void {
  const all: JsonObject = { ...readAll() };
  if (state === null) delete all[projectKey(path)];
  else all[projectKey(path)] = state;
  writeJsonSetting(SETTING.projectStarter, all);
  changes.notify();
}

export function useStarterState(path: string | null): StarterState | null {
  return useSyncExternalStore(changes.subscribe, () => getStarterState(path));
}

export const starterCount = (scan: ProjectScan, kind: StarterKindId): number => scan[kind].length;

export interface StarterProjectView {
  path: string | null;
  isProject: boolean;
  scanned: boolean;
  loading: boolean;
  error: string | null;
  contents: ProjectScan;
}

export function shouldShowStarter(project: StarterProjectView, state: StarterState | null): boolean {
  // A rescan keeps the last contents, so the panel does not blink while it runs.
  if (project.path === null || !project.isProject || !project.scanned || project.error !== null) return false;
  if (state === "open") return true;
  if (state === "hidden") return false;
  return STARTER_KINDS.every((kind) => starterCount(project.contents, kind.id) === 0);
}

export interface StarterItem {
  key: string;
  path: string;
  kind: "assignment" | "file";
  name: string;
  note: string;
}

export interface StarterGroup {
  id: StarterKindId;
  label: string;
  items: StarterItem[];
}

const byName = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

/** The copy picker's groups of a source project, empty ones left out. */
export function starterGroups(scan: ProjectScan): StarterGroup[] {
  const assignments: StarterItem[] = scan.assignments.map((assignment) => ({
    key: assignment.path,
    path: assignment.path,
    kind: "assignment",
    name: assignment.folder,
    note: [assignment.details !== null && "details", assignment.rubric !== null && "rubric"].filter(Boolean).join(" + "),
  }));
  const files = (id: "rubrics" | "classLists" | "gradebooks"): StarterItem[] =>
    [...scan[id]]
      .sort((a, b) => byName.compare(a.name, b.name))
      .map((entry) => ({ key: entry.path, path: entry.path, kind: "file", name: entry.name, note: entry.folder.includes("/") ? entry.folder : "" }));
  const groups: StarterGroup[] = [
    { id: "assignments", label: "Assignments", items: assignments },
    { id: "rubrics", label: "Rubrics", items: files("rubrics") },
    { id: "classLists", label: "Class lists", items: files("classLists") },
    { id: "gradebooks", label: "Gradebooks", items: files("gradebooks") },
  ];
  return groups.filter((group) => group.items.length > 0);
}
