// The choices the start prompt offers. Pure.

import { documentNameFromPath } from "../foundation/session/documentNames";
import { baseName, isInsideFolder, samePath } from "../foundation/project/paths";

export interface StartPromptInput {
  projectPath: string | null;
  projectName: string | null;
  recentProjects: readonly string[];
  /** Newest first. */
  recentFiles: readonly string[];
  docPath: string | null;
  docName: string | null;
  dirty: boolean;
}

export type ContinueChoice =
  | { kind: "session"; project: string | null; session: string; unsaved: boolean }
  | { kind: "reopen"; project: string | null; session: string; path: string }
  | { kind: "project"; project: string };

export interface StartPromptModel {
  project: string | null;
  continue: ContinueChoice | null;
  otherProjects: { path: string; name: string }[];
}

export const OTHER_PROJECTS_SHOWN = 4;
const UNTITLED_SESSION = "Untitled session";

export function buildStartPromptModel(input: StartPromptInput): StartPromptModel {
  const { projectPath, projectName, recentProjects, recentFiles, docPath, docName, dirty } = input;
  const project = projectPath === null ? null : projectName !== null && projectName !== "" ? projectName : baseName(projectPath);
  const candidate =
    recentFiles.find((path) => path !== "" && (projectPath === null || isInsideFolder(path, projectPath))) ?? null;

  let choice: ContinueChoice | null = null;
  if (docPath !== null || dirty) {
    const session = docName !== null && docName !== "" ? docName : docPath !== null ? documentNameFromPath(docPath) : UNTITLED_SESSION;
    choice = { kind: "session", project, session, unsaved: dirty };
  } else if (candidate !== null) {
    choice = { kind: "reopen", project, session: documentNameFromPath(candidate), path: candidate };
  } else if (project !== null) {
    choice = { kind: "project", project };
  }

  const otherProjects = recentProjects
    .filter((path) => !samePath(path, projectPath))
    .slice(0, OTHER_PROJECTS_SHOWN)
    .map((path) => ({ path, name: baseName(path) }));
  return { project, continue: choice, otherProjects };
}
