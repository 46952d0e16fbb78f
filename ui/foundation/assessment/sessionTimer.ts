// The optional one-hour session timer: a record in the window's session
// storage, a warning at 55 minutes and the clearing of all work at 60.

import { isRecord } from "../json/jsonValue";
import { removeSchoolLogo } from "../logo/logoStore";
import { SESSION_LEFTOVER_KEYS, SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";
import { tabStorage } from "../persistence/tabStorage";

export const SESSION_RECORD_KEY = "gradingSession";
export const SESSION_LENGTH_MS = 3_600_000;
export const SESSION_WARNING_MS = 3_300_000;

export interface SessionRecord {
  startTime: number;
  expiryTime: number;
  isActive: true;
}

export interface SessionCallbacks {
  onWarning: () => void;
  onExpiry: () => void;
}

function readRecord(): SessionRecord | null {
  const text = tabStorage()?.getItem(SESSION_RECORD_KEY) ?? null;
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    if (!isRecord(value) || value.isActive !== true) return null;
    const { startTime, expiryTime } = value;
    if (typeof startTime !== "number" || typeof expiryTime !== "number") return null;
    return { startTime, expiryTime, isActive: true };
  } catch {
    return null;
  }
}

export class SessionManager {
  private warningTimer: ReturnType<typeof setTimeout> | null = null;
  private expiryTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly callbacks: SessionCallbacks) {}

  /** Writes a fresh hour's record and starts both timers. */
  startSession(): void {
    const now = Date.now();
    const record: SessionRecord = { startTime: now, expiryTime: now + SESSION_LENGTH_MS, isActive: true };
    try {
      const store = tabStorage();
      if (store === null) throw new Error("Session storage is not available.");
      store.setItem(SESSION_RECORD_KEY, JSON.stringify(record));
      console.info("\u2705 New session started, expires in 1 hour");
    } catch (error) {
      console.error("Failed to start session:", error);
    }
    this.setTimers();
  }

  setTimers(): void {
    this.clearTimers();
    this.warningTimer = setTimeout(() => this.triggerWarning(), SESSION_WARNING_MS);
    this.expiryTimer = setTimeout(() => this.expireSession(), SESSION_LENGTH_MS);
  }

  triggerWarning(): void {
    this.warningTimer = null;
    console.warn("\u26a0\ufe0f Session expires in 5 minutes");
    this.callbacks.onWarning();
  }

  expireSession(): void {
    this.expiryTimer = null;
    console.warn("\ud83d\udd50 Session expired - clearing all data");
    this.clearAllSessionData();
    this.callbacks.onExpiry();
  }

  clearTimers(): void {
    if (this.warningTimer !== null) clearTimeout(this.warningTimer);
    if (this.expiryTimer !== null) clearTimeout(this.expiryTimer);
    this.warningTimer = null;
    this.expiryTimer = null;
  }

  /** True while the stored record is active and before its expiry. */
  isSessionValid(): boolean {
    const record = readRecord();
    return record !== null && Date.now() < record.expiryTime;
  }

  /** Milliseconds to expiry, never below 0; 0 without a readable record. */
  getTimeRemaining(): number {
    const record = readRecord();
    return record === null ? 0 : Math.max(0, record.expiryTime - Date.now());
  }

  /** Forgets the record, the stored items that could name a class or school, and stops the timers. */
  clearAllSessionData(): void {
    this.removeRecord();
    settingsStore.removeItem(SETTING.selectedProjectId);
    removeSchoolLogo();
    for (const key of SESSION_LEFTOVER_KEYS) settingsStore.removeItem(key);
    this.clearTimers();
  }

  /** A fresh hour while the record is still valid; false otherwise. */
  extendSession(): boolean {
    if (!this.isSessionValid()) return false;
    this.startSession();
    return true;
  }

  removeRecord(): void {
    try {
      tabStorage()?.removeItem(SESSION_RECORD_KEY);
    } catch (error) {
      console.error("Failed to remove session metadata:", error);
    }
  }
}
