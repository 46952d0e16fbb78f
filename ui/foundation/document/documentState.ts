// The document's state: the current document and its baseline digest, the
// recent files, whether the session changed since, and the view the user sees
// of it. Everything shown follows from `publish`, which also keeps the window
// title and the host's Open Recent menu in step.

import { toErrorText } from "../bridge/errorText";
import { currentWindow } from "../bridge/windowOps";
import type { AssessmentOperations } from "../assessment/assessmentOperations";
import type { AssessmentStore } from "../assessment/assessmentStore";
import { getProjectFolder } from "../project/projectSettings";
import { documentNameFromPath } from "../session/documentNames";
import type { SessionMetadata } from "../session/sessionCode";
import type { SessionSnapshot } from "../session/sessionSnapshot";
import { snapshotDigest } from "../session/snapshotDigest";
import { createStore, type Store } from "../store/store";
import * as host from "./documentCommands";
import { loadCurrentDocument, loadRecentFiles, shownRecentFiles, storeCurrentDocument, storeRecentFiles, withRecentFile, type CurrentDocument } from "./recentFiles";

export interface DocumentView {
  path: string | null;
  name: string;
  dirty: boolean;
  recentFiles: string[];
}

export interface DocumentState {
  readonly store: AssessmentStore;
  readonly session: AssessmentOperations;
  readonly view: Store<DocumentView>;
  current: () => CurrentDocument;
  recent: () => string[];
  setDocument: (next: CurrentDocument) => void;
  setRecent: (next: string[]) => void;
  /** Stores the recent files without publishing; the next `setDocument` shows them. */
  keepRecent: (next: string[]) => void;
  setDirty: (next: boolean) => void;
  /** After a save: the document is the path with the digest of what was written. */
  saved: (path: string, written: SessionSnapshot) => void;
  publish: () => void;
  snapshot: () => SessionSnapshot;
  metadata: () => SessionMetadata;
  workspaceReady: () => boolean;
}

const windowTitle = (name: string, dirty: boolean): string => `${dirty ? "*" : ""}${name} - ScoreHarbour`;

export function createDocumentState(store: AssessmentStore, session: AssessmentOperations, afterPublish: () => void): DocumentState {
  let current: CurrentDocument = loadCurrentDocument();
  let recent: string[] = loadRecentFiles();
  let dirty = false;
  let sentRecent: string | null = null;
  let sentTitle: string | null = null;

  const buildView = (): DocumentView => ({
    path: current.path,
    name: documentNameFromPath(current.path),
    dirty,
    recentFiles: shownRecentFiles(recent, getProjectFolder()),
  });
  const view = createStore<DocumentView>(buildView());

  function syncTitle(): void {
    const { name, dirty: shownDirty } = view.get();
    const title = windowTitle(name, shownDirty);
    if (title === sentTitle) return;
    sentTitle = title;
    currentWindow.setTitle(title).catch((error: unknown) => console.error("Could not set window title:", toErrorText(error)));
  }

  function syncOpenRecent(): void {
    const { recentFiles } = view.get();
    const key = JSON.stringify(recentFiles);
    if (key === sentRecent) return;
    sentRecent = key;
    host.setRecentFiles(recentFiles).catch((error: unknown) => console.error("Could not update Open Recent:", toErrorText(error)));
  }

  function publish(): void {
    const next = buildView();
    const shown = view.get();
    const same =
      next.path === shown.path && next.dirty === shown.dirty && JSON.stringify(next.recentFiles) === JSON.stringify(shown.recentFiles);
    if (!same) view.set(next);
    syncTitle();
    syncOpenRecent();
    afterPublish();
  }

  function setDocument(next: CurrentDocument): void {
    current = next;
    storeCurrentDocument(current);
    publish();
  }

  function keepRecent(next: string[]): void {
    recent = next;
    storeRecentFiles(recent);
  }

  return {
    store,
    session,
    view,
    current: () => current,
    recent: () => recent,
    setDocument,
    setRecent(next) {
      keepRecent(next);
      publish();
    },
    keepRecent,
    setDirty(next) {
      dirty = next;
      publish();
    },
    saved(path, written) {
      keepRecent(withRecentFile(recent, path));
      dirty = false;
      setDocument({ path, baseline: snapshotDigest(written) });
    },
    publish,
    snapshot: () => session.getSessionSnapshot(),
    metadata: () => store.get().work.sessionMetadata,
    workspaceReady: () => store.get().workspaceReady,
  };
}
