// One thin wrapper per host command that has one: each passes its parameters
// into the argument object and hands back the answer, read through its
// normaliser. Failures stay the host's sentence. The settings, workspace,
// dialog, download and document commands are called by their own modules.

import {
  readAssignmentMove,
  readImportReport,
  readProjectScan,
  readTidyPlan,
  type AssignmentInfo,
  type AssignmentMove,
  type AssignmentUpdate,
  type ImportReport,
  type ProjectCategories,
  type ProjectScan,
  type TidyPlan,
} from "./projectTypes";
import { listOf, type JsonObject } from "../json/jsonValue";
import { call, nothing, text, textOrNull } from "./call";
import type { CommandArguments } from "./commandTypes";

const whole = (answer: unknown): number | undefined =>
  typeof answer === "number" && Number.isFinite(answer) ? Math.max(0, Math.trunc(answer)) : undefined;
const reportOrNull = (answer: unknown): ImportReport | null => (answer === null ? null : readImportReport(answer));

/** The folder the user picked, or null when cancelled. */
export function pickProjectFolder(): Promise<string | null> {
  return call("pick_project_folder", {}, textOrNull);
}

/** The new project folder, or null when cancelled. */
export function createProjectFolder(name: string): Promise<string | null> {
  return call("create_project_folder", { name }, textOrNull);
}

export function makeProjectFolder(path: string): Promise<null> {
  return call("make_project_folder", { path }, nothing);
}

export function scanProjectFolder(path: string): Promise<ProjectScan> {
  return call("scan_project_folder", { path }, readProjectScan);
}

export function openProjectFolder(path: string): Promise<null> {
  return call("open_project_folder", { path }, nothing);
}

export function openProjectFile(path: string): Promise<null> {
  return call("open_project_file", { path }, nothing);
}

/** The typed folders `save_to_project` writes into, named as the host names them. */
export type ProjectSaveKind = "rubrics" | "gradebooks";

/** The written path. */
export function saveToProject(project: string, kind: ProjectSaveKind, fileName: string, contents: string): Promise<string> {
  return call("save_to_project", { project, kind, fileName, contents }, text);
}

/** The written path. */
export function writeProjectFile(project: string, path: string, contents: string): Promise<string> {
  return call("write_project_file", { project, path, contents }, text);
}

export function deleteProjectFile(project: string, path: string): Promise<null> {
  return call("delete_project_file", { project, path }, nothing);
}

// Judged by tag, not instanceof: the buffer may come from another realm than the page's code.
function bytes(answer: unknown): Uint8Array | undefined {
  if (Object.prototype.toString.call(answer) === "[object ArrayBuffer]") return new Uint8Array(answer as ArrayBuffer);
  if (ArrayBuffer.isView(answer)) return new Uint8Array(answer.buffer, answer.byteOffset, answer.byteLength);
  return undefined;
}

/** The file's bytes. */
export function readProjectFile(path: string): Promise<Uint8Array> {
  return call("read_project_file", { path }, bytes);
}

/** The file's bytes decoded as UTF-8 (a byte-order mark is dropped). */
export async function readProjectText(path: string): Promise<string> {
  return new TextDecoder("utf-8").decode(await readProjectFile(path));
}

/** The path of the kept copy. */
export function keepProjectFileVersion(project: string, path: string): Promise<string> {
  return call("keep_project_file_version", { project, path }, text);
}

export function setProjectCategories(project: string, categories: ProjectCategories): Promise<null> {
  return call("set_project_categories", { project, categories }, nothing);
}

/** The new assignment folder. */
export function createAssignment(project: string, info: AssignmentInfo): Promise<string> {
  return call("create_assignment", { project, info }, text);
}

/** The assignment folder after renaming. */
export function renameAssignment(project: string, assignment: string, info: AssignmentInfo): Promise<string> {
  return call("rename_assignment", { project, assignment, info }, text);
}

export function updateAssignment(project: string, assignment: string, info: AssignmentInfo): Promise<null> {
  return call("update_assignment", { project, assignment, info }, nothing);
}

/** The folders the host renamed. */
export function updateAssignments(project: string, updates: readonly AssignmentUpdate[]): Promise<AssignmentMove[]> {
  return call("update_assignments", { project, updates }, (answer) => listOf(answer, readAssignmentMove));
}

/** The assignment folder the details went into; `details` is plain JSON, unknown members among the others. */
export function saveAssignmentDetails(project: string, assignment: string | null, details: JsonObject): Promise<string> {
  return call("save_assignment_details", { project, assignment, details }, text);
}

/** The written path. */
export function saveToAssignment(
  project: string,
  assignment: string,
  kind: "rubric" | "session",
  fileName: string,
  contents: string,
): Promise<string> {
  return call("save_to_assignment", { project, assignment, kind, fileName, contents }, text);
}

/** What was imported, or null when the user cancelled the pick. */
export function importIntoProject(project: string): Promise<ImportReport | null> {
  return call("import_into_project", { project }, reportOrNull);
}

/** How many loose assignment files were taken into assignment folders. */
export function adoptAssignmentFiles(project: string): Promise<number> {
  return call("adopt_assignment_files", { project }, whole);
}

export function tidyPlan(project: string): Promise<TidyPlan> {
  return call("tidy_plan", { project }, readTidyPlan);
}

export function tidyProject(project: string): Promise<ImportReport> {
  return call("tidy_project", { project }, readImportReport);
}

/** The paper, orientation and margins (inches) the next print starts from in the print dialog. */
export type PrintLayoutArgs = CommandArguments["set_print_layout"]["layout"];

/** The paper and margins the next print starts from in the print dialog. */
export function setPrintLayout(layout: PrintLayoutArgs): Promise<null> {
  return call("set_print_layout", { layout }, nothing);
}

/** The window's zoom factor as it stands. */
export function zoomFactor(): Promise<number> {
  return call("zoom_factor", {}, (answer) => (typeof answer === "number" ? answer : undefined));
}

/** The session was cleared: the window gives back the memory it held in the next pause. */
export function sessionCleared(): Promise<null> {
  return call("session_cleared", {}, nothing);
}
