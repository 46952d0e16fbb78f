// File > New Project Folder… and Set Project…, shared by the menu, Home and
// the libraries. Every failure is shown to the user; none is thrown.

import { createProjectFolder, pickProjectFolder } from "../bridge/commands";
import { toErrorText } from "../bridge/errorText";
import { showMessage } from "../bridge/messages";
import { promptText } from "../controls/promptText";
import { baseName } from "./paths";
import { rememberProjectFolder, setProjectFolder } from "./projectSettings";

export const NEW_PROJECT_QUESTION = 'Name for the new project folder (e.g. "ARTS71030 Fall 2026")';

/** Runs the work; a failure is shown as its text with kind "error" and answers undefined. */
export async function reporting<T>(work: () => Promise<T>): Promise<T | undefined> {
  try {
    return await work();
  } catch (error) {
    await showMessage(toErrorText(error), "error");
    return undefined;
  }
}

export function keptSessionText(folder: string): string {
  return (
    `Created ${baseName(folder)}.\n\n` +
    "The open session was kept, so the project was not switched. Choose the new folder from the recent projects in the \u22ef menu when you are ready."
  );
}

/** Asks for a name, has the host make the folder, and switches to it with a new session. */
export function newProjectCommand(document?: { newProjectSession: () => Promise<boolean | undefined> } | null): Promise<void> {
  return reporting(async () => {
    const name = await promptText(NEW_PROJECT_QUESTION, "");
    if (name === null || name.trim() === "") return;
    const folder = await createProjectFolder(name.trim());
    if (folder === null) return;
    if (document !== undefined && document !== null && !(await document.newProjectSession())) {
      rememberProjectFolder(folder);
      await showMessage(keptSessionText(folder), "info");
      return;
    }
    setProjectFolder(folder);
  }).then(() => undefined);
}

/** Lets the user pick a folder and makes it the project. */
export function setProjectCommand(): Promise<void> {
  return reporting(async () => {
    const folder = await pickProjectFolder();
    if (folder !== null) setProjectFolder(folder);
  }).then(() => undefined);
}
