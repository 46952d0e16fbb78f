// Taking rubric files into the library: a file whose rubric the library
// already holds under its title is not added twice, and a different version
// of it replaces the library rubric (its old file kept) or is added beside it.

import { keepProjectFileVersion } from "../bridge/commands";
import { toErrorText } from "../bridge/errorText";
import { confirmDialog, showMessage } from "../bridge/messages";
import { readRubricFile, rubricJsonKey, type Rubric } from "../model/rubric";
import { getProjectFolder } from "../project/projectSettings";
import { findLibraryRubricByTitle } from "./libraryItems";
import { getCurrentProjectRubrics } from "./libraryState";
import { addLibraryRubric, getLibraryRubric, libraryCopy, updateLibraryRubric } from "./libraryStore";
import type { LibraryRubric } from "./libraryTypes";
import type { RubricSetter } from "./useLibrarySessionLink";

/** The session's open rubric, read at the moment it is needed. */
export interface OpenRubricAccess {
  get: () => Rubric | null;
  set: RubricSetter;
}

export interface TakeInResult {
  entry: LibraryRubric;
  added?: boolean;
  updated?: boolean;
}

export interface RubricFileLike {
  name: string;
  text: () => Promise<string>;
}

function titled(rubric: Rubric, title: string): Rubric {
  return { ...rubric, assignmentInfo: { ...rubric.assignmentInfo, title } };
}

export function differentVersionQuestion(itemName: string, fileName: string, isOpen: boolean): string {
  const question =
    `"${itemName}" is already in the rubric library, and ${fileName} is a different version of it.\n\n` +
    "Update the library rubric with this file? The version it replaces is kept in the Rubrics folder\u2019s .history.";
  return isOpen
    ? `${question}\n\nIt is the rubric open in this session, so the session uses the new version too. Marks already given are kept.`
    : question;
}

export async function takeInRubric(rubric: Rubric, fileName: string, session: OpenRubricAccess): Promise<TakeInResult> {
  const ownTitle = rubric.assignmentInfo.title.trim();
  const title = ownTitle !== "" ? ownTitle : fileName.replace(/\.json$/i, "");
  const incoming = ownTitle !== "" ? rubric : titled(rubric, title);

  const match = findLibraryRubricByTitle(getCurrentProjectRubrics(), title);
  if (match === null) return { entry: addLibraryRubric(incoming), added: true };
  if (rubricJsonKey(incoming) === rubricJsonKey(match.rubric)) return { entry: match, added: false };

  const isOpen = session.get()?.libraryId === match.id;
  const update = await confirmDialog(differentVersionQuestion(match.name, fileName, isOpen), {
    okLabel: "Update it",
    cancelLabel: "Keep both",
    kind: "info",
  });
  if (!update) return { entry: addLibraryRubric(incoming, { name: `${title} (imported)` }), added: true };

  const project = match.project ?? getProjectFolder();
  if (project !== null && match.sourcePath !== undefined) {
    try {
      await keepProjectFileVersion(project, match.sourcePath);
    } catch (error) {
      console.warn("The old rubric version could not be kept:", toErrorText(error));
    }
  }
  updateLibraryRubric(match.id, titled(incoming, match.name));
  const entry = getLibraryRubric(match.id) ?? match;
  if (session.get()?.libraryId === match.id) session.set({ ...libraryCopy(entry.rubric), libraryId: match.id });
  return { entry, updated: true };
}

export function alreadyPresentMessage(count: number): string {
  return count === 1
    ? "That rubric is already in the library, so it was not added again."
    : `${count} of these rubrics are already in the library, so they were not added again.`;
}

async function rubricOfFile(file: RubricFileLike): Promise<Rubric | null> {
  try {
    return readRubricFile(await file.text());
  } catch {
    return null;
  }
}

export interface ImportRubricOptions {
  openFirst?: boolean;
}

/** Takes each rubric file in; answers the library entries of the files that held a rubric. */
export async function importRubricFiles(
  files: Iterable<RubricFileLike>,
  { openFirst = false }: ImportRubricOptions,
  session: OpenRubricAccess,
  open: (id: string, options: { stay: boolean }) => Promise<boolean>,
): Promise<LibraryRubric[]> {
  const entries: LibraryRubric[] = [];
  const refused: string[] = [];
  let alreadyPresent = 0;
  for (const file of files) {
    const rubric = await rubricOfFile(file);
    if (rubric === null) {
      refused.push(`"${file.name}" is not a rubric JSON file, so it was not imported.`);
      continue;
    }
    const result = await takeInRubric(rubric, file.name, session);
    entries.push(result.entry);
    if (result.added !== true && result.updated !== true) alreadyPresent++;
  }
  // One import, one message: what was refused and what was there already.
  const notes = [...refused, ...(alreadyPresent > 0 && !openFirst ? [alreadyPresentMessage(alreadyPresent)] : [])];
  if (notes.length > 0) await showMessage(notes.join("\n\n"), refused.length > 0 ? "error" : "info");
  const first = entries[0];
  if (openFirst && first !== undefined) await open(first.id, { stay: true });
  return entries;
}
