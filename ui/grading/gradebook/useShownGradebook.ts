// The grade book the page shows: the session's, as the acts see it
// (normalised, under the class list's program type). Whatever changes the
// session's grade book, here or on another page, is shown from the session.

import { useCallback, useMemo } from "react";

import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { shownGradebook } from "./gradebookActs";

export interface ShownGradebook {
  book: Gradebook;
  /** The latest shown grade book, for handlers that run after awaiting. */
  current: () => Gradebook;
}

export function useShownGradebook(): ShownGradebook {
  const { gradeBook, classList } = useAssessment();
  const store = useAssessmentStore();
  const book = useMemo(() => shownGradebook({ gradeBook, classList }), [gradeBook, classList]);
  const current = useCallback(() => shownGradebook(store.get().work), [store]);
  return { book, current };
}
