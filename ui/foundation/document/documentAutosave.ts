// The document's autosave: on the user's interval, an unsaved session is
// written over its document or as the next version beside it; without a
// document the status waits for the first Save. Runs through the guard, so it
// never overlaps a File action.

import { toErrorText } from "../bridge/errorText";
import { documentText } from "../session/sessionDocument";
import type { ActionGuard } from "./actionGuard";
import { getAutosaveSettings, getAutosaveStatus, setAutosaveStatus } from "./autosaveSettings";
import type { DirtyTracking } from "./dirtyTracking";
import * as host from "./documentCommands";
import type { DocumentSaving } from "./documentSaving";
import type { DocumentState } from "./documentState";

export interface DocumentAutosave {
  /** Starts the timer again from the settings (stops it when autosave is off or the workspace not in yet). */
  restart: () => void;
  /** Keeps the status's "waiting" in step with whether there is a document. */
  syncWaiting: () => void;
  stop: () => void;
}

export function createDocumentAutosave(state: DocumentState, dirty: DirtyTracking, saving: DocumentSaving, guard: ActionGuard): DocumentAutosave {
  let timer: ReturnType<typeof setInterval> | null = null;

  async function step(): Promise<void> {
    const path = state.current().path;
    if (path === null) {
      setAutosaveStatus({ ...getAutosaveStatus(), state: "waiting" });
      return;
    }
    if (!dirty.isUnsaved()) return;
    setAutosaveStatus({ ...getAutosaveStatus(), state: "saving" });
    try {
      let written = path;
      if (getAutosaveSettings().mode === "version") {
        written = await saving.saveVersionNextToDocument(path);
      } else {
        const text = state.snapshot();
        await host.saveDocument(path, documentText(text));
        state.saved(path, text);
        // A change made while it was written is not in the file.
        dirty.scheduleCheck();
      }
      setAutosaveStatus({ state: "saved", at: Date.now(), path: written, error: null });
    } catch (error) {
      console.error("Autosave failed:", toErrorText(error));
      setAutosaveStatus({ ...getAutosaveStatus(), state: "error", error: toErrorText(error) });
    }
  }

  function stop(): void {
    if (timer !== null) clearInterval(timer);
    timer = null;
  }

  return {
    restart() {
      stop();
      const settings = getAutosaveSettings();
      if (!state.workspaceReady() || !settings.enabled) {
        setAutosaveStatus({ ...getAutosaveStatus(), state: "idle" });
        return;
      }
      setAutosaveStatus({ ...getAutosaveStatus(), state: state.current().path === null ? "waiting" : "idle" });
      timer = setInterval(() => void guard.run(step), settings.minutes * 60_000);
    },
    syncWaiting() {
      if (timer === null) return;
      const status = getAutosaveStatus().state;
      const hasDocument = state.current().path !== null;
      if (status === "waiting" && hasDocument) setAutosaveStatus({ ...getAutosaveStatus(), state: "idle" });
      else if (!hasDocument && status !== "waiting") setAutosaveStatus({ ...getAutosaveStatus(), state: "waiting" });
    },
    stop,
  };
}
