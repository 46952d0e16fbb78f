// A fake host with a project set, for the rubric library's tests.

import type { FakeHostBridge } from "../bridge/fakeHostBridge";
import type { Rubric } from "../model/rubric";
import { SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";
import { setProjectFolder } from "../project/projectSettings";
import { refreshProjectScan } from "../project/scanStore";
import { hostWithSettings } from "./hostScript";

export const PROJECT = "C:\\Courses\\Physics";
export const RUBRICS = `${PROJECT}\\Rubrics`;

export interface ScannedFile {
  path: string;
  modified: number;
}

export function rubricNamed(title: string, extra: Partial<Rubric> = {}): Rubric {
  return {
    assignmentInfo: { title, description: "", totalPoints: 10 },
    rubricLevels: [],
    criteria: [{ id: "c1", name: "Method", maxPoints: 10, levels: {} }],
    ...extra,
  };
}

/** A host whose project scan lists `files` (changeable later), answering writes with their path. */
export async function projectHost(files: ScannedFile[] = [], settings: Record<string, string> = {}) {
  const host: FakeHostBridge = await hostWithSettings(settings);
  const scanned = { files };
  host.answer("scan_project_folder", (args) => ({
    path: args.path,
    name: "Physics",
    isProject: true,
    rubrics: scanned.files.map((file) => ({ ...file, name: file.path, fileName: file.path, folder: RUBRICS })),
    assignments: [],
  }));
  host.answer("write_project_file", (args) => args.path);
  host.answer("delete_project_file", () => null);
  host.answer("keep_project_file_version", (args) => `${String(args.path)}.kept`);
  host.answer("show_message", () => null);
  host.answer("confirm_dialog", () => true);
  setProjectFolder(PROJECT);
  await refreshProjectScan();
  return { host, scanned };
}

/** The library as stored in the settings. */
export function storedLibrary(): { version: number; items: Record<string, unknown>[] } {
  return JSON.parse(settingsStore.getItem(SETTING.rubricLibrary) ?? "null") as { version: number; items: Record<string, unknown>[] };
}
