// The item columns of a wide grade book that are drawn: those in and near
// the table's scrolling box, the rest stood in for by a spacer column on
// either side. A book of forty items drawn in full makes every opening and
// every row pay for every cell, while a window shows a handful.

import { useEffect, useLayoutEffect, useState, type RefObject } from "react";

import { rangeInView, sameRange, type Range } from "./useRowWindow";

/** Up to this many items every column is drawn. */
export const WINDOW_FROM_COLUMNS = 12;
/** Columns drawn left and right of the ones in view. */
export const OVERSCAN_COLUMNS = 2;
/** The columns drawn first, whose mean width the range is worked out with. */
export const MEASURED_COLUMNS = 3;
/** The width a column is taken to have until columns have been measured. */
export const ESTIMATED_COLUMN_WIDTH = 170;

export interface ColumnWindow {
  /** The first item drawn. */
  start: number;
  /** One past the last item drawn. */
  end: number;
  /** The widths standing in for the items before `start` and after `end`. */
  before: number;
  after: number;
}

/** The mean width of the item columns drawn in `head`, and where the first item column would start; null before they are laid out. */
function drawnColumns(head: HTMLElement): { width: number; left: number } | null {
  const headers = head.querySelectorAll<HTMLElement>("th[data-item-id]");
  let total = 0;
  for (const header of headers) total += header.offsetWidth;
  if (headers.length === 0 || total === 0) return null;
  const student = head.querySelector<HTMLElement>("th.gradebook-student");
  return { width: total / headers.length, left: student === null ? 0 : student.offsetLeft + student.offsetWidth };
}

/** The items in and near the box's view: its scrolled-to part, right of the columns that stay at its left. */
function columnsOf(box: HTMLElement, width: number, left: number, count: number): Range {
  // Before the box is laid out, the window's width.
  const seen = box.clientWidth > 0 ? box.clientWidth : window.innerWidth;
  return rangeInView(-box.scrollLeft, Math.max(0, seen - left), width, count, OVERSCAN_COLUMNS);
}

/**
 * The drawn item columns of a table of `count` items whose head is `head`,
 * scrolling in `box`. The item `editing` (a cell being edited) is always
 * drawn, so scrolling never takes away a field being typed in; while the
 * item `focused` is drawn, so are its neighbours, so Tab and Shift+Tab always
 * find the next cell.
 */
export function useColumnWindow(count: number, head: RefObject<HTMLElement | null>, box: RefObject<HTMLElement | null>, editing: number, focused: number | null): ColumnWindow {
  const windowed = count > WINDOW_FROM_COLUMNS;
  // Until the columns are laid out, only the few they are measured by, as the rows are.
  const [view, setView] = useState<Range & { width: number; left: number; measured: boolean }>(() => ({
    start: 0,
    end: Math.min(count, MEASURED_COLUMNS),
    width: ESTIMATED_COLUMN_WIDTH,
    left: 0,
    measured: false,
  }));

  // Once drawn: the columns' real width (taken once), and the range for where the box is scrolled to.
  useLayoutEffect(() => {
    const element = head.current;
    const scroller = box.current;
    if (!windowed || element === null || scroller === null) return;
    const drawn = view.measured ? null : drawnColumns(element);
    const width = drawn?.width ?? view.width;
    const left = drawn?.left ?? view.left;
    const measured = view.measured || drawn !== null;
    const next = columnsOf(scroller, width, left, count);
    if (sameRange(next, view) && width === view.width && left === view.left && measured === view.measured) return;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the columns' width is known only once they are laid out
    setView({ ...next, width, left, measured });
  }, [windowed, head, box, count, view]);

  useEffect(() => {
    const scroller = box.current;
    if (!windowed || scroller === null) return undefined;
    let frame: number | null = null;
    const onScroll = (): void => {
      if (frame !== null) return;
      frame = requestAnimationFrame(() => {
        frame = null;
        setView((current) => {
          const next = columnsOf(scroller, current.width, current.left, count);
          return sameRange(current, next) ? current : { ...current, ...next };
        });
      });
    };
    scroller.addEventListener("scroll", onScroll, { passive: true });
    window.addEventListener("resize", onScroll);
    return () => {
      scroller.removeEventListener("scroll", onScroll);
      window.removeEventListener("resize", onScroll);
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [windowed, box, count]);

  if (!windowed) return { start: 0, end: count, before: 0, after: 0 };
  let end = Math.min(view.end, count);
  let start = Math.min(view.start, end);
  const keep = (column: number): void => {
    if (column < 0 || column >= count) return;
    start = Math.min(start, column);
    end = Math.max(end, column + 1);
  };
  if (focused !== null && focused >= start && focused < end) {
    keep(focused - 1);
    keep(focused + 1);
  }
  keep(editing);
  return { start, end, before: start * view.width, after: (count - end) * view.width };
}
