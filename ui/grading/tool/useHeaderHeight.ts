// The Grading Tool's header stays at the top while the page scrolls. Its height depends on the window's width and
// on what it shows, so it is measured and published as `--qz-grading-header-h` on the root: the side column stays
// in view below it, and focus and scrolling leave a field clear of it rather than under it.

import { useCallback, useRef } from "react";

export const HEADER_HEIGHT_VARIABLE = "--qz-grading-header-h";

/** A ref for the header: while it is attached, its border-box height is kept in the root's variable (0 while hidden). */
export function useHeaderHeight(): (header: HTMLElement | null) => void {
  const observer = useRef<ResizeObserver | null>(null);
  return useCallback((header: HTMLElement | null) => {
    const root = document.documentElement;
    observer.current?.disconnect();
    observer.current = null;
    if (header === null) {
      root.style.removeProperty(HEADER_HEIGHT_VARIABLE);
      return;
    }
    const publish = (): void => root.style.setProperty(HEADER_HEIGHT_VARIABLE, `${Math.ceil(header.getBoundingClientRect().height)}px`);
    publish();
    if (typeof ResizeObserver === "undefined") return;
    observer.current = new ResizeObserver(publish);
    observer.current.observe(header);
  }, []);
}
