// Document autosave: the user's settings (read once, then held) and the status
// the shell's autosave control shows; both tell one list of subscribers.

import { isRecord } from "../json/jsonValue";
import { SETTING } from "../persistence/settingsKeys";
import { readJsonSetting, writeJsonSetting } from "../persistence/settingsStore";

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

let settings: AutosaveSettings | null = null;
let status: AutosaveStatus = IDLE;
const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

export function getAutosaveSettings(): AutosaveSettings {
  settings ??= readJsonSetting(SETTING.autosave, normalizeAutosaveSettings, normalizeAutosaveSettings(null));
  return settings;
}

export function setAutosaveSettings(changes: Partial<AutosaveSettings>): void {
  settings = normalizeAutosaveSettings({ ...getAutosaveSettings(), ...changes });
  writeJsonSetting(SETTING.autosave, { ...settings });
  notify();
}

export function getAutosaveStatus(): AutosaveStatus {
  return status;
}

export function setAutosaveStatus(next: AutosaveStatus): void {
  const same = next.state === status.state && next.at === status.at && next.path === status.path && next.error === status.error;
  if (same) return;
  status = next;
  notify();
}

/** Calls `listener` after every change of the settings or the status; answers the unsubscribe function. */
export function subscribeAutosave(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Forgets the held settings and status (tests). */
export function resetAutosaveForTests(): void {
  settings = null;
  status = IDLE;
  listeners.clear();
}
