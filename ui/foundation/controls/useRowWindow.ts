// The rows of a long table that are drawn: those in and near view, the rest
// stood in for by two spacers of their estimated height. The engine lays out
// a table as a whole, so a class of hundreds drawn in full makes every typed
// mark and every opening pay for every cell. The table scrolls in its own box,
// which the page scrolls with the window: what is in view is where the two
// overlap.

import { useEffect, useLayoutEffect, useState, type RefObject } from "react";

/** Up to this many rows every row is drawn. */
export const WINDOW_FROM_ROWS = 80;
/** Rows drawn above and below the ones in view. */
export const OVERSCAN_ROWS = 5;
/** The rows drawn first, whose mean height the range is worked out with. */
export const MEASURED_ROWS = 3;
/** The height a row is taken to have until rows have been measured. */
export const ESTIMATED_ROW_HEIGHT = 72;

export interface RowWindow {
  /** The first row drawn. */
  start: number;
  /** One past the last row drawn. */
  end: number;
  /** The heights standing in for the rows before `start` and after `end`. */
  before: number;
  after: number;
}

export interface Range {
  start: number;
  end: number;
}

export const sameRange = (first: Range, second: Range): boolean => first.start === second.start && first.end === second.end;

/** The rows (or columns) in and near a view for a run whose start is `top` in the view, with `overscan` more on either side. */
export function rangeInView(top: number, viewHeight: number, rowHeight: number, count: number, overscan = OVERSCAN_ROWS): Range {
  const first = Math.floor(Math.max(0, -top) / rowHeight);
  const shown = Math.ceil(viewHeight / rowHeight);
  return { start: Math.max(0, Math.min(count, first) - overscan), end: Math.min(count, first + shown + overscan) };
}

/** The band of `box` that the window shows, as its top and height in the window; the whole window before the box is laid out. */
function viewBand(box: HTMLElement): { top: number; height: number } {
  const rect = box.getBoundingClientRect();
  const top = Math.max(0, rect.top);
  const bottom = rect.height > 0 ? Math.min(window.innerHeight, rect.bottom) : window.innerHeight;
  return { top, height: Math.max(0, bottom - top) };
}

/** The rows of `body` in view in `box`. */
function rangeOf(body: HTMLElement, box: HTMLElement, rowHeight: number, count: number): Range {
  const band = viewBand(box);
  return rangeInView(body.getBoundingClientRect().top - band.top, band.height, rowHeight, count);
}

/** The mean height of the rows drawn in `element`; null before any is laid out. */
function drawnRowHeight(element: HTMLElement): number | null {
  const rows = element.querySelectorAll<HTMLElement>("tr[data-student-id]");
  let total = 0;
  for (const row of rows) total += row.offsetHeight;
  return rows.length === 0 || total === 0 ? null : total / rows.length;
}

/**
 * The drawn range of `count` rows in `body` (the table's body, spacers
 * included) that scrolls in `box`; the row `keep` (being edited) is always
 * drawn, so scrolling never takes away a field being typed in.
 */
export function useRowWindow(count: number, body: RefObject<HTMLElement | null>, box: RefObject<HTMLElement | null>, keep: number | null): RowWindow {
  const windowed = count > WINDOW_FROM_ROWS;
  // Until the rows are laid out, only the few they are measured by: the range
  // in view follows before the first paint, and each row more drawn first
  // would be laid out once for nothing.
  const [view, setView] = useState<Range & { rowHeight: number }>(() => ({ start: 0, end: Math.min(count, MEASURED_ROWS), rowHeight: ESTIMATED_ROW_HEIGHT }));

  // Once drawn: the rows' real height (taken once, so the range cannot swing
  // between rows of two heights), and the range for where the table now is.
  const [measured, setMeasured] = useState(false);
  useLayoutEffect(() => {
    const element = body.current;
    const scroller = box.current;
    if (!windowed || element === null || scroller === null) return;
    const drawn = measured ? null : drawnRowHeight(element);
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the rows' height is known only once they are laid out
    if (drawn !== null) setMeasured(true);
    const rowHeight = drawn ?? view.rowHeight;
    const next = rangeOf(element, scroller, rowHeight, count);
    if (next.start === view.start && next.end === view.end && rowHeight === view.rowHeight) return;
    setView({ ...next, rowHeight });
  }, [windowed, body, box, count, view, measured]);

  useEffect(() => {
    if (!windowed) return undefined;
    let frame: number | null = null;
    const onScroll = (): void => {
      if (frame !== null) return;
      frame = requestAnimationFrame(() => {
        frame = null;
        const element = body.current;
        const scroller = box.current;
        if (element === null || scroller === null) return;
        setView((current) => {
          const next = rangeOf(element, scroller, current.rowHeight, count);
          return sameRange(current, next) ? current : { ...next, rowHeight: current.rowHeight };
        });
      });
    };
    // Caught on the way down: the box's own scrolling does not bubble to the window.
    window.addEventListener("scroll", onScroll, { capture: true, passive: true });
    window.addEventListener("resize", onScroll);
    return () => {
      window.removeEventListener("scroll", onScroll, { capture: true });
      window.removeEventListener("resize", onScroll);
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [windowed, body, box, count]);

  if (!windowed) return { start: 0, end: count, before: 0, after: 0 };
  let end = Math.min(view.end, count);
  let start = Math.min(view.start, end);
  if (keep !== null && keep >= 0 && keep < count) {
    start = Math.min(start, keep);
    end = Math.max(end, keep + 1);
  }
  return { start, end, before: start * view.rowHeight, after: (count - end) * view.rowHeight };
}
