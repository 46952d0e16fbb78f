// The object the desktop host injects into the page at document start. The
// page never touches it directly: invoke.ts and windowOps.ts wrap it.

/** Bytes of one file sent as the body of a raw-body command. */
export type RawBody = Uint8Array | ArrayBuffer | Blob;

export interface HostWindow {
  setTitle(title: string): Promise<void>;
  show(): Promise<void>;
  setFocus(): Promise<void>;
  destroy(): Promise<void>;
  /**
   * While a handler is registered, a close request only calls it; the handler
   * calls destroy() to let the window go. Resolves to the unregister function.
   */
  onCloseRequested(handler: () => void | Promise<void>): Promise<() => void>;
  /** Any other window operation by name; refused by the host unless granted. */
  call(operation: string, args?: Record<string, unknown>): Promise<unknown>;
}

export interface HostBridge {
  /** JSON arguments in, one JSON value out (bytes for read_project_file); rejects with the host's error sentence. */
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  /** Raw-body commands; the bridge percent-encodes the header values. */
  invokeRaw(command: string, body: RawBody, headers: Record<string, string>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): number;
  unlisten(id: number): void;
  window: HostWindow;
  /** Test builds only: switches a benchmark sets to measure a way the program no longer goes, beside its own. */
  benchmark?: { keepPageAtNew?: boolean };
}

declare global {
  interface Window {
    __SCOREHARBOUR__?: unknown;
  }
}

const BRIDGE_FUNCTIONS = ["invoke", "invokeRaw", "listen", "unlisten"] as const;
const WINDOW_FUNCTIONS = ["setTitle", "show", "setFocus", "destroy", "onCloseRequested", "call"] as const;

function hasFunctions(value: unknown, names: readonly string[]): value is Record<string, unknown> {
  if (typeof value !== "object" || value === null) return false;
  const record = value as Record<string, unknown>;
  return names.every((name) => typeof record[name] === "function");
}

/** The bridge when `value` has its whole shape, else null. */
export function toHostBridge(value: unknown): HostBridge | null {
  if (!hasFunctions(value, BRIDGE_FUNCTIONS)) return null;
  if (!hasFunctions(value.window, WINDOW_FUNCTIONS)) return null;
  return value as unknown as HostBridge;
}

/** The host's bridge, or null when the page is not running in the desktop window. */
export function getHostBridge(): HostBridge | null {
  if (typeof window === "undefined") return null;
  return toHostBridge(window.__SCOREHARBOUR__);
}
