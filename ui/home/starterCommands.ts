// The host's starter-material commands: fill a project from another project
// or file by file.

import { call } from "../foundation/bridge/call";
import { readImportReport, readProjectScan, type ImportReport, type ProjectScan } from "../foundation/bridge/projectTypes";
import type { StarterKindId } from "./starterState";

const reportOrNull = (answer: unknown): ImportReport | null => (answer === null ? null : readImportReport(answer));
const scanOrNull = (answer: unknown): ProjectScan | null => (answer === null ? null : readProjectScan(answer));

/** What was copied in, or null when the file dialog was cancelled. */
export function addStarterFiles(project: string, kind: StarterKindId): Promise<ImportReport | null> {
  return call("add_starter_files", { project, kind }, reportOrNull);
}

/** The chosen source project's scan, or null when cancelled. */
export function pickStarterSource(project: string): Promise<ProjectScan | null> {
  return call("pick_starter_source", { project }, scanOrNull);
}

export function scanStarterSource(project: string, source: string): Promise<ProjectScan> {
  return call("scan_starter_source", { project, source }, readProjectScan);
}

export function copyStarterFiles(project: string, source: string, assignments: readonly string[], files: readonly string[]): Promise<ImportReport> {
  return call("copy_starter_files", { project, source, assignments, files }, readImportReport);
}
