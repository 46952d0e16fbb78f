// The grade book the page shows: a normalised copy of the session's, taken in
// again whenever another page changes it, and handed back whole after every
// change made here. A write of the page's own is known by identity, so it is
// never taken in again as if it came from elsewhere.

import { useCallback, useEffect, useRef, useState } from "react";

import { useAssessment } from "../../foundation/assessment/useAssessment";
import { emptyGradebook, normalizeGradebook } from "./gradebookModel";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";


export interface ShownGradebook {
  book: Gradebook;
  loaded: boolean;
  /** The latest shown grade book, for handlers that run after awaiting. */
  current: () => Gradebook;
  /** Makes a change on the shown grade book; the normalised result is shown and written into the session. */
  commit: (change: (book: Gradebook) => Gradebook) => Gradebook;
  /** Shows a grade book made or imported here, marks it loaded and writes it into the session. */
  replace: (book: Gradebook) => Gradebook;
}

export function useShownGradebook(): ShownGradebook {
  const { gradeBook, setGradeBook, classList } = useAssessment();
  const [state, setState] = useState(() => ({
    book: gradeBook !== null ? normalizeGradebook(gradeBook) : emptyGradebook(classList?.courseMetadata?.programType),
    loaded: gradeBook !== null && gradeBook.students.length > 0,
  }));
  const shown = useRef(state.book);
  const written = useRef<unknown>(null);
  const seen = useRef<unknown>(gradeBook);

  const write = useCallback(
    (next: Gradebook, loaded: boolean | null) => {
      shown.current = next;
      written.current = next;
      setState((previous) => ({ book: next, loaded: loaded ?? previous.loaded }));
      setGradeBook(next);
      return next;
    },
    [setGradeBook],
  );

  // Changes made elsewhere: the Grading Tool's sync, a reload of the class list, a grade book loaded on Home.
  useEffect(() => {
    if (seen.current === gradeBook) return;
    seen.current = gradeBook;
    if (gradeBook === written.current) return;
    if (gradeBook === null || gradeBook.students.length === 0) return;
    const next = normalizeGradebook(gradeBook);
    shown.current = next;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the session's grade book changed outside the page
    setState({ book: next, loaded: true });
  }, [gradeBook]);

  const commit = useCallback(
    (change: (book: Gradebook) => Gradebook) => {
      const before = shown.current;
      return write(normalizeGradebook(change(before), before), null);
    },
    [write],
  );
  const replace = useCallback((book: Gradebook) => write(normalizeGradebook(book), true), [write]);
  const current = useCallback(() => shown.current, []);

  return { book: state.book, loaded: state.loaded, current, commit, replace };
}
