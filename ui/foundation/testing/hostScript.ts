// Small helpers over the fake host for tests that read like the host's log.

import { installFakeHostBridge, type FakeHostBridge, type RecordedCall } from "../bridge/fakeHostBridge";
import { loadSettings } from "../persistence/settingsStore";

/** The argument objects the page sent with `command`, in order. */
export function argsOf(host: FakeHostBridge, command: string): Record<string, unknown>[] {
  return host.calls.flatMap((call: RecordedCall) => (call.kind === "invoke" && call.command === command ? [call.args] : []));
}

/** The bodies the page sent with the raw-body `command`, in order, read as UTF-8 text. */
export function rawTextsOf(host: FakeHostBridge, command: string): string[] {
  return host.calls.flatMap((call: RecordedCall) => (call.kind === "invokeRaw" && call.command === command && ArrayBuffer.isView(call.body) ? [new TextDecoder().decode(call.body)] : []));
}

/** Lets every pending promise callback run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 20; i++) await Promise.resolve();
}

/** A fake host whose settings file holds `settings`, with the settings loaded into the store. */
export async function hostWithSettings(settings: Record<string, string> = {}): Promise<FakeHostBridge> {
  const host = installFakeHostBridge();
  host.answer("read_settings", () => ({ ...settings }));
  host.answer("write_settings", () => null);
  await loadSettings();
  return host;
}
