// Where the window stands when a page shows. The scroll is the page's own and
// ends with it: a kept page gets back the place it was left at; a page shown
// for the first time, a page made afresh each time it shows, and every page of
// a new or opened session start at the top. Pure.

import { KEPT_PAGES } from "./pageRules";
import type { PageId } from "../foundation/tools/toolRegistry";

export interface ScrollMemory {
  generation: number;
  /** Where each kept page was last seen, in pixels from the top. */
  left: Readonly<Partial<Record<PageId, number>>>;
}

export function emptyScrollMemory(generation: number): ScrollMemory {
  return { generation, left: {} };
}

/** The memory once `page` of the session `generation` was seen scrolled to `top`. */
export function scrolledTo(memory: ScrollMemory, page: PageId, generation: number, top: number): ScrollMemory {
  const left = generation === memory.generation ? memory.left : {};
  return { generation, left: KEPT_PAGES.includes(page) ? { ...left, [page]: top } : left };
}

/** Where `page` of the session `generation` starts when it shows. */
export function scrollOnShow(memory: ScrollMemory, page: PageId, generation: number): number {
  if (generation !== memory.generation) return 0;
  return memory.left[page] ?? 0;
}
