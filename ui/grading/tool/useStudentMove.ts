// The one guard of the page's moves to another student (Finalize & Next,
// Previous, Next). A press while a move is under way does nothing, and so
// does the second press of a double click: that press may land on a button
// of the page the first one opened (Start batch grading opens this page with
// Finalize & Next where the pointer is), and must not grade another student.

import { useCallback, useEffect, useRef, type KeyboardEvent, type MouseEvent } from "react";

import { isRepeatedPress } from "../../foundation/controls/useOneAtATime";

export interface MoveOptions {
  /** The window scrolls to the top once the next student is shown. */
  scrollToTop?: boolean;
}

/** What a move did: "moved" when another student is to be shown, else "stayed". */
export type MoveResult = "moved" | "stayed";


export interface StudentMove {
  /** Runs `move` for this press, unless a move is under way or the press repeats an earlier one. */
  press: (event: MouseEvent | null, move: () => MoveResult, options?: MoveOptions) => void;
  /** Held keys repeat their presses; a move button takes only the first. */
  onKeyDown: (event: KeyboardEvent) => void;
}

/**
 * `place`: where the page is, the student shown and the place in the class;
 * the move is over once the page shows the place it moved to.
 */
export function useStudentMove(place: string): StudentMove {
  const pending = useRef<{ from: string; scrollToTop: boolean } | null>(null);

  useEffect(() => {
    const move = pending.current;
    if (move === null || move.from === place) return;
    pending.current = null;
    if (move.scrollToTop) window.scrollTo({ top: 0, behavior: "smooth" });
  }, [place]);

  const shown = useRef(place);
  useEffect(() => {
    shown.current = place;
  });

  const press = useCallback((event: MouseEvent | null, move: () => MoveResult, options: MoveOptions = {}) => {
    if (pending.current !== null || isRepeatedPress(event)) return;
    pending.current = { from: shown.current, scrollToTop: options.scrollToTop === true };
    let result: MoveResult = "stayed";
    try {
      result = move();
    } finally {
      if (result === "stayed") pending.current = null;
    }
  }, []);

  const onKeyDown = useCallback((event: KeyboardEvent) => {
    if (event.repeat && (event.key === "Enter" || event.key === " ")) event.preventDefault();
  }, []);

  return { press, onKeyDown };
}
