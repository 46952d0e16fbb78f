// Puts a project's class list or gradebook file into the open session, with
// or without asking first. Plain functions over the session's store and the
// host calls, so the hook and the background loads share one definition.

import type { AssessmentStore } from "../assessment/assessmentStore";
import { loadClassListInto } from "../assessment/classListLoading";
import { writeByProgram } from "../assessment/programWrites";
import { toErrorText } from "../bridge/errorText";
import type { MessageKind } from "../bridge/messages";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import { isGradebookShape, readGradebook } from "../model/gradebook/readGradebook";
import type { ProjectFileEntry } from "../bridge/projectTypes";

export interface LoaderSession {
  store: Pick<AssessmentStore, "get" | "updateWork">;
  setGradeBook: (book: Gradebook) => void;
}

export interface LoaderHost {
  readProjectFile: (path: string) => Promise<Uint8Array>;
  readProjectText: (path: string) => Promise<string>;
  confirmDialog: (message: string, options: { okLabel: string }) => Promise<boolean>;
  showMessage: (message: string, kind: MessageKind) => Promise<void>;
}

export interface LoadOptions {
  /** Ask before replacing and show failures (true), or load quietly (false). */
  ask?: boolean;
  /** Apply only while the session is the same one and still has no students of that kind (the background loads). */
  onlyIntoEmpty?: boolean;
  /** The program loads by itself (the background loads): what it takes in counts as saved, not as the user's change. */
  byProgram?: boolean;
}

export type ProjectFile = Pick<ProjectFileEntry, "name" | "path">;

/** How the program takes a project's files into an empty session by itself: quietly, never over students, as saved. */
export const BACKGROUND_LOAD: LoadOptions = { ask: false, onlyIntoEmpty: true, byProgram: true };

export const NOT_A_GRADEBOOK = "It is not a gradebook export (projects, students and grades are missing).";
export const NO_GRADEBOOK_STUDENTS = "It has no students.";

const lastComponent = (path: string): string => path.split(/[/\\]/).pop() ?? path;

const studentCount = (holder: { students: readonly unknown[] } | null | undefined): number => holder?.students.length ?? 0;

/** A grade book's lists, with `grades` an object of its own: not a list. */
const isGradebookFile = (value: unknown): boolean => isGradebookShape(value) && !Array.isArray((value as { grades: unknown }).grades);

/** Answered when a quiet load finds the session filled or replaced meanwhile: it is not written. */
class SessionFilled extends Error {}

export function createProjectLoaders(session: LoaderSession, host: LoaderHost) {
  const work = () => session.store.get().work;
  const writeAs = (byProgram: boolean, write: () => void): void => (byProgram ? writeByProgram(session.store, write) : write());
  const storeAs = (byProgram: boolean): LoaderSession["store"] =>
    byProgram ? { get: session.store.get, updateWork: (change) => writeAs(true, () => session.store.updateWork(change)) } : session.store;

  // A list taken in with columns it could not read says so, as a failure would.
  async function tellNotes(file: ProjectFile, notes: readonly string[], ask: boolean): Promise<void> {
    if (notes.length === 0) return;
    if (ask) await host.showMessage(`"${file.name}" was loaded as a class list, but not all of it could be read.\n\n${notes.join(" ")}`, "warning");
    else console.warn(`"${file.path}" was loaded as a class list, but not all of it could be read:`, notes.join(" "));
  }

  async function loadClassList(file: ProjectFile, { ask = true, onlyIntoEmpty = false, byProgram = false }: LoadOptions = {}): Promise<boolean> {
    const current = work();
    const generation = session.store.get().sessionGeneration;
    if (ask && studentCount(current.classList) > 0) {
      let question =
        `Replace this session's class list (${studentCount(current.classList)} students) with "${file.name}"?\n\n` +
        "Grades already given are kept for students who are on both lists.";
      if (current.gradingSession.active) question += " The grading session in progress ends; start it again from the Class Manager.";
      if (!(await host.confirmDialog(question, { okLabel: "Replace" }))) return false;
    }
    let error: string | null;
    try {
      const bytes = await host.readProjectFile(file.path);
      const into = onlyIntoEmpty ? { onlyIntoEmpty, forGeneration: generation } : {};
      const load = await loadClassListInto(storeAs(byProgram), { name: lastComponent(file.path), bytes }, { course: "list", ...into });
      if (load.loaded) {
        await tellNotes(file, load.list.validation?.notes ?? [], ask);
        return true;
      }
      error = load.error;
    } catch (reason) {
      error = toErrorText(reason);
    }
    // No error: the session took another class list meanwhile, which stays.
    if (error === null) return false;
    if (ask) await host.showMessage(`"${file.name}" could not be loaded as a class list.\n\n${error}`, "error");
    else console.error(`"${file.path}" could not be loaded as a class list:`, error);
    return false;
  }

  async function loadGradebook(file: ProjectFile, { ask = true, onlyIntoEmpty = false, byProgram = false }: LoadOptions = {}): Promise<boolean> {
    const current = work().gradeBook;
    const generation = session.store.get().sessionGeneration;
    if (ask && studentCount(current) > 0) {
      const items = current?.projects.length ?? 0;
      const question = `Replace this session's gradebook (${studentCount(current)} students, ${items} projects) with "${file.name}"?`;
      if (!(await host.confirmDialog(question, { okLabel: "Replace" }))) return false;
    }
    try {
      const parsed: unknown = JSON.parse(await host.readProjectText(file.path));
      if (!isGradebookFile(parsed)) throw new Error(NOT_A_GRADEBOOK);
      const book = readGradebook(parsed);
      if (book.students.length === 0) throw new Error(NO_GRADEBOOK_STUDENTS);
      if (onlyIntoEmpty && (studentCount(work().gradeBook) > 0 || session.store.get().sessionGeneration !== generation)) throw new SessionFilled();
      const loaded = { ...book, metadata: { ...book.metadata, importedAt: new Date().toISOString(), sourcePath: file.path } };
      writeAs(byProgram, () => session.setGradeBook(loaded));
      return true;
    } catch (error) {
      if (error instanceof SessionFilled) return false;
      if (ask) await host.showMessage(`"${file.name}" could not be loaded as a gradebook.\n\n${toErrorText(error)}`, "error");
      else console.error(`"${file.path}" could not be loaded as a gradebook:`, toErrorText(error));
      return false;
    }
  }

  return { loadClassList, loadGradebook };
}

export type ProjectLoaders = ReturnType<typeof createProjectLoaders>;

export interface AutoLoadInput {
  workspaceReady: boolean;
  projectPath: string | null;
  scanned: boolean;
  error: string | null;
  sessionGeneration: number;
  classLists: readonly ProjectFile[];
  gradebooks: readonly ProjectFile[];
}

/**
 * The background loads of one moment: once per project folder and session
 * generation, an empty grade book takes the first gradebook file and an empty
 * class list the project's only class list. Answers the key it handled, or null.
 */
export function autoLoadProjectData(input: AutoLoadInput, handled: Set<string>, session: Pick<LoaderSession, "store">, loaders: ProjectLoaders): string | null {
  if (!input.workspaceReady || input.projectPath === null || !input.scanned || input.error !== null) return null;
  const key = `${input.projectPath.toLowerCase()}|${input.sessionGeneration}`;
  if (handled.has(key)) return null;
  handled.add(key);
  const work = session.store.get().work;
  const [gradebook] = input.gradebooks;
  if (studentCount(work.gradeBook) === 0 && gradebook !== undefined) void loaders.loadGradebook(gradebook, BACKGROUND_LOAD);
  const [classList, another] = input.classLists;
  if (studentCount(work.classList) === 0 && classList !== undefined && another === undefined) void loaders.loadClassList(classList, BACKGROUND_LOAD);
  return key;
}
