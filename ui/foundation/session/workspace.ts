// The workspace autosave: the open session is saved whole into the host's
// current-work file at most 1 s after the latest change and at most 5 s
// after the first unsaved one, and restored at the next start.

import { rejectWithText, toErrorText } from "../bridge/errorText";
import { call, nothing, textOrNull, unexpectedAnswer } from "../bridge/call";
import { invokeCommand } from "../bridge/invoke";
import { isJsonObject, parseJsonText, type JsonObject } from "../json/jsonValue";
import type { SessionSnapshot } from "./sessionSnapshot";
import { jsonDigest } from "./snapshotDigest";
import { createStore } from "../store/store";
import { WORK_FOLDER_LABEL } from "../persistence/dataFolder";
import { jsonText } from "../json/unknownMembers";

export const WORKSPACE_QUIET_DELAY_MS = 1000;
export const WORKSPACE_LONGEST_DELAY_MS = 5000;

export const SAVING_OFF_MESSAGE = "Saving is turned off because your saved work could not be read.";
export const DAMAGED_WORKSPACE_ALERT =
  `Your saved work could not be read. A copy has been kept in ${WORK_FOLDER_LABEL}, named 'workspace-damaged-\u2026'.`;

export type WorkspaceState = "idle" | "saving" | "saved" | "error";

export interface WorkspaceStatus {
  state: WorkspaceState;
  /** When the last save succeeded (milliseconds since the epoch), or null before the first. */
  at: number | null;
  error: string | null;
}

export type SnapshotSource = () => SessionSnapshot;

export interface WorkspaceAutosave {
  loadWorkspace(): Promise<void>;
  takeRestoredWorkspace(): JsonObject | null;
  scheduleWorkspaceSave(source: SnapshotSource): void;
  flushWorkspace(): Promise<void>;
  writeWorkspace(text: string): Promise<void>;
  setAsideWorkspace(): Promise<void>;
  subscribeWorkspaceStatus(listener: (status: WorkspaceStatus) => void): () => void;
  /** Drops a save still waiting for its delay (an autosave set aside must not save after it). */
  cancelPendingSave(): void;
}

/**
 * What a save compares: the digest of the snapshot without its time of
 * building. A digest, not the text: a copy of the whole session kept between
 * saves would be held for as long as the program runs.
 */
function comparisonDigest(snapshot: SessionSnapshot): string {
  return jsonDigest({ ...snapshot, exportedAt: null });
}

export function createWorkspaceAutosave(): WorkspaceAutosave {
  let restored: JsonObject | null = null;
  let pendingSource: SnapshotSource | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let firstUnsavedAt: number | null = null;
  let lastSavedComparison: string | null = null;
  let chain: Promise<void> = Promise.resolve();
  let savingAllowed = true;
  const status = createStore<WorkspaceStatus>({ state: "idle", at: null, error: null });

  const cancelTimer = (): void => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };

  // The text goes as the request's body: inside a JSON argument a large
  // class's whole session was escaped and copied once more on every save.
  async function writeWorkspace(text: string): Promise<void> {
    if (!savingAllowed) return rejectWithText(SAVING_OFF_MESSAGE);
    const answer = await invokeCommand("write_workspace", new TextEncoder().encode(text));
    if (answer !== null) return unexpectedAnswer("write_workspace");
  }

  async function setAsideWorkspace(): Promise<void> {
    await call("set_aside_workspace", {}, nothing);
  }

  async function save(source: SnapshotSource): Promise<void> {
    try {
      const snapshot = source();
      const comparison = comparisonDigest(snapshot);
      if (comparison === lastSavedComparison) return;
      status.update((current) => ({ ...current, state: "saving" }));
      await writeWorkspace(jsonText(snapshot));
      lastSavedComparison = comparison;
      status.set({ state: "saved", at: Date.now(), error: null });
    } catch (error) {
      status.update((current) => ({ state: "error", at: current.at, error: toErrorText(error) }));
      return rejectWithText(error);
    }
  }

  function flushWorkspace(): Promise<void> {
    cancelTimer();
    firstUnsavedAt = null;
    const source = pendingSource;
    if (source === null) return chain;
    pendingSource = null;
    const step = (): Promise<void> => save(source);
    chain = chain.then(step, step);
    return chain;
  }

  return {
    cancelPendingSave: cancelTimer,
    async loadWorkspace() {
      let answer: string | null;
      try {
        answer = await call("read_workspace", {}, textOrNull);
      } catch (error) {
        savingAllowed = false;
        return rejectWithText(error);
      }
      if (answer === null || answer === "") return;
      const parsed = parseJsonText(answer);
      if (parsed.ok) {
        restored = isJsonObject(parsed.value) ? parsed.value : null;
        return;
      }
      console.error("Saved workspace is damaged and was not loaded:", parsed.error);
      try {
        await setAsideWorkspace();
      } catch (error) {
        // The damaged file is still in place: saving now would overwrite it.
        savingAllowed = false;
        return rejectWithText(error);
      }
      window.alert(DAMAGED_WORKSPACE_ALERT);
    },
    takeRestoredWorkspace() {
      const taken = restored;
      restored = null;
      return taken;
    },
    scheduleWorkspaceSave(source) {
      pendingSource = source;
      const now = Date.now();
      firstUnsavedAt ??= now;
      const delay = Math.max(0, Math.min(WORKSPACE_QUIET_DELAY_MS, firstUnsavedAt + WORKSPACE_LONGEST_DELAY_MS - now));
      cancelTimer();
      timer = setTimeout(() => {
        timer = null;
        flushWorkspace().catch((error: unknown) => console.error("Failed to save work:", toErrorText(error)));
      }, delay);
    },
    flushWorkspace,
    writeWorkspace,
    setAsideWorkspace,
    subscribeWorkspaceStatus(listener) {
      const stop = status.subscribe((next) => listener(next));
      listener(status.get());
      return stop;
    },
  };
}

let current = createWorkspaceAutosave();

export const loadWorkspace = (): Promise<void> => current.loadWorkspace();
export const takeRestoredWorkspace = (): JsonObject | null => current.takeRestoredWorkspace();
export const scheduleWorkspaceSave = (source: SnapshotSource): void => current.scheduleWorkspaceSave(source);
export const flushWorkspace = (): Promise<void> => current.flushWorkspace();
export const writeWorkspace = (text: string): Promise<void> => current.writeWorkspace(text);
export const setAsideWorkspace = (): Promise<void> => current.setAsideWorkspace();
export const subscribeWorkspaceStatus = (listener: (status: WorkspaceStatus) => void): (() => void) =>
  current.subscribeWorkspaceStatus(listener);

/** Starts over with a fresh autosave (tests). */
export function resetWorkspaceAutosaveForTests(): void {
  current.cancelPendingSave();
  current = createWorkspaceAutosave();
}
