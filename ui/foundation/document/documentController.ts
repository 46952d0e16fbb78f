// The document controller: the open session as a file the user saves, opens
// and versions. It joins the document's state, its dirty tracking, saving,
// opening, autosave and start-up, runs the actions one at a time through the
// guard, and carries out the window menu's items. Plain TypeScript over the
// assessment store; the provider only mounts it.

import { toErrorText } from "../bridge/errorText";
import { listenHostEvent } from "../bridge/invoke";
import { showMessage } from "../bridge/messages";
import type { AssessmentOperations } from "../assessment/assessmentOperations";
import type { AssessmentStore } from "../assessment/assessmentStore";
import { subscribeProgramWrites } from "../assessment/programWrites";
import { OPEN_START_PROMPT_EVENT } from "../persistence/startSettings";
import { subscribeProject } from "../project/projectSettings";
import { createActionGuard } from "./actionGuard";
import { getAutosaveSettings, subscribeAutosave } from "./autosaveSettings";
import { createDirtyTracking } from "./dirtyTracking";
import { guardedActions, type DocumentActionBodies, type DocumentActions } from "./documentActions";
import { createDocumentAutosave } from "./documentAutosave";
import { createDocumentOpening } from "./documentOpening";
import { createDocumentSaving } from "./documentSaving";
import { createDocumentState, type DocumentView } from "./documentState";
import { startUpDocument } from "./documentStartUp";
import { newSessionOnFreshPage } from "./freshPage";
import { menuAction } from "./menuActions";

export { DIRTY_CHECK_DELAY_MS, GRACE_MS } from "./dirtyTracking";
export type { DocumentActions, SaveVersionRequest } from "./documentActions";
export { NEW_SESSION_WORDS, OPEN_FILE_WORDS } from "./documentOpening";
export { VERSION_TRIES } from "./documentSaving";
export type { DocumentView } from "./documentState";

/** The project folder module's two commands, loaded when the menu first needs them. */
export interface ProjectFolderCommands {
  newProjectCommand(options: { newProjectSession: () => Promise<boolean> }): Promise<unknown>;
  setProjectCommand(): Promise<unknown>;
}

export type ProjectFolderLoader = () => Promise<ProjectFolderCommands>;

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

function sendWindowEvent(name: string): void {
  window.dispatchEvent(new CustomEvent(name));
}

export function createDocumentController({ store, session, loadProjectFolderModule }: DocumentControllerOptions): DocumentController {
  // What a page still holds for the session is in it before any action reads or replaces it.
  const guard = createActionGuard(() => store.flushHeldWork());
  const state = createDocumentState(store, session, () => autosave.syncWaiting());
  const dirty = createDirtyTracking(state);
  const saving = createDocumentSaving(state, dirty);
  const autosave = createDocumentAutosave(state, dirty, saving, guard);
  const opening = createDocumentOpening(state, dirty, saving);
  let startedUp = false;

  const bodies: DocumentActionBodies = {
    ...opening,
    newSession: () => newSessionOnFreshPage(opening.newSession),
    newProjectSession: opening.newSession,
    save: () => saving.saveDocument(false),
    saveAs: () => saving.saveDocument(true),
    saveVersion: saving.saveVersion,
    exportJson: () => session.exportSession(),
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
        .catch(async (error: unknown) => {
          console.error("Could not set the project folder:", toErrorText(error));
          await showMessage(toErrorText(error), "error");
        });
      return;
    }
    // The item takes the guard's turn itself, so the action it runs is its body.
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
          await (await projectFolderModule()).newProjectCommand({ newProjectSession: opening.newSession });
          return;
        case "openRecent": {
          const path = state.view.get().recentFiles[action.index];
          if (path !== undefined) await bodies.openPath(path);
          return;
        }
        case "document":
          await bodies[action.action]();
      }
    });
  }

  function whenReady(): void {
    if (startedUp || !state.workspaceReady()) return;
    startedUp = true;
    autosave.restart();
    void startUpDocument(state, dirty, guard, bodies.openPath);
  }

  return {
    ...guardedActions(bodies, guard),
    getView: state.view.get,
    subscribe: (listener) => state.view.subscribe(() => listener()),
    mount() {
      let mounted = true;
      const stops: (() => void)[] = [];
      stops.push(
        store.subscribe((next, previous) => {
          if (next.workspaceReady && !previous.workspaceReady) whenReady();
          if (next.work !== previous.work && next.workspaceReady) dirty.scheduleCheck();
        }),
      );
      stops.push(subscribeProgramWrites(store, (before) => dirty.followProgramWrite(before)));
      stops.push(subscribeProject(state.publish));
      // The subscribers hear of both the settings and the status: only a change of the settings restarts the timer.
      let settingsSeen = getAutosaveSettings();
      stops.push(
        subscribeAutosave(() => {
          if (getAutosaveSettings() === settingsSeen) return;
          settingsSeen = getAutosaveSettings();
          if (startedUp) autosave.restart();
        }),
      );
      const listening = [
        listenHostEvent("menu", (event) => onMenu(event.payload)),
        listenHostEvent("open-file", (event) => void guard.run(() => bodies.openPath(event.payload), { wait: true })),
      ];
      for (const subscription of listening) {
        void subscription.then((stop) => (mounted ? stops.push(stop) : stop()));
      }
      state.publish();
      if (startedUp) autosave.restart();
      else whenReady();
      return () => {
        mounted = false;
        for (const stop of stops.splice(0)) stop();
        dirty.stop();
        autosave.stop();
      };
    },
  };
}
