// A page loaded again for a new session starts without the code of the pages
// a grader goes to next, so each one's first showing fetched its module and
// what only it uses, and ran them, while the grader waited. Once the new page
// is up, their modules load in the pauses after it, one a pause, so a press
// meanwhile waits for one at most.

import type { PageId } from "../foundation/tools/toolRegistry";
import { preloadPage, type PageComponents } from "./pages";

/** The pages a new session goes to first, in the order they are warmed. */
export const WARMED_PAGES: readonly PageId[] = Object.freeze(["grading-tool", "gradebook", "class-manager", "rubric-creator"] as const);

/** Runs `work` once the page is idle; answers the function that calls it off. */
export type IdleScheduler = (work: () => void) => () => void;

// The time after the first paint the new page's own start-up work takes.
const SETTLE_MS = 300;

const afterPause: IdleScheduler = (work) => {
  let cancelled = false;
  let idle: number | null = null;
  const timer = setTimeout(() => {
    if (cancelled) return;
    if (typeof window.requestIdleCallback === "function") idle = window.requestIdleCallback(work, { timeout: 2000 });
    else work();
  }, SETTLE_MS);
  return () => {
    cancelled = true;
    clearTimeout(timer);
    if (idle !== null) window.cancelIdleCallback(idle);
  };
};

/** Loads the modules of `ids` one after another, each in a pause of its own; answers the function that stops. */
export function warmPages(pages: PageComponents, ids: readonly PageId[] = WARMED_PAGES, schedule: IdleScheduler = afterPause): () => void {
  let cancel: (() => void) | null = null;
  let stopped = false;
  const next = (index: number): void => {
    const id = ids[index];
    if (stopped || id === undefined) return;
    cancel = schedule(() => {
      if (stopped) return;
      void preloadPage(pages, id).then(() => next(index + 1));
    });
  };
  next(0);
  return () => {
    stopped = true;
    cancel?.();
  };
}
