import { afterEach, describe, expect, it, vi } from "vitest";

import type { PageId } from "../foundation/tools/toolRegistry";
import { lazyPage, type PageComponents } from "./pages";
import { WARMED_PAGES, warmPages, type IdleScheduler } from "./pageWarming";

const Empty = () => null;

/** Lazy pages that note when their module is asked for; `failing` ones fail to load. */
function pagesNoting(loaded: PageId[], failing: PageId[] = []): PageComponents {
  return Object.fromEntries(
    WARMED_PAGES.map((id) => [id, lazyPage(() => (loaded.push(id), failing.includes(id) ? Promise.reject(new Error("offline")) : Promise.resolve(Empty)))]),
  );
}

/** A scheduler whose pauses the test brings, one at a time. */
function pausesByHand() {
  const waiting: Array<() => void> = [];
  const cancelled = vi.fn();
  const schedule: IdleScheduler = (work) => {
    waiting.push(work);
    return cancelled;
  };
  const pause = async (): Promise<void> => {
    waiting.shift()?.();
    await vi.waitFor(() => Promise.resolve());
  };
  return { schedule, pause, waiting, cancelled };
}

afterEach(() => {
  vi.useRealTimers();
});

describe("warming the main pages", () => {
  it("loads one page's module a pause, in order, going on past one that fails", async () => {
    const loaded: PageId[] = [];
    const { schedule, pause } = pausesByHand();
    warmPages(pagesNoting(loaded, ["gradebook"]), WARMED_PAGES, schedule);
    expect(loaded).toEqual([]);
    for (let index = 1; index <= WARMED_PAGES.length; index += 1) {
      await pause();
      await vi.waitFor(() => expect(loaded).toEqual(WARMED_PAGES.slice(0, index)));
    }
    expect(WARMED_PAGES).toEqual(["grading-tool", "gradebook", "class-manager", "rubric-creator"]);
  });

  it("stopped, it calls off the pause it waits for and loads nothing more", async () => {
    const loaded: PageId[] = [];
    const { schedule, pause, waiting, cancelled } = pausesByHand();
    const stop = warmPages(pagesNoting(loaded), WARMED_PAGES, schedule);
    await pause();
    await vi.waitFor(() => expect(waiting).toHaveLength(1));
    stop();
    expect(cancelled).toHaveBeenCalledOnce();
    await pause();
    expect(loaded).toEqual(["grading-tool"]);
  });

  it("by itself waits for the new page's own start-up work before the first module", async () => {
    vi.useFakeTimers();
    const loaded: PageId[] = [];
    warmPages(pagesNoting(loaded));
    await vi.advanceTimersByTimeAsync(250);
    expect(loaded).toEqual([]);
    await vi.advanceTimersByTimeAsync(100);
    expect(loaded).toEqual(["grading-tool"]);
  });
});
