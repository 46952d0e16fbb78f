import { toErrorText } from "../foundation/bridge/errorText";
import { confirmDialog } from "../foundation/bridge/messages";
import { currentWindow } from "../foundation/bridge/windowOps";
import { finishPendingSaves } from "../foundation/session/pendingSaves";

/**
 * Writes the work pages hold back into the session, finishes the pending
 * workspace save, then the settings write; the first failure stops and is answered.
 */
async function pendingSaveFailure(flushHeldWork: () => void): Promise<string | null> {
  try {
    flushHeldWork();
    await finishPendingSaves();
    return null;
  } catch (error) {
    return toErrorText(error);
  }
}

export function closeAnywayQuestion(failure: string): string {
  return `ScoreHarbour could not save your latest changes:\n${failure}\n\nClose anyway?`;
}

async function mayClose(flushHeldWork: () => void): Promise<boolean> {
  const failure = await pendingSaveFailure(flushHeldWork);
  if (failure === null) return true;
  return confirmDialog(closeAnywayQuestion(failure), { kind: "warning" });
}

/**
 * Answers the window's close request: the pending saves are finished first,
 * and a failure lets the user keep the window open. Unsaved document changes
 * are not asked about: the workspace keeps them. Should the host refuse to
 * destroy the window, the handler lets go, so that the next close request is
 * the host's own and the user is never left with a window that cannot be
 * closed. Answers the function that removes the handler, which also works
 * when it is called before the registration has completed.
 */
export function registerCloseHandler(flushHeldWork: () => void): () => void {
  let removed = false;
  let unregister: (() => void) | null = null;
  const remove = (): void => {
    removed = true;
    unregister?.();
    unregister = null;
  };
  currentWindow
    .onCloseRequested(async () => {
      if (!(await mayClose(flushHeldWork))) return;
      try {
        await currentWindow.destroy();
      } catch (error) {
        console.error("Could not close the window:", error);
        remove();
      }
    })
    .then(
      (off) => {
        if (removed) off();
        else unregister = off;
      },
      (error: unknown) => console.error("Could not listen for the window's close request:", error),
    );
  return remove;
}
