import { useEffect, useRef } from "react";

import { linkRubric } from "../assessment/rubricActs";
import { useAssessmentStore } from "../assessment/useAssessment";
import { type Rubric, rubricHasContent, rubricJsonKey } from "../model/rubric";
import { updateLibraryRubric } from "./libraryStore";
import { useRubricLibrary } from "./useRubricLibrary";

export type RubricSetter = (next: Rubric | null | ((current: Rubric | null) => Rubric | null)) => void;

/** The open rubric's changes wait this long for the next one before they go to the library. */
export const LIBRARY_WRITE_BACK_MS = 600;

interface PendingWrite {
  id: string;
  rubric: Rubric;
}

/**
 * Links the session's open rubric to the library rubric it equals, and writes
 * its changes back to its library rubric 600 ms after the last one.
 */
export function useLibrarySessionLink(rubric: Rubric | null): void {
  const store = useAssessmentStore();
  const items = useRubricLibrary();
  const pending = useRef<PendingWrite | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    if (rubric === null || !rubricHasContent(rubric)) return;
    if (rubric.libraryId !== undefined && items.some((item) => item.id === rubric.libraryId)) return;
    const key = rubricJsonKey(rubric);
    const match = items.find((item) => rubricJsonKey(item.rubric) === key);
    if (match === undefined) return;
    store.updateWork((work) => linkRubric(work, rubric, match.id));
  }, [rubric, items, store]);

  useEffect(() => {
    const flush = (): void => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
      const write = pending.current;
      pending.current = null;
      if (write !== null) updateLibraryRubric(write.id, write.rubric);
    };
    if (pending.current !== null && pending.current.id !== rubric?.libraryId) flush();
    if (rubric === null || rubric.libraryId === undefined) return;
    pending.current = { id: rubric.libraryId, rubric };
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(flush, LIBRARY_WRITE_BACK_MS);
  }, [rubric]);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
      const write = pending.current;
      pending.current = null;
      if (write !== null) updateLibraryRubric(write.id, write.rubric);
    },
    [],
  );
}
