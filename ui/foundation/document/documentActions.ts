// The document actions, each declared once: the File menu item that runs it,
// whether it waits for a running action instead of being dropped, and whether
// it passes its failure on to the caller instead of showing it. The guarded
// functions, the menu's items and the provider's value are all made from here.

import type { ActionGuard, GuardOptions } from "./actionGuard";

export interface SaveVersionRequest {
  project: string;
  assignment: string;
  latest?: number;
}

/** What each action does, outside the guard. */
export interface DocumentActionBodies {
  /** A new session, on the page loaded afresh for it. */
  newSession: () => Promise<boolean>;
  /** A new session on this page, for a new project folder whose set-up goes on in it. */
  newProjectSession: () => Promise<boolean>;
  open: () => Promise<void>;
  openPath: (path: string) => Promise<void>;
  movedFolder: (from: string, to: string) => void;
  save: () => Promise<boolean>;
  saveAs: () => Promise<boolean>;
  /** The written path. */
  saveVersion: (request: SaveVersionRequest) => Promise<string>;
  importJson: () => Promise<void>;
  exportJson: () => void;
  clearRecent: () => void;
}

export type DocumentActionName = keyof DocumentActionBodies;

interface DocumentActionSpec extends GuardOptions {
  /** The window menu item that runs it. */
  menu?: string;
}

export const DOCUMENT_ACTIONS = {
  newSession: { menu: "file.new" },
  newProjectSession: {},
  open: { menu: "file.open" },
  openPath: {},
  // Stored paths must follow a moved folder even while another action runs.
  movedFolder: { wait: true },
  save: { menu: "file.save" },
  saveAs: { menu: "file.saveAs" },
  saveVersion: { passFailure: true },
  importJson: { menu: "file.importJson" },
  exportJson: { menu: "file.exportJson" },
  clearRecent: { menu: "file.recent.clear" },
} as const satisfies Record<DocumentActionName, DocumentActionSpec>;

export const DOCUMENT_ACTION_NAMES = Object.freeze(Object.keys(DOCUMENT_ACTIONS) as DocumentActionName[]);

const specOf = (name: DocumentActionName): DocumentActionSpec => DOCUMENT_ACTIONS[name];

/** The actions a menu item runs; each takes no arguments. */
export type MenuDocumentActionName = {
  [Name in DocumentActionName]: (typeof DOCUMENT_ACTIONS)[Name] extends { menu: string } ? Name : never;
}[DocumentActionName];

/** The action of each menu item that runs one. */
export const MENU_DOCUMENT_ACTIONS: Readonly<Record<string, MenuDocumentActionName>> = Object.freeze(
  Object.fromEntries(
    DOCUMENT_ACTION_NAMES.flatMap((name) => {
      const { menu } = specOf(name);
      return menu === undefined ? [] : [[menu, name as MenuDocumentActionName]];
    }),
  ),
);

/** An action through the guard: undefined when it was dropped, or failed and the failure was shown. */
type Guarded<Body> = Body extends (...args: infer Args) => infer Answer ? (...args: Args) => Promise<Awaited<Answer> | undefined> : never;

export type DocumentActions = { [Name in DocumentActionName]: Guarded<DocumentActionBodies[Name]> };

/** Every action run through the guard with its own options. */
export function guardedActions(bodies: DocumentActionBodies, guard: ActionGuard): DocumentActions {
  const guarded = (name: DocumentActionName) => {
    const body = bodies[name] as (...args: unknown[]) => unknown;
    return (...args: unknown[]) => guard.run(async () => await body(...args), specOf(name));
  };
  return Object.fromEntries(DOCUMENT_ACTION_NAMES.map((name) => [name, guarded(name)])) as unknown as DocumentActions;
}

/** Just the actions of something that has them (the provider's value takes these from the controller). */
export function documentActionsOf(source: DocumentActions): DocumentActions {
  return Object.fromEntries(DOCUMENT_ACTION_NAMES.map((name) => [name, source[name]])) as unknown as DocumentActions;
}
