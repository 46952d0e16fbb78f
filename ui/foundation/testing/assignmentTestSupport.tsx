// A fake host with a project of assignments, and the providers around a hook,
// for the assignment controller's and the folder sync's tests.

import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";

import { AssessmentProvider } from "../assessment/AssessmentProvider";
import type { FakeHostBridge } from "../bridge/fakeHostBridge";
import { DocumentProvider } from "../document/DocumentProvider";
import { setProjectFolder } from "../project/projectSettings";
import { refreshProjectScan } from "../project/scanStore";
import { hostWithSettings, settle } from "./hostScript";

export const PROJECT = "C:\\Courses\\Physics";
export const ASSIGNMENTS = `${PROJECT}\\Assignments`;

export interface ScannedProject {
  assignments: Record<string, unknown>[];
  looseAssignmentFiles?: number;
  missingFolders?: string[];
}

export function assignmentAt(folder: string, info: Record<string, unknown> = {}): Record<string, unknown> {
  return { path: `${ASSIGNMENTS}\\${folder}`, folder, letter: "", number: 0, name: "", rubric: null, sessions: [], details: null, ...info };
}

/** A host whose scan answers `scanned` as it is at each scan; writes and dialogs answered plainly. */
export async function assignmentHost(scanned: ScannedProject, settings: Record<string, string> = {}): Promise<FakeHostBridge> {
  const host = await hostWithSettings(settings);
  host.answer("scan_project_folder", (args) => ({ path: args.path, name: "Physics", isProject: true, ...scanned }));
  host.answer("tidy_plan", () => ({ loose: 0, duplicates: [], stray: 0, duplicateRubrics: 0, renames: [], total: 0 }));
  host.answer("show_message", () => null);
  host.answer("confirm_dialog", () => true);
  host.answer("set_recent_files", () => null);
  host.answer("take_launch_file", () => null);
  host.answerRaw("write_workspace", () => null);
  host.answer("write_project_file", (args) => args.path);
  setProjectFolder(PROJECT);
  await refreshProjectScan();
  return host;
}

/** Renders the hook inside the session and the document controller, once both have started. */
export async function renderWithSession<T>(hook: () => T) {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <AssessmentProvider>
      <DocumentProvider>{children}</DocumentProvider>
    </AssessmentProvider>
  );
  const view = renderHook(hook, { wrapper });
  await settle();
  return view;
}
