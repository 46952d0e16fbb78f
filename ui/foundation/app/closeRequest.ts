import { toErrorText } from "../bridge/errorText";
import { confirmDialog } from "../bridge/messages";
import { currentWindow } from "../bridge/windowOps";
import { flushSettings } from "../persistence/settingsStore";
import { flushWorkspace } from "../persistence/workspace";

/** Finishes the pending workspace save, then the settings write; the first failure stops and is answered. */
async function finishPendingSaves(): Promise<string | null> {
  try {
    await flushWorkspace();
    await flushSettings();
    return null;
  } catch (error) {
    return toErrorText(error);
  }
}

async function mayClose(): Promise<boolean> {
  const failure = await finishPendingSaves();
  if (failure === null) return true;
  return confirmDialog(`ScoreHarbour could not save your latest changes:\n${failure}\n\nClose anyway?`, { kind: "warning" });
}

/**
 * Answers the window's close request: the pending saves are finished first,
 * and a failure lets the user keep the window open. Should the host refuse
 * to destroy the window, the handler lets go, so that the next close request
 * is the host's own and the user is never left with a window that cannot be
 * closed.
 */
export async function closeWindowOnRequest(): Promise<void> {
  let unregister: (() => void) | undefined;
  try {
    unregister = await currentWindow.onCloseRequested(async () => {
      if (!(await mayClose())) return;
      try {
        await currentWindow.destroy();
      } catch (error) {
        console.error("Could not close the window:", error);
        unregister?.();
      }
    });
  } catch (error) {
    console.error("Could not listen for the window's close request:", error);
  }
}
