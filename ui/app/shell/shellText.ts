// What the shell works out from the state it shows: texts, tones and the
// placement of its panels. Pure, so each rule is one table of cases.

import { PAGE_LIST } from "../../foundation/tools/pageList";

export const SESSION_LETTERS = ["A", "B", "C", "D", "E", "F", "G", "H", "I", "J"] as const;

export interface PanelPlacement {
  top: number;
  left: number;
  width: number;
  maxHeight: number;
}

export interface AnchorRect {
  left: number;
  top: number;
  bottom: number;
}

const MARGIN = 8;

/** The session panel below its card, kept inside the window. */
export function placeSessionPopover(anchor: AnchorRect, viewportWidth: number, viewportHeight: number): PanelPlacement {
  const width = Math.min(320, viewportWidth - 2 * MARGIN);
  const left = Math.max(MARGIN, Math.min(anchor.left, viewportWidth - width - MARGIN));
  const top = Math.max(MARGIN, anchor.bottom + 6);
  const maxHeight = Math.max(160, viewportHeight - top - MARGIN);
  return { top, left, width, maxHeight };
}

export const AUTOSAVE_PANEL_WIDTH = 320;

/** The autosave panel above its status-bar button: left edge and distance of its bottom from the window's. */
export function placeAutosavePopover(anchor: AnchorRect, viewportWidth: number, viewportHeight: number): { left: number; bottom: number } {
  const left = Math.max(MARGIN, Math.min(anchor.left, viewportWidth - AUTOSAVE_PANEL_WIDTH - MARGIN));
  return { left, bottom: viewportHeight - anchor.top + 6 };
}

/** Hour and minute in the user's locale, such as 3:07 PM. */
export function clockTime(at: number | Date, locale?: string): string {
  return new Date(at).toLocaleTimeString(locale, { hour: "numeric", minute: "2-digit" });
}

export type AutosaveBadgeTone = "muted" | "busy" | "error" | "on";

export interface AutosaveBadge {
  text: string;
  tone: AutosaveBadgeTone;
}

export interface AutosaveBadgeSettings {
  enabled: boolean;
  minutes: number;
}

export interface AutosaveBadgeStatus {
  state: string;
  at: number | null;
}

export function autosaveBadge(
  settings: AutosaveBadgeSettings,
  status: AutosaveBadgeStatus,
  hasFile: boolean,
  intervalLabel: (minutes: number) => string,
  time: (at: number) => string = clockTime,
): AutosaveBadge {
  if (!settings.enabled) return { text: "Autosave off", tone: "muted" };
  if (status.state === "saving") return { text: "Autosaving\u2026", tone: "busy" };
  if (status.state === "error") return { text: "Autosave failed", tone: "error" };
  if (!hasFile) return { text: "Autosave waits for first Save", tone: "muted" };
  const last = status.at === null ? "" : ` \u00b7 last ${time(status.at)}`;
  return { text: `Autosave ${intervalLabel(settings.minutes)}${last}`, tone: "on" };
}

/** How long ago the workspace was last saved, coarser as time goes by. */
export function workspaceSavedText(at: number | null, now: number, time: (at: number) => string = clockTime): string {
  if (at === null) return "All work saved";
  const seconds = Math.round((now - at) / 1000);
  if (seconds < 10) return "Saved just now";
  if (seconds < 60) return `Saved ${seconds} s ago`;
  if (seconds < 3600) return `Saved ${Math.floor(seconds / 60)} min ago`;
  return `Saved at ${time(at)}`;
}

/** The minutes offered: the usual choices and the stored value, once each, ascending. */
export function autosaveMinuteOptions(choices: readonly number[], current: number): number[] {
  return [...new Set([...choices, current])].sort((a, b) => a - b);
}

/** The session number a typed text stands for: its base-10 integer, never below 1. */
export function sessionNumberFromText(text: string): number {
  const number = Number.parseInt(text, 10);
  return Number.isNaN(number) ? 1 : Math.max(1, number);
}

/** The zoom a "zoom-changed" payload reports; 1 for 0 or anything that is not a number. */
export function zoomFactorFromPayload(payload: unknown): number {
  const factor = typeof payload === "number" ? payload : typeof payload === "string" && payload.trim() !== "" ? Number(payload) : Number.NaN;
  return Number.isFinite(factor) && factor !== 0 ? factor : 1;
}

export function zoomPercentText(factor: number): string {
  return `${Math.round(factor * 100)}%`;
}

/** The key hint of a navigation item: the window menu's accelerator for it, if it has one. */
export function navigationKeyHint(pageId: string): string {
  const key = PAGE_LIST.find((page) => page.id === pageId)?.key ?? null;
  return key === null ? "" : ` (${key.replace("CmdOrCtrl+", "Ctrl+")})`;
}

export function capitalised(text: string): string {
  return text === "" ? text : `${text.charAt(0).toUpperCase()}${text.slice(1)}`;
}

export interface StudentCountInputs {
  studentCount: number;
  gradingActive: boolean;
  currentStudentIndex: unknown;
  percentage: number;
}

/** "Student 3 of 24 · 50% graded" while grading, else "24 students · 50% graded"; null without students. */
export function studentProgressText({ studentCount, gradingActive, currentStudentIndex, percentage }: StudentCountInputs): string | null {
  if (studentCount < 1) return null;
  const index = typeof currentStudentIndex === "number" && Number.isFinite(currentStudentIndex) ? currentStudentIndex : 0;
  const head = gradingActive ? `Student ${index + 1} of ${studentCount}` : `${studentCount} students`;
  return `${head} \u00b7 ${percentage}% graded`;
}
