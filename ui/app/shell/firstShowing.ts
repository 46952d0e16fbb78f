import { isDesktop } from "../../foundation/bridge/invoke";
import { currentWindow } from "../../foundation/bridge/windowOps";

async function showAndFocus(): Promise<void> {
  try {
    await currentWindow.show();
    await currentWindow.focus();
  } catch (error) {
    console.error("Could not show window:", error);
  }
}

/**
 * Shows and focuses the window, which the host creates hidden, once the first
 * render has been painted, so the user never sees an empty window. Two
 * animation frames mark the paint; a hidden page gets no animation frames, so
 * there the request goes out a task after the render commits.
 */
export function showWindowAfterFirstPaint(): void {
  if (!isDesktop()) return;
  performance.mark("scoreharbour:committed");
  const ask = (): void => {
    performance.mark("scoreharbour:show");
    void showAndFocus();
  };
  if (document.visibilityState === "hidden") {
    // After a task, not at once: asked at the commit, the window is mapped while
    // the start's effects still hold the page, and stays empty for longer.
    setTimeout(ask, 0);
    return;
  }
  requestAnimationFrame(() => requestAnimationFrame(ask));
}
