// The choices the start prompt offers, and how it words the age of a file.
// Pure.

import { documentNameFromPath } from "../session/documentNames";
import { baseName, isInsideFolder, samePath } from "../project/paths";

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

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** "just now", "<n> min ago", "<n> h ago", "yesterday" or a short date. */
export function relativeTime(time: number | Date | null | undefined, now: number | Date = Date.now()): string {
  if (time === null || time === undefined) return "";
  const then = new Date(time);
  const present = new Date(now);
  if (Number.isNaN(then.getTime())) return "";
  const elapsed = present.getTime() - then.getTime();
  // Under a whole minute is "just now", so half a minute never rounds up to "1 min ago".
  if (elapsed < 60_000) return "just now";
  const minutes = Math.round(elapsed / 60_000);
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 24 && then.getDate() === present.getDate()) return `${hours} h ago`;
  const yesterday = new Date(present.getTime());
  yesterday.setDate(yesterday.getDate() - 1);
  if (sameDay(then, yesterday)) return "yesterday";
  const options: Intl.DateTimeFormatOptions = { month: "short", day: "numeric" };
  if (then.getFullYear() !== present.getFullYear()) options.year = "numeric";
  return then.toLocaleDateString("en-US", options);
}
