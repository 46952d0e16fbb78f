// Opening: a new session, a document or gradebook picked in the dialog or
// handed over by path, a session file imported into the open session, and the
// recent files that follow a moved folder or are cleared.

import { confirmDialog, showMessage } from "../bridge/messages";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import { readGradebook } from "../model/gradebook/readGradebook";
import { joinPath } from "../project/paths";
import { getProjectFolder, getSessionsFolder, PROJECT_FOLDERS } from "../project/projectSettings";
import { toErrorText } from "../bridge/errorText";
import { documentNameFromPath, notOpenedText } from "../session/documentNames";
import { metadataFromDocumentName } from "../session/sessionCode";
import { parseDocumentFile } from "../session/sessionDocument";
import type { DirtyTracking } from "./dirtyTracking";
import type { DocumentActionBodies } from "./documentActions";
import * as host from "./documentCommands";
import { failureText, type DocumentSaving } from "./documentSaving";
import type { DocumentState } from "./documentState";
import { clearedRecentFiles, movedPath, NO_DOCUMENT, withoutRecentFile, withRecentFile } from "./recentFiles";

export const NEW_SESSION_WORDS = "starting a new grading session";
export const OPEN_FILE_WORDS = "opening another file";

export type DocumentOpening = Pick<DocumentActionBodies, "newSession" | "open" | "openPath" | "importJson" | "clearRecent" | "movedFolder">;

export function createDocumentOpening(state: DocumentState, dirty: DirtyTracking, saving: DocumentSaving): DocumentOpening {
  const { store, session } = state;

  async function importGradebook(path: string | null, gradebook: Gradebook): Promise<void> {
    const name = path === null ? "this gradebook" : documentNameFromPath(path);
    const present = store.get().work.gradeBook;
    if (present !== null && present.students.length > 0) {
      const question = `Replace this session's gradebook (${present.students.length} students, ${present.projects.length} items) with ${name}?`;
      if (!(await confirmDialog(question, { okLabel: "Replace" }))) return;
    }
    session.setGradeBook({ ...gradebook, metadata: { ...gradebook.metadata, importedAt: new Date().toISOString() } });
    session.setActiveTab("gradebook");
    await showMessage(`Gradebook imported: ${gradebook.students.length} students, ${gradebook.projects.length} items.`);
  }

  async function openContents(opened: host.OpenedDocument): Promise<void> {
    const reading = parseDocumentFile(opened.contents);
    if (reading.kind === "gradebook") {
      await importGradebook(opened.path, readGradebook(reading.gradebook));
      return;
    }
    if (reading.kind === "invalid") {
      await showMessage(notOpenedText(opened.path, reading.message), "error");
      return;
    }
    session.clearAllData();
    if (reading.kind === "document") {
      session.importSession(reading.session, { restore: true });
      session.setSessionMetadata((details) => metadataFromDocumentName(details, documentNameFromPath(opened.path)));
      state.keepRecent(withRecentFile(state.recent(), opened.path));
      state.setDocument({ path: opened.path, baseline: null });
    } else {
      session.importSession(reading.session);
      state.setDocument({ ...NO_DOCUMENT });
    }
    dirty.startGrace();
  }

  function openDialogFolders(): string[] {
    const project = getProjectFolder();
    if (project === null) return [];
    return [getSessionsFolder(), joinPath(project, PROJECT_FOLDERS.assignments), project].filter((folder): folder is string => folder !== null);
  }

  return {
    async newSession() {
      if (!(await saving.confirmDiscard(NEW_SESSION_WORDS))) return false;
      session.clearAllData();
      state.setDocument({ ...NO_DOCUMENT });
      dirty.startGrace();
      session.setActiveTab("home");
      return true;
    },
    async open() {
      if (!(await saving.confirmDiscard(OPEN_FILE_WORDS))) return;
      const opened = await host.openDocumentDialog(openDialogFolders());
      if (opened !== null) await openContents(opened);
    },
    async openPath(path) {
      if (!(await saving.confirmDiscard(OPEN_FILE_WORDS))) return;
      let opened: host.OpenedDocument;
      try {
        opened = await host.readDocument(path);
      } catch (error) {
        state.setRecent(withoutRecentFile(state.recent(), path));
        await showMessage(notOpenedText(path, toErrorText(error)), "error");
        return;
      }
      await openContents(opened);
    },
    async importJson() {
      try {
        const opened = await host.openDocumentDialog(openDialogFolders());
        if (opened === null) return;
        const reading = parseDocumentFile(opened.contents);
        if (reading.kind === "invalid") throw new Error(reading.message);
        if (reading.kind === "gradebook") {
          await importGradebook(opened.path, readGradebook(reading.gradebook));
          return;
        }
        session.importSession(reading.session);
      } catch (error) {
        await showMessage(failureText("The file could not be imported.", error), "error");
      }
    },
    clearRecent() {
      state.setRecent(clearedRecentFiles(state.recent(), getProjectFolder()));
    },
    movedFolder(from, to) {
      const current = state.current();
      const path = current.path === null ? null : movedPath(current.path, from, to);
      state.keepRecent(state.recent().map((entry) => movedPath(entry, from, to)));
      state.setDocument({ ...current, path });
    },
  };
}
