// A new session starts on the page loaded afresh. What a class of grading
// made the page hold, the web engine gives back only with the document that
// made it: after File > New on the same page most of it stays, whatever is
// collected. So once the cleared session and the settings are written, the
// page loads again, as at the program's start, but without the start prompt
// and the tour: the user has just chosen what to do. From the moment New is
// chosen the page is leaving: the program loads nothing more into it by itself
// (the new page does that), so what it wrote before it goes is all there is.

import { finishPendingSaves } from "../session/pendingSaves";
import { toErrorText } from "../bridge/errorText";
import { getHostBridge } from "../bridge/hostBridge";
import { tabStorage } from "../persistence/tabStorage";
import { createStore } from "../store/store";

const FRESH_PAGE_KEY = "scoreharbour.freshSessionPage";

let reloadPage = (): void => window.location.reload();
let freshPage: boolean | null = null;
const leaving = createStore(false);

/** Whether the page is about to be loaded again for a new session. */
export const pageLeaving = {
  get: leaving.get,
  subscribe: (listener: () => void): (() => void) => leaving.subscribe(() => listener()),
};

// A benchmark measures New on the page kept, as it was, beside New on the page loaded again.
const keepsPageForBenchmark = (): boolean => getHostBridge()?.benchmark?.keepPageAtNew === true;

/** Starts a new session (`start` answers whether it did) on the page loaded afresh; the page is leaving from the first step. */
export async function newSessionOnFreshPage(start: () => Promise<boolean>): Promise<boolean> {
  if (keepsPageForBenchmark()) return start();
  leaving.set(true);
  let started = false;
  try {
    started = await start();
  } finally {
    if (!started) leaving.set(false);
  }
  if (started) await startFreshPage();
  return started;
}

/**
 * Loads the page again for the session just cleared, once the pending saves
 * are done; the page takes no input meanwhile, so nothing typed in the moment
 * can be lost with it. A save that fails keeps this page, with the new
 * session in it (the saving status tells of the failure). Otherwise it never
 * settles: the page is going, and the action that asked holds its turn until then.
 */
export async function startFreshPage(): Promise<void> {
  const root = document.documentElement;
  root.inert = true;
  try {
    await finishPendingSaves();
  } catch (error) {
    root.inert = false;
    leaving.set(false);
    console.error("The page stays as it is; the new session could not be written:", toErrorText(error));
    return;
  }
  tabStorage()?.setItem(FRESH_PAGE_KEY, "true");
  reloadPage();
  return new Promise<void>(() => {});
}

/** Whether this page was loaded for a new session; read once, so every caller of the page load hears the same. */
export function isFreshSessionPage(): boolean {
  if (freshPage === null) {
    const storage = tabStorage();
    freshPage = storage?.getItem(FRESH_PAGE_KEY) === "true";
    storage?.removeItem(FRESH_PAGE_KEY);
  }
  return freshPage;
}

/** Tests: the page's reload replaced (jsdom cannot load a page), and the flag read again. */
export function setPageReloadForTests(reload: () => void): void {
  reloadPage = reload;
  freshPage = null;
  leaving.set(false);
}
