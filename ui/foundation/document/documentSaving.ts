// Saving the session as a document: Save, Save As (the name chosen may carry
// the session's details), the next version beside the document, a version
// into an assignment folder, and the unsaved-changes question before the
// session is replaced.

import { saveToAssignment } from "../bridge/commands";
import { toErrorText } from "../bridge/errorText";
import { showMessage } from "../bridge/messages";
import { getSessionsFolder } from "../project/projectSettings";
import { documentNameFromPath, nextVersionNumber, sanitizeFileName, versionedName } from "../session/documentNames";
import { metadataFromDocumentName, padVersion, sessionCode } from "../session/sessionCode";
import { documentText } from "../session/sessionDocument";
import type { SessionSnapshot } from "../session/sessionSnapshot";
import type { DirtyTracking } from "./dirtyTracking";
import type { SaveVersionRequest } from "./documentActions";
import * as host from "./documentCommands";
import type { DocumentState } from "./documentState";
import { snapshotWithDetails } from "./snapshotDetails";

export const VERSION_TRIES = 50;

export const failureText = (heading: string, error: unknown): string => `${heading}\n\n${toErrorText(error)}`;

export interface DocumentSaving {
  /** Saves (as a new file when asked or when there is none yet); false when cancelled or failed, the failure shown. */
  saveDocument: (asNew: boolean) => Promise<boolean>;
  /** True when the session may be replaced: nothing unsaved, or saved or discarded on the user's word. */
  confirmDiscard: (words: string) => Promise<boolean>;
  /** Saves the next free version beside the current document (autosave in version mode). */
  saveVersionNextToDocument: (path: string) => Promise<string>;
  saveVersion: (request: SaveVersionRequest) => Promise<string>;
}

export function createDocumentSaving(state: DocumentState, dirty: DirtyTracking): DocumentSaving {
  const { session } = state;

  // The page stays usable while the save dialog is open, and what changed meanwhile is not in the file:
  // the flag is worked out again rather than left clear.
  function keepSaved(path: string, written: SessionSnapshot): void {
    state.saved(path, written);
    dirty.scheduleCheck();
  }

  async function writeDocument(asNew: boolean): Promise<boolean> {
    let written = state.snapshot();
    let path = state.current().path;
    if (asNew || path === null) {
      const suggested = sanitizeFileName(path === null ? sessionCode(state.metadata()) : documentNameFromPath(path));
      path = await host.saveDocumentAs(documentText(written), suggested, getSessionsFolder());
      if (path === null) return false;
      const details = metadataFromDocumentName(state.metadata(), documentNameFromPath(path));
      if (details !== state.metadata()) {
        written = snapshotWithDetails(written, details);
        await host.saveDocument(path, documentText(written));
        session.setSessionMetadata(details);
      }
    } else {
      await host.saveDocument(path, documentText(written));
    }
    keepSaved(String(path), written);
    return true;
  }

  async function saveDocument(asNew: boolean): Promise<boolean> {
    try {
      return await writeDocument(asNew);
    } catch (error) {
      await showMessage(failureText("The document could not be saved.", error), "error");
      return false;
    }
  }

  return {
    saveDocument,
    async confirmDiscard(words) {
      if (!dirty.isUnsaved()) return true;
      const answer = await host.askUnsavedChanges(documentNameFromPath(state.current().path), words);
      if (answer === "save") return saveDocument(false);
      return answer === "discard";
    },
    async saveVersionNextToDocument(path) {
      const name = documentNameFromPath(path);
      const base = state.snapshot();
      const first = nextVersionNumber(name, state.metadata().version);
      let number = first;
      for (let tried = 0; tried < VERSION_TRIES; tried++) {
        number = first + tried;
        const details = { ...state.metadata(), version: padVersion(number) };
        const written = snapshotWithDetails(base, details);
        const answer = await host.saveDocumentVersion(path, sanitizeFileName(versionedName(name, number)), documentText(written));
        if (answer !== null) {
          session.setSessionMetadata(details);
          keepSaved(answer, written);
          return answer;
        }
      }
      throw new Error(`Versions up to v${padVersion(number)} are already taken next to ${name}.`);
    },
    async saveVersion({ project, assignment, latest = 0 }) {
      const details = state.metadata();
      const version = padVersion(Math.max(Number.parseInt(details.version, 10) || 0, latest) + 1);
      const next = { ...details, version };
      const written = snapshotWithDetails(state.snapshot(), next);
      const path = await saveToAssignment(project, assignment, "session", sanitizeFileName(sessionCode(next)), documentText(written));
      session.setSessionMetadata(next);
      state.saved(path, written);
      dirty.startGrace();
      return path;
    },
  };
}
