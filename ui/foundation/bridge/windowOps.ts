import { callHost, notInDesktopText, rejectWithText } from "./errorText";
import { getHostBridge, type HostWindow } from "./hostBridge";

function withWindow<T>(operation: string, act: (hostWindow: HostWindow) => Promise<T>): Promise<T> {
  const bridge = getHostBridge();
  if (bridge === null) return rejectWithText(notInDesktopText(`The window operation ${operation}`));
  return callHost(() => act(bridge.window));
}

/** The window "main" in which the page runs. Each operation rejects with the host's sentence. */
export const currentWindow = {
  setTitle: (title: string): Promise<void> => withWindow("setTitle", (w) => w.setTitle(title)),
  show: (): Promise<void> => withWindow("show", (w) => w.show()),
  focus: (): Promise<void> => withWindow("setFocus", (w) => w.setFocus()),
  destroy: (): Promise<void> => withWindow("destroy", (w) => w.destroy()),
  /**
   * While the handler is registered, closing the window only calls it; it
   * must call destroy() to let the window go. Resolves to the unregister function.
   */
  onCloseRequested: (handler: () => void | Promise<void>): Promise<() => void> =>
    withWindow("onCloseRequested", (w) => w.onCloseRequested(handler)),
};
