// The grade book the page shows: the session's, as the acts see it
// (normalised, under the class list's program type). Whatever changes the
// session's grade book, here or on another page, is shown from the session.
// And the item the session is graded into.

import { useCallback, useMemo } from "react";

import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { SETTING } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";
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

/** The item the session's grade book marks as graded into, else the one last linked on Home. */
export function selectedItemOf(sessionBook: Gradebook | null): string | null {
  const fromBook = sessionBook?.metadata?.selectedProjectId;
  if (typeof fromBook === "string" && fromBook !== "") return fromBook;
  const stored = settingsStore.getItem(SETTING.selectedProjectId);
  return stored === null || stored === "" ? null : stored;
}
