// Start-up, once the restored workspace is in: a remembered document whose
// saved state is what was restored is closed again (the window starts on an
// empty session), other restored work keeps its document and counts as
// unsaved against it, and the file the program was started with is opened.

import { toErrorText } from "../bridge/errorText";
import { clearedSessionWork, snapshotOfWork } from "../assessment/sessionWork";
import { rubricHasContent } from "../model/rubric";
import { documentNameFromPath } from "../session/documentNames";
import { metadataFromDocumentName } from "../session/sessionCode";
import { snapshotDigest } from "../session/snapshotDigest";
import type { ActionGuard } from "./actionGuard";
import type { DirtyTracking } from "./dirtyTracking";
import * as host from "./documentCommands";
import type { DocumentState } from "./documentState";

export async function startUpDocument(
  state: DocumentState,
  dirty: DirtyTracking,
  guard: ActionGuard,
  openPath: (path: string) => Promise<void>,
): Promise<void> {
  const { store, session } = state;
  const current = state.current();
  const restored = snapshotDigest(state.snapshot());
  if (current.path !== null && current.baseline !== null && current.baseline === restored) {
    session.clearAllData();
    // The cleared session is what counts as saved now: anything added later is unsaved work.
    state.setDocument({ path: null, baseline: snapshotDigest(state.snapshot()) });
  } else {
    if (current.path !== null) {
      const name = documentNameFromPath(current.path);
      session.setSessionMetadata((details) => metadataFromDocumentName(details, name));
    }
    if (current.baseline === null && current.path !== null) {
      // The document was opened and the program ended before its state settled: what was restored is that document.
      dirty.startGrace();
    } else if (current.baseline === null) {
      // Without a document the empty session is the saved state, so restored content counts as unsaved.
      state.setDocument({ ...state.current(), baseline: snapshotDigest(snapshotOfWork(clearedSessionWork(store.get().work))) });
    }
  }
  const rubric = store.get().work.sharedRubric;
  if (rubric !== null && !rubricHasContent(rubric)) session.setSharedRubric(null);
  dirty.scheduleCheck();
  try {
    const launch = await host.takeLaunchFile();
    if (launch !== null) await guard.run(() => openPath(launch), { wait: true });
  } catch (error) {
    console.error("Could not open start-up file:", toErrorText(error));
  }
}
