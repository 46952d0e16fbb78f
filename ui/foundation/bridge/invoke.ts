import { callHost, rejectWithText, notInDesktopText } from "./errorText";
import type { CommandArguments, CommandName, JsonBodyCommand } from "./commandTypes";
import { getHostBridge, type RawBody } from "./hostBridge";

export type { CommandName, JsonBodyCommand, RawBodyCommand } from "./commandTypes";

/** What a command takes: its argument object, or a file's bytes for the raw-body commands. */
export type CommandArgs<C extends CommandName> = C extends JsonBodyCommand ? CommandArguments[C] : RawBody;

export interface InvokeOptions {
  /** Request headers of a raw-body command, as plain text; the bridge percent-encodes them. */
  headers?: Record<string, string>;
}

// The arguments may be left out only where the command needs none.
type InvokeRest<C extends CommandName> = Record<never, never> extends CommandArgs<C>
  ? [args?: CommandArgs<C>, options?: InvokeOptions]
  : [args: CommandArgs<C>, options?: InvokeOptions];

/** True when the page runs inside the desktop host's window. */
export function isDesktop(): boolean {
  return getHostBridge() !== null;
}

function isRawBody(value: object): value is RawBody {
  return value instanceof ArrayBuffer || ArrayBuffer.isView(value) || (typeof Blob !== "undefined" && value instanceof Blob);
}

/**
 * Sends one host command. `args` is the argument object, or the file's bytes
 * for the raw-body commands (write_workspace, save_download,
 * add_feedback_file), whose other arguments travel in `options.headers`.
 * Resolves to the host's answer; rejects with the host's error sentence,
 * unchanged.
 */
export function invokeCommand<C extends CommandName>(command: C, ...[args, options]: InvokeRest<C>): Promise<unknown> {
  const bridge = getHostBridge();
  if (bridge === null) return rejectWithText(notInDesktopText(`The command ${command}`));
  const given: object = args ?? {};
  if (isRawBody(given)) return callHost(() => bridge.invokeRaw(command, given, { ...options?.headers }));
  return callHost(() => bridge.invoke(command, given as Record<string, unknown>));
}

/** The host's events and the payload each carries. */
export interface HostEventPayloads {
  /** The id of the chosen menu item. */
  menu: string;
  /** The path of a document the system asked the program to open. */
  "open-file": string;
  /** The new zoom factor, as the host sent it. */
  "zoom-changed": unknown;
}

export type HostEventName = keyof HostEventPayloads;

export interface HostEvent<Name extends HostEventName> {
  payload: HostEventPayloads[Name];
}

type PayloadReader<Name extends HostEventName> = (payload: unknown) => HostEventPayloads[Name] | undefined;

const readText = (payload: unknown): string | undefined => (typeof payload === "string" ? payload : undefined);

const PAYLOAD_READERS: { [Name in HostEventName]: PayloadReader<Name> } = {
  menu: readText,
  "open-file": readText,
  // Passed on as sent: the status bar reads it, and shows 100 % for what is no usable number.
  "zoom-changed": (payload) => payload,
};

/**
 * Subscribes to a host event. The handler gets `{ payload }`; a payload of the
 * wrong shape is logged and dropped. Resolves, once registered, to the
 * unsubscribe function (safe to call more than once); outside the desktop it
 * subscribes to nothing.
 */
export function listenHostEvent<Name extends HostEventName>(
  event: Name,
  handler: (event: HostEvent<Name>) => void,
): Promise<() => void> {
  return Promise.resolve(subscribe(event, handler));
}

function subscribe<Name extends HostEventName>(event: Name, handler: (event: HostEvent<Name>) => void): () => void {
  const bridge = getHostBridge();
  if (bridge === null) return () => {};
  const readPayload: PayloadReader<Name> = PAYLOAD_READERS[event];
  const id = bridge.listen(event, (raw) => {
    const payload = readPayload(raw);
    if (payload === undefined) {
      console.warn(`Ignored the host event "${event}" with an unexpected payload:`, raw);
      return;
    }
    handler({ payload });
  });
  let listening = true;
  return () => {
    if (!listening) return;
    listening = false;
    bridge.unlisten(id);
  };
}
