// A document controller for component tests: every action a spy that succeeds.

import { vi } from "vitest";

import type { DocumentState } from "../document/useDocument";

export function fakeDocument(view: Partial<DocumentState> = {}): DocumentState {
  return {
    path: null,
    name: "Untitled",
    dirty: false,
    recentFiles: [],
    newSession: vi.fn(() => Promise.resolve(true)),
    newProjectSession: vi.fn(() => Promise.resolve(true)),
    open: vi.fn(() => Promise.resolve()),
    openPath: vi.fn(() => Promise.resolve()),
    movedFolder: vi.fn(() => Promise.resolve()),
    save: vi.fn(() => Promise.resolve(true)),
    saveAs: vi.fn(() => Promise.resolve(true)),
    saveVersion: vi.fn(() => Promise.resolve("")),
    importJson: vi.fn(() => Promise.resolve()),
    exportJson: vi.fn(() => Promise.resolve()),
    clearRecent: vi.fn(() => Promise.resolve()),
    ...view,
  };
}
