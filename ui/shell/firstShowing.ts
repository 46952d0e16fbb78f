import { isDesktop } from "../foundation/bridge/invoke";
import { currentWindow } from "../foundation/bridge/windowOps";

async function showAndFocus(): Promise<void> {
  try {
    await currentWindow.show();
    await currentWindow.focus();
  } catch (error) {
    console.error("Could not show window:", error);
  }
}

/**
 * Shows and focuses the window, which the host creates hidden, for the first
 * render; called as that render commits. A page already shown asks once the
 * render has been painted (two animation frames), so the user never sees an
 * empty window; a hidden page gets no animation frames and asks at once, so
 * the window is mapped while the start's effects run rather than after them.
 */
export function showWindowAfterFirstPaint(): void {
  if (!isDesktop()) return;
  performance.mark("scoreharbour:committed");
  const ask = (): void => {
    performance.mark("scoreharbour:show");
    void showAndFocus();
  };
  if (document.visibilityState === "hidden") {
    ask();
    return;
  }
  requestAnimationFrame(() => requestAnimationFrame(ask));
}
