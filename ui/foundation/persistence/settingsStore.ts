// The one store of the interface's persisted choices: a flat map of text keys
// to text values, loaded from the host at boot and written back whole 300 ms
// after the last change, one write at a time and in order.

import { rejectWithText, toErrorText } from "../bridge/errorText";
import { invokeCommand } from "../bridge/invoke";
import { isRecord, parseJsonText, type JsonValue } from "../json/jsonValue";
import { jsonText } from "../json/unknownMembers";

export type SettingsMap = Record<string, string>;
export type SettingValue = string | number | boolean;

export const SETTINGS_WRITE_DELAY_MS = 300;

/** The host's settings answer: text values kept, numbers and booleans as text, anything else dropped. */
export function readSettingsMap(value: unknown): SettingsMap {
  const map: SettingsMap = {};
  if (!isRecord(value)) return map;
  for (const [key, entry] of Object.entries(value)) {
    if (typeof entry === "string") map[key] = entry;
    else if (typeof entry === "boolean" || (typeof entry === "number" && Number.isFinite(entry))) map[key] = String(entry);
  }
  return map;
}

/** Local storage, where settings live until the map is loaded; absent or refused storage counts as empty. */
function browserStorage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

export interface SettingsStore {
  getItem(key: string): string | null;
  setItem(key: string, value: SettingValue): void;
  removeItem(key: string): void;
  loadSettings(): Promise<void>;
  flushSettings(): Promise<void>;
  writeSettings(): Promise<void>;
  /** True once the map is loaded (also after a failed load, which leaves it empty). */
  isLoaded(): boolean;
  /** Drops a write still waiting for its delay (a store set aside must not write after it). */
  cancelPendingWrite(): void;
}

export function createSettingsStore(): SettingsStore {
  let map: SettingsMap | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let chain: Promise<void> = Promise.resolve();
  let writesAllowed = true;

  const cancelTimer = (): void => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };

  const scheduleWrite = (): void => {
    cancelTimer();
    timer = setTimeout(() => {
      timer = null;
      writeSettings().catch((error: unknown) => console.error("Failed to save settings:", toErrorText(error)));
    }, SETTINGS_WRITE_DELAY_MS);
  };

  function writeSettings(): Promise<void> {
    cancelTimer();
    if (map === null || !writesAllowed) return chain;
    const settings = { ...map };
    const write = async (): Promise<void> => {
      await invokeCommand("write_settings", { settings });
    };
    chain = chain.then(write, write);
    return chain;
  }

  async function migrateFromBrowserStorage(loaded: SettingsMap): Promise<void> {
    const storage = browserStorage();
    if (storage === null) return;
    let copied = 0;
    for (let index = 0; index < storage.length; index++) {
      const key = storage.key(index);
      if (key === null || Object.hasOwn(loaded, key)) continue;
      const value = storage.getItem(key);
      if (value === null) continue;
      loaded[key] = value;
      copied++;
    }
    if (copied === 0) return;
    // Cleared only once the map holding the old values is safely written.
    await writeSettings();
    storage.clear();
  }

  return {
    cancelPendingWrite: cancelTimer,
    getItem(key) {
      if (map === null) return browserStorage()?.getItem(key) ?? null;
      return Object.hasOwn(map, key) ? (map[key] ?? null) : null;
    },
    setItem(key, value) {
      const text = String(value);
      if (map === null) {
        browserStorage()?.setItem(key, text);
        return;
      }
      // The same value again is no change to write.
      if (Object.hasOwn(map, key) && map[key] === text) return;
      map[key] = text;
      scheduleWrite();
    },
    removeItem(key) {
      if (map === null) {
        browserStorage()?.removeItem(key);
        return;
      }
      if (!Object.hasOwn(map, key)) return;
      delete map[key];
      scheduleWrite();
    },
    async loadSettings() {
      let answer: unknown;
      try {
        answer = await invokeCommand("read_settings");
      } catch (error) {
        console.error("Failed to load settings:", toErrorText(error));
        map = {};
        writesAllowed = false;
        return rejectWithText(error);
      }
      map = readSettingsMap(answer);
      try {
        await migrateFromBrowserStorage(map);
      } catch (error) {
        return rejectWithText(error);
      }
    },
    flushSettings() {
      return timer !== null ? writeSettings() : chain;
    },
    writeSettings,
    isLoaded: () => map !== null,
  };
}

let current = createSettingsStore();

/** The page's settings store. */
export const settingsStore: Pick<SettingsStore, "getItem" | "setItem" | "removeItem"> = {
  getItem: (key) => current.getItem(key),
  setItem: (key, value) => current.setItem(key, value),
  removeItem: (key) => current.removeItem(key),
};

export const loadSettings = (): Promise<void> => current.loadSettings();
export const flushSettings = (): Promise<void> => current.flushSettings();
export const writeSettings = (): Promise<void> => current.writeSettings();

/** A JSON setting read through `read`; the fallback when absent, not JSON or refused by `read`. */
export function readJsonSetting<T>(key: string, read: (value: unknown) => T | null, fallback: T): T {
  const text = settingsStore.getItem(key);
  if (text === null) return fallback;
  const parsed = parseJsonText(text);
  if (!parsed.ok) return fallback;
  return read(parsed.value) ?? fallback;
}

export function writeJsonSetting(key: string, value: JsonValue): void {
  settingsStore.setItem(key, jsonText(value));
}

/** Starts over with a fresh store (tests). */
export function resetSettingsStoreForTests(): void {
  current.cancelPendingWrite();
  current = createSettingsStore();
}
