// A scripted stand-in for the host's bridge object, for tests. Install it with
// installFakeHostBridge(); the test setup removes it after every test.

import { rejectWithText } from "./errorText";
import type { HostBridge, RawBody } from "./hostBridge";

export type RecordedCall =
  | { kind: "invoke"; command: string; args: Record<string, unknown> }
  | { kind: "invokeRaw"; command: string; body: RawBody; headers: Record<string, string> }
  | { kind: "window"; operation: string; args?: Record<string, unknown> };

/** Answers one command: return the answer, or throw an Error whose message is the host's sentence. */
export type CommandScript = (args: Record<string, unknown>) => unknown;
export type RawCommandScript = (body: RawBody, headers: Record<string, string>) => unknown;

export interface FakeHostBridge extends HostBridge {
  /** Every call the page made, in order. */
  readonly calls: RecordedCall[];
  /** Scripts the answer of a JSON command; an unscripted command is refused as the host refuses an unknown one. */
  answer(command: string, script: CommandScript): void;
  answerRaw(command: string, script: RawCommandScript): void;
  /** Makes a command reject with the host's sentence `text`. */
  fail(command: string, text: string): void;
  /** Makes a window operation ("show", "setFocus", ...) reject with `text`. */
  failWindowOperation(operation: string, text: string): void;
  /** Delivers a host event to its listeners, as the host does. */
  emit(event: string, payload: unknown): void;
  listenerCount(event: string): number;
  /** The user asks to close the window: calls the close handler, or destroys the window when there is none. */
  requestClose(): Promise<void>;
  readonly state: { visible: boolean; focused: boolean; destroyed: boolean; title: string };
  /** Commands and window operations by name, for short assertions. */
  invokedCommands(): string[];
  windowOperations(): string[];
}

export function createFakeHostBridge(): FakeHostBridge {
  const calls: RecordedCall[] = [];
  const scripts = new Map<string, CommandScript>();
  const rawScripts = new Map<string, RawCommandScript>();
  const windowFailures = new Map<string, string>();
  const listeners = new Map<number, { event: string; handler: (payload: unknown) => void }>();
  const closeHandlers = new Set<() => void | Promise<void>>();
  const state = { visible: false, focused: false, destroyed: false, title: "" };
  let nextListenerId = 1;

  // Answers asynchronously like the host; a thrown Error becomes its sentence.
  const run = (script: () => unknown): Promise<unknown> =>
    Promise.resolve().then(script).catch(rejectWithText);
  const notFound = (command: string): Promise<never> => rejectWithText(`Command ${command} not found`);

  const windowOperation = async (operation: string, act: () => void, args?: Record<string, unknown>): Promise<void> => {
    calls.push(args === undefined ? { kind: "window", operation } : { kind: "window", operation, args });
    const failure = windowFailures.get(operation);
    if (failure !== undefined) return rejectWithText(failure);
    act();
  };

  return {
    calls,
    state,
    invoke(command, args) {
      calls.push({ kind: "invoke", command, args });
      const script = scripts.get(command);
      if (script === undefined) return notFound(command);
      return run(() => script(args));
    },
    invokeRaw(command, body, headers) {
      calls.push({ kind: "invokeRaw", command, body, headers });
      const script = rawScripts.get(command);
      if (script === undefined) return notFound(command);
      return run(() => script(body, headers));
    },
    listen(event, handler) {
      const id = nextListenerId++;
      listeners.set(id, { event, handler });
      return id;
    },
    unlisten(id) {
      listeners.delete(id);
    },
    window: {
      setTitle: (title) => windowOperation("setTitle", () => { state.title = title; }, { title }),
      show: () => windowOperation("show", () => { state.visible = true; }),
      setFocus: () => windowOperation("setFocus", () => { state.focused = true; }),
      destroy: () => windowOperation("destroy", () => { state.destroyed = true; state.visible = false; }),
      async onCloseRequested(handler) {
        await windowOperation("onCloseRequested", () => closeHandlers.add(handler));
        return () => { closeHandlers.delete(handler); };
      },
      async call(operation, args) {
        await windowOperation(operation, () => {}, args);
        return rejectWithText(`The window operation ${operation} is not permitted.`);
      },
    },
    answer(command, script) {
      scripts.set(command, script);
    },
    answerRaw(command, script) {
      rawScripts.set(command, script);
    },
    fail(command, text) {
      const refuse = (): never => {
        throw new Error(text);
      };
      scripts.set(command, refuse);
      rawScripts.set(command, refuse);
    },
    failWindowOperation(operation, text) {
      windowFailures.set(operation, text);
    },
    emit(event, payload) {
      for (const listener of [...listeners.values()]) {
        if (listener.event === event) listener.handler(payload);
      }
    },
    listenerCount(event) {
      return [...listeners.values()].filter((listener) => listener.event === event).length;
    },
    async requestClose() {
      if (closeHandlers.size === 0) {
        state.destroyed = true;
        state.visible = false;
        return;
      }
      for (const handler of [...closeHandlers]) await handler();
    },
    invokedCommands: () => calls.flatMap((call) => (call.kind === "window" ? [] : [call.command])),
    windowOperations: () => calls.flatMap((call) => (call.kind === "window" ? [call.operation] : [])),
  };
}

/** Puts a fresh fake bridge where the host puts the real one. */
export function installFakeHostBridge(): FakeHostBridge {
  const bridge = createFakeHostBridge();
  window.__SCOREHARBOUR__ = bridge;
  return bridge;
}

export function removeHostBridge(): void {
  delete window.__SCOREHARBOUR__;
}
