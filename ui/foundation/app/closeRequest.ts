import { currentWindow } from "../bridge/windowOps";

/**
 * Lets a close request destroy the window, which ends the program. Should the
 * host refuse to destroy it, the handler lets go, so that the next close
 * request is the host's own and the user is never left with a window that
 * cannot be closed.
 */
export async function closeWindowOnRequest(): Promise<void> {
  let unregister: (() => void) | undefined;
  try {
    unregister = await currentWindow.onCloseRequested(async () => {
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
