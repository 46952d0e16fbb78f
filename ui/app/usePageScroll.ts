// The one place that moves the window's scroll for the page shown. The
// document scrolls, not the page area: the sidebar, the page bar and the
// status bar stand fixed over it. The web engine leaves the scroll where it
// was when the document gets shorter (a page hidden or replaced by a shorter
// one, a page's own content shrinking), past its end: the window then shows
// white, the fixed bars are gone and a click lands nowhere. So every change
// of page and every new session sets the scroll to the page's own
// (`pageScroll.ts`), and a document that gets shorter takes it back to its end.

import { useEffect, useLayoutEffect, useRef } from "react";

import type { PageId } from "../foundation/tools/toolRegistry";
import { emptyScrollMemory, scrolledTo, scrollOnShow } from "./pageScroll";

const scroller = (): Element => document.scrollingElement ?? document.documentElement;

function keepWithinDocument(): void {
  const element = scroller();
  const end = Math.max(0, element.scrollHeight - element.clientHeight);
  if (element.scrollTop > end) element.scrollTop = end;
}

export function usePageScroll(page: PageId, generation: number): void {
  const memory = useRef(emptyScrollMemory(generation));
  const shown = useRef({ page, generation });

  useEffect(() => {
    // The document's own scrolls only: a scroll inside an element does not reach it.
    const heard = (): void => {
      memory.current = scrolledTo(memory.current, shown.current.page, shown.current.generation, scroller().scrollTop);
    };
    document.addEventListener("scroll", heard, { passive: true });
    const resized = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(keepWithinDocument);
    resized?.observe(document.documentElement);
    return () => {
      document.removeEventListener("scroll", heard);
      resized?.disconnect();
    };
  }, []);

  // Before the paint, so the page never shows at the place of the one before.
  useLayoutEffect(() => {
    shown.current = { page, generation };
    scroller().scrollTop = scrollOnShow(memory.current, page, generation);
  }, [page, generation]);
}
