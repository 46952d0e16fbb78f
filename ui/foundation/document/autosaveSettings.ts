// Document autosave: the user's settings (read once, then held) and the status
// the shell's autosave control shows; both tell the same subscribers.

import { isRecord } from "../json/jsonValue";
import { SETTING } from "../persistence/settingsKeys";
import { readJsonSetting, writeJsonSetting } from "../persistence/settingsStore";
import { createLazyStore, createStore } from "../store/store";

export const AUTOSAVE_MODES = ["overwrite", "version"] as const;
export type AutosaveMode = (typeof AUTOSAVE_MODES)[number];
export const AUTOSAVE_MINUTE_CHOICES = [1, 2, 5, 10, 15, 20, 30, 45, 60] as const;

export interface AutosaveSettings {
  enabled: boolean;
  minutes: number;
  mode: AutosaveMode;
}

export type AutosaveState = "idle" | "waiting" | "saving" | "saved" | "error";

export interface AutosaveStatus {
  state: AutosaveState;
  at: number | null;
  path: string | null;
  error: string | null;
}

export function normalizeAutosaveSettings(value: unknown): AutosaveSettings {
  const given = isRecord(value) ? value : {};
  const minutes = given.minutes;
  return {
    enabled: given.enabled === true,
    minutes: typeof minutes === "number" && Number.isFinite(minutes) && minutes >= 1 && minutes <= 240 ? Math.round(minutes) : 10,
    mode: given.mode === "version" ? "version" : "overwrite",
  };
}

/** "every minute", "every 45 min", "every hour", "every 2 hours". */
export function autosaveIntervalLabel(minutes: number): string {
  if (minutes === 1) return "every minute";
  if (minutes === 60) return "every hour";
  if (minutes > 60 && minutes % 60 === 0) return `every ${minutes / 60} hours`;
  return `every ${minutes} min`;
}

const IDLE: AutosaveStatus = Object.freeze({ state: "idle", at: null, path: null, error: null });

const settings = createLazyStore(() => readJsonSetting(SETTING.autosave, normalizeAutosaveSettings, normalizeAutosaveSettings(null)));
const status = createStore<AutosaveStatus>(IDLE);

export const getAutosaveSettings = settings.get;

export function setAutosaveSettings(changes: Partial<AutosaveSettings>): void {
  const next = normalizeAutosaveSettings({ ...getAutosaveSettings(), ...changes });
  writeJsonSetting(SETTING.autosave, { ...next });
  settings.set(next);
}

export const getAutosaveStatus = status.get;

export function setAutosaveStatus(next: AutosaveStatus): void {
  const current = status.get();
  const same = next.state === current.state && next.at === current.at && next.path === current.path && next.error === current.error;
  if (!same) status.set(next);
}

/** Calls `listener` after every change of the settings or the status; answers the unsubscribe function. */
export function subscribeAutosave(listener: () => void): () => void {
  const stopSettings = settings.subscribe(() => listener());
  const stopStatus = status.subscribe(() => listener());
  return () => {
    stopSettings();
    stopStatus();
  };
}

/** Forgets the held settings and status (tests). */
export function resetAutosaveForTests(): void {
  settings.reset();
  status.reset();
}
