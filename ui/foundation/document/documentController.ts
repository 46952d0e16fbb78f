// The document controller: the open session as a file the user saves, opens
// and versions. It remembers the current document and its baseline digest,
// tells whether the session changed since, runs the File menu's actions one
// at a time, autosaves on a timer and keeps the recent files, the host's Open
// Recent menu and the window title. Plain TypeScript over the assessment
// store; the provider only mounts it.

import { toErrorText } from "../bridge/errorText";
import { listenHostEvent } from "../bridge/invoke";
import { confirmDialog, showMessage } from "../bridge/messages";
import { currentWindow } from "../bridge/windowOps";
import type { AssessmentOperations } from "../assessment/assessmentOperations";
import type { AssessmentStore } from "../assessment/assessmentStore";
import { clearedSessionWork, snapshotOfWork } from "../assessment/sessionWork";
import { rubricHasContent } from "../model/rubricContent";
import { joinPath } from "../project/paths";
import { getProjectFolder, getSessionsFolder, PROJECT_FOLDERS, subscribeProject } from "../project/projectSettings";
import { documentNameFromPath, nextVersionNumber, sanitizeFileName, versionedName } from "../session/documentNames";
import { documentText, parseDocumentFile } from "../session/sessionDocument";
import { metadataFromDocumentName, padVersion, sessionCode, type SessionMetadata } from "../session/sessionCode";
import type { SessionSnapshot } from "../session/sessionSnapshot";
import { snapshotDigest } from "../session/snapshotDigest";
import { saveToAssignment } from "../bridge/commands";
import { isGradebookShape, type Gradebook } from "../model/gradebook";
import { createStore } from "../store/store";
import { createActionGuard, type GuardOptions } from "./actionGuard";
import { getAutosaveSettings, getAutosaveStatus, setAutosaveStatus, subscribeAutosave } from "./autosaveSettings";
import * as host from "./documentCommands";
import { menuAction, OPEN_START_PROMPT_EVENT, type DocumentActionName } from "./menuActions";
import {
  clearedRecentFiles,
  loadCurrentDocument,
  loadRecentFiles,
  movedPath,
  NO_DOCUMENT,
  shownRecentFiles,
  storeCurrentDocument,
  storeRecentFiles,
  withoutRecentFile,
  withRecentFile,
  type CurrentDocument,
} from "./recentFiles";
import { snapshotWithDetails } from "./snapshotDetails";

export const DIRTY_CHECK_DELAY_MS = 500;
export const GRACE_MS = 2000;
export const VERSION_TRIES = 50;

export const NEW_SESSION_WORDS = "starting a new grading session";
export const OPEN_FILE_WORDS = "opening another file";

/** The project folder module's two commands, loaded when the menu first needs them. */
export interface ProjectFolderCommands {
  newProjectCommand(options: { newSession: () => Promise<boolean> }): Promise<unknown>;
  setProjectCommand(): Promise<unknown>;
}

export type ProjectFolderLoader = () => Promise<ProjectFolderCommands>;

export interface SaveVersionRequest {
  project: string;
  assignment: string;
  latest?: number;
}

export interface DocumentView {
  path: string | null;
  name: string;
  dirty: boolean;
  recentFiles: string[];
}

export interface DocumentActions {
  newSession: () => Promise<boolean | undefined>;
  open: () => Promise<void>;
  openPath: (path: string) => Promise<void>;
  movedFolder: (from: string, to: string) => Promise<void>;
  save: () => Promise<boolean | undefined>;
  saveAs: () => Promise<boolean | undefined>;
  /** The written path; a failure is passed on. */
  saveVersion: (request: SaveVersionRequest) => Promise<string | undefined>;
  importJson: () => Promise<void>;
  exportJson: () => Promise<void>;
  clearRecent: () => Promise<void>;
}

export interface DocumentController extends DocumentActions {
  getView: () => DocumentView;
  subscribe: (listener: () => void) => () => void;
  /** Starts listening to the session, the host and the timers; answers the function that stops it all. */
  mount: () => () => void;
}

export interface DocumentControllerOptions {
  store: AssessmentStore;
  session: AssessmentOperations;
  loadProjectFolderModule?: ProjectFolderLoader;
}

const failureText = (heading: string, error: unknown): string => `${heading}\n\n${toErrorText(error)}`;

const windowTitle = (name: string, dirty: boolean): string => `${dirty ? "*" : ""}${name} - ScoreHarbour`;

function sendWindowEvent(name: string): void {
  window.dispatchEvent(new CustomEvent(name));
}

export function createDocumentController({ store, session, loadProjectFolderModule }: DocumentControllerOptions): DocumentController {
  const guard = createActionGuard();
  let current: CurrentDocument = loadCurrentDocument();
  let recent: string[] = loadRecentFiles();
  let dirty = false;
  let graceUntil = 0;
  let dirtyTimer: ReturnType<typeof setTimeout> | null = null;
  let autosaveTimer: ReturnType<typeof setInterval> | null = null;
  let startedUp = false;
  const view = createStore<DocumentView>(buildView());
  let sentRecent: string | null = null;
  let sentTitle: string | null = null;

  function buildView(): DocumentView {
    return { path: current.path, name: documentNameFromPath(current.path), dirty, recentFiles: shownRecentFiles(recent, getProjectFolder()) };
  }

  // Everything the user sees of the document follows from one place.
  function publish(): void {
    const next = buildView();
    const shown = view.get();
    const same =
      next.path === shown.path && next.dirty === shown.dirty && JSON.stringify(next.recentFiles) === JSON.stringify(shown.recentFiles);
    if (!same) view.set(next);
    syncTitle();
    syncOpenRecent();
    syncAutosaveWaiting();
  }

  function syncTitle(): void {
    const { name, dirty: shownDirty } = view.get();
    const title = windowTitle(name, shownDirty);
    if (title === sentTitle) return;
    sentTitle = title;
    currentWindow.setTitle(title).catch((error: unknown) => console.error("Could not set window title:", toErrorText(error)));
  }

  function syncOpenRecent(): void {
    const { recentFiles } = view.get();
    const key = JSON.stringify(recentFiles);
    if (key === sentRecent) return;
    sentRecent = key;
    host.setRecentFiles(recentFiles).catch((error: unknown) => console.error("Could not update Open Recent:", toErrorText(error)));
  }

  function setDocument(next: CurrentDocument): void {
    current = next;
    storeCurrentDocument(current);
    publish();
  }

  function setRecent(next: string[]): void {
    recent = next;
    storeRecentFiles(recent);
    publish();
  }

  function setDirty(next: boolean): void {
    dirty = next;
    publish();
  }

  const snapshot = (): SessionSnapshot => session.getSessionSnapshot();
  const metadata = (): SessionMetadata => store.get().work.sessionMetadata;
  const workspaceReady = (): boolean => store.get().workspaceReady;

  // ---- dirty tracking --------------------------------------------------

  function checkDirty(): void {
    dirtyTimer = null;
    if (!workspaceReady()) return;
    const digest = snapshotDigest(snapshot());
    if (Date.now() < graceUntil) {
      if (digest !== current.baseline) setDocument({ ...current, baseline: digest });
      setDirty(false);
      return;
    }
    setDirty(current.baseline !== null && digest !== current.baseline);
  }

  function scheduleDirtyCheck(): void {
    if (dirtyTimer !== null) clearTimeout(dirtyTimer);
    dirtyTimer = setTimeout(checkDirty, DIRTY_CHECK_DELAY_MS);
  }

  function startGrace(): void {
    graceUntil = Date.now() + GRACE_MS;
    scheduleDirtyCheck();
  }

  function isUnsaved(): boolean {
    if (current.baseline === null || Date.now() < graceUntil) return false;
    return snapshotDigest(snapshot()) !== current.baseline;
  }

  /** After a save: the document is the path with the digest of what was written. */
  function saved(path: string, written: SessionSnapshot): void {
    recent = withRecentFile(recent, path);
    storeRecentFiles(recent);
    dirty = false;
    setDocument({ path, baseline: snapshotDigest(written) });
  }

  // ---- saving ----------------------------------------------------------

  async function confirmDiscard(words: string): Promise<boolean> {
    if (!isUnsaved()) return true;
    const answer = await host.askUnsavedChanges(documentNameFromPath(current.path), words);
    if (answer === "save") return saveDocument(false);
    return answer === "discard";
  }

  async function writeDocument(asNew: boolean): Promise<boolean> {
    let written = snapshot();
    let path = current.path;
    if (asNew || path === null) {
      const suggested = sanitizeFileName(path === null ? sessionCode(metadata()) : documentNameFromPath(path));
      path = await host.saveDocumentAs(documentText(written), suggested, getSessionsFolder());
      if (path === null) return false;
      const details = metadataFromDocumentName(metadata(), documentNameFromPath(path));
      if (details !== metadata()) {
        written = snapshotWithDetails(written, details);
        await host.saveDocument(path, documentText(written));
        session.setSessionMetadata(details);
      }
    } else {
      await host.saveDocument(path, documentText(written));
    }
    saved(String(path), written);
    return true;
  }

  async function saveDocument(asNew: boolean): Promise<boolean> {
    try {
      return await writeDocument(asNew);
    } catch (error) {
      await showMessage(failureText("The document could not be saved.", error), "error");
      return false;
    }
  }

  /** Saves the next free version beside the current document (autosave in version mode). */
  async function saveVersionNextToDocument(path: string): Promise<string> {
    const name = documentNameFromPath(path);
    const base = snapshot();
    const first = nextVersionNumber(name, metadata().version);
    let number = first;
    for (let tried = 0; tried < VERSION_TRIES; tried++) {
      number = first + tried;
      const details = { ...metadata(), version: padVersion(number) };
      const written = snapshotWithDetails(base, details);
      const answer = await host.saveDocumentVersion(path, sanitizeFileName(versionedName(name, number)), documentText(written));
      if (answer !== null) {
        session.setSessionMetadata(details);
        saved(answer, written);
        return answer;
      }
    }
    throw new Error(`Versions up to v${padVersion(number)} are already taken next to ${name}.`);
  }

  // ---- opening ---------------------------------------------------------

  async function importGradebook(path: string | null, gradebook: Gradebook): Promise<void> {
    const name = path === null ? "this gradebook" : documentNameFromPath(path);
    const present = store.get().work.gradeBook;
    if (present !== null && present.students.length > 0) {
      const question = `Replace this session's gradebook (${present.students.length} students, ${present.projects.length} items) with ${name}?`;
      if (!(await confirmDialog(question, { okLabel: "Replace" }))) return;
    }
    session.setGradeBook({ ...gradebook, metadata: { ...gradebook.metadata, importedAt: new Date().toISOString() } });
    session.setActiveTab("gradebook");
    await showMessage(`Gradebook imported: ${gradebook.students.length} students, ${gradebook.projects.length} items.`);
  }

  async function openContents(opened: host.OpenedDocument): Promise<void> {
    const reading = parseDocumentFile(opened.contents);
    if (reading.kind === "gradebook") {
      if (isGradebookShape(reading.gradebook)) await importGradebook(opened.path, reading.gradebook);
      return;
    }
    if (reading.kind === "invalid") {
      await showMessage(`${documentNameFromPath(opened.path)} could not be opened.\n\n${reading.message}`, "error");
      return;
    }
    session.clearAllData();
    if (reading.kind === "document") {
      session.importSession(reading.session, { restore: true });
      session.setSessionMetadata((details) => metadataFromDocumentName(details, documentNameFromPath(opened.path)));
      recent = withRecentFile(recent, opened.path);
      storeRecentFiles(recent);
      setDocument({ path: opened.path, baseline: null });
    } else {
      session.importSession(reading.session);
      setDocument({ ...NO_DOCUMENT });
    }
    startGrace();
  }

  function openDialogFolders(): string[] {
    const project = getProjectFolder();
    if (project === null) return [];
    return [getSessionsFolder(), joinPath(project, PROJECT_FOLDERS.assignments), project].filter((folder): folder is string => folder !== null);
  }

  // ---- the actions, unguarded ------------------------------------------

  async function newSessionNow(): Promise<boolean> {
    if (!(await confirmDiscard(NEW_SESSION_WORDS))) return false;
    session.clearAllData();
    setDocument({ ...NO_DOCUMENT });
    startGrace();
    session.setActiveTab("home");
    return true;
  }

  async function openNow(): Promise<void> {
    if (!(await confirmDiscard(OPEN_FILE_WORDS))) return;
    const opened = await host.openDocumentDialog(openDialogFolders());
    if (opened !== null) await openContents(opened);
  }

  async function openPathNow(path: string): Promise<void> {
    if (!(await confirmDiscard(OPEN_FILE_WORDS))) return;
    let opened: host.OpenedDocument;
    try {
      opened = await host.readDocument(path);
    } catch (error) {
      setRecent(withoutRecentFile(recent, path));
      await showMessage(failureText("The file could not be opened.", error), "error");
      return;
    }
    await openContents(opened);
  }

  async function importJsonNow(): Promise<void> {
    try {
      const opened = await host.openDocumentDialog(openDialogFolders());
      if (opened === null) return;
      const reading = parseDocumentFile(opened.contents);
      if (reading.kind === "invalid") throw new Error(reading.message);
      if (reading.kind === "gradebook") {
        if (isGradebookShape(reading.gradebook)) await importGradebook(opened.path, reading.gradebook);
        return;
      }
      session.importSession(reading.session);
    } catch (error) {
      await showMessage(failureText("The file could not be imported.", error), "error");
    }
  }

  function clearRecentNow(): void {
    setRecent(clearedRecentFiles(recent, getProjectFolder()));
  }

  function movedFolderNow(from: string, to: string): void {
    const path = current.path === null ? null : movedPath(current.path, from, to);
    recent = recent.map((entry) => movedPath(entry, from, to));
    storeRecentFiles(recent);
    setDocument({ ...current, path });
  }

  async function saveVersionNow({ project, assignment, latest = 0 }: SaveVersionRequest): Promise<string> {
    const details = metadata();
    const version = padVersion(Math.max(Number.parseInt(details.version, 10) || 0, latest) + 1);
    const next = { ...details, version };
    const written = snapshotWithDetails(snapshot(), next);
    const path = await saveToAssignment(project, assignment, "session", sanitizeFileName(sessionCode(next)), documentText(written));
    session.setSessionMetadata(next);
    saved(path, written);
    startGrace();
    return path;
  }

  // ---- autosave --------------------------------------------------------

  async function autosaveStep(): Promise<void> {
    const path = current.path;
    if (path === null) {
      setAutosaveStatus({ ...getAutosaveStatus(), state: "waiting" });
      return;
    }
    if (!isUnsaved()) return;
    setAutosaveStatus({ ...getAutosaveStatus(), state: "saving" });
    try {
      let written = path;
      if (getAutosaveSettings().mode === "version") {
        written = await saveVersionNextToDocument(path);
      } else {
        const text = snapshot();
        await host.saveDocument(path, documentText(text));
        saved(path, text);
      }
      setAutosaveStatus({ state: "saved", at: Date.now(), path: written, error: null });
    } catch (error) {
      console.error("Autosave failed:", toErrorText(error));
      setAutosaveStatus({ ...getAutosaveStatus(), state: "error", error: toErrorText(error) });
    }
  }

  function restartAutosave(): void {
    if (autosaveTimer !== null) clearInterval(autosaveTimer);
    autosaveTimer = null;
    const settings = getAutosaveSettings();
    if (!workspaceReady() || !settings.enabled) {
      setAutosaveStatus({ ...getAutosaveStatus(), state: "idle" });
      return;
    }
    setAutosaveStatus({ ...getAutosaveStatus(), state: current.path === null ? "waiting" : "idle" });
    autosaveTimer = setInterval(() => void guard.run(autosaveStep), settings.minutes * 60_000);
  }

  function syncAutosaveWaiting(): void {
    if (autosaveTimer === null) return;
    const state = getAutosaveStatus().state;
    if (state === "waiting" && current.path !== null) setAutosaveStatus({ ...getAutosaveStatus(), state: "idle" });
    else if (current.path === null && state !== "waiting") setAutosaveStatus({ ...getAutosaveStatus(), state: "waiting" });
  }

  // ---- the guarded actions ---------------------------------------------

  const guarded =
    <Args extends unknown[], T>(action: (...args: Args) => Promise<T> | T, options?: GuardOptions) =>
    (...args: Args): Promise<T | undefined> =>
      guard.run(async () => action(...args), options);

  const actions: DocumentActions = {
    newSession: guarded(newSessionNow),
    open: guarded(openNow),
    openPath: guarded(openPathNow),
    movedFolder: guarded(movedFolderNow, { wait: true }),
    save: guarded(() => saveDocument(false)),
    saveAs: guarded(() => saveDocument(true)),
    saveVersion: guarded(saveVersionNow, { passFailure: true }),
    importJson: guarded(importJsonNow),
    exportJson: guarded(() => session.exportSession()),
    clearRecent: guarded(clearRecentNow),
  };

  const UNGUARDED: Record<DocumentActionName, () => Promise<unknown>> = {
    newSession: newSessionNow,
    open: openNow,
    save: () => saveDocument(false),
    saveAs: () => saveDocument(true),
    importJson: importJsonNow,
    exportJson: () => Promise.resolve(session.exportSession()),
    clearRecent: () => Promise.resolve(clearRecentNow()),
  };

  async function projectFolderModule(): Promise<ProjectFolderCommands> {
    if (loadProjectFolderModule === undefined) throw new Error("The project folder commands are not available.");
    return loadProjectFolderModule();
  }

  function onMenu(id: string): void {
    const action = menuAction(id);
    if (action === null) return;
    if (action.kind === "setProject") {
      void projectFolderModule()
        .then((module) => module.setProjectCommand())
        .catch((error: unknown) => console.error("Could not set the project folder:", toErrorText(error)));
      return;
    }
    void guard.run(async () => {
      switch (action.kind) {
        case "showPage":
          session.setActiveTab(action.page);
          return;
        case "windowEvent":
          sendWindowEvent(action.event);
          return;
        case "startScreen":
          session.setActiveTab("home");
          sendWindowEvent(OPEN_START_PROMPT_EVENT);
          return;
        case "newProject":
          await (await projectFolderModule()).newProjectCommand({ newSession: newSessionNow });
          return;
        case "openRecent": {
          const path = view.get().recentFiles[action.index];
          if (path !== undefined) await openPathNow(path);
          return;
        }
        case "document":
          await UNGUARDED[action.action]();
      }
    });
  }

  // ---- start-up --------------------------------------------------------

  async function startUp(): Promise<void> {
    const restored = snapshotDigest(snapshot());
    if (current.path !== null && current.baseline !== null && current.baseline === restored) {
      session.clearAllData();
      // The cleared session is what counts as saved now: anything added later is unsaved work.
      setDocument({ path: null, baseline: snapshotDigest(snapshot()) });
    } else {
      if (current.path !== null) {
        const name = documentNameFromPath(current.path);
        session.setSessionMetadata((details) => metadataFromDocumentName(details, name));
      }
      if (current.baseline === null) {
        // Without a remembered baseline the empty session is the saved state, so restored content counts as unsaved.
        setDocument({ ...current, baseline: snapshotDigest(snapshotOfWork(clearedSessionWork(store.get().work))) });
      }
    }
    const rubric = store.get().work.sharedRubric;
    if (rubric !== null && !rubricHasContent(rubric)) session.setSharedRubric(null);
    scheduleDirtyCheck();
    try {
      const launch = await host.takeLaunchFile();
      if (launch !== null) await guard.run(() => openPathNow(launch), { wait: true });
    } catch (error) {
      console.error("Could not open start-up file:", toErrorText(error));
    }
  }

  function whenReady(): void {
    if (startedUp || !workspaceReady()) return;
    startedUp = true;
    restartAutosave();
    void startUp();
  }

  return {
    ...actions,
    getView: view.get,
    subscribe: (listener) => view.subscribe(() => listener()),
    mount() {
      let mounted = true;
      const stops: (() => void)[] = [];
      stops.push(
        store.subscribe((next, previous) => {
          if (next.workspaceReady && !previous.workspaceReady) whenReady();
          if (next.work !== previous.work && next.workspaceReady) scheduleDirtyCheck();
        }),
      );
      stops.push(subscribeProject(publish));
      // One list hears of both the settings and the status: only a change of the settings restarts the timer.
      let settingsSeen = getAutosaveSettings();
      stops.push(
        subscribeAutosave(() => {
          if (getAutosaveSettings() === settingsSeen) return;
          settingsSeen = getAutosaveSettings();
          if (startedUp) restartAutosave();
        }),
      );
      const listening = [
        listenHostEvent("menu", (event) => onMenu(event.payload)),
        listenHostEvent("open-file", (event) => void guard.run(() => openPathNow(event.payload), { wait: true })),
      ];
      for (const subscription of listening) {
        void subscription.then((stop) => (mounted ? stops.push(stop) : stop()));
      }
      publish();
      if (startedUp) restartAutosave();
      else whenReady();
      return () => {
        mounted = false;
        for (const stop of stops.splice(0)) stop();
        if (dirtyTimer !== null) clearTimeout(dirtyTimer);
        if (autosaveTimer !== null) clearInterval(autosaveTimer);
        dirtyTimer = null;
        autosaveTimer = null;
      };
    },
  };
}
