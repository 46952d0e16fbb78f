// What must be on disk before the page goes: the pending workspace save, then
// the settings write. Closing the window and starting a new session's page
// both wait for it.

import { flushSettings } from "../persistence/settingsStore";
import { flushWorkspace } from "./workspace";

/** Finishes the pending workspace save, then the settings write; the first failure is thrown on. */
export async function finishPendingSaves(): Promise<void> {
  await flushWorkspace();
  await flushSettings();
}
