// The page's working rubric and its place in the session: read from the
// session's rubric when the page shows, pushed back 400 ms after the last
// change, and once more when the page is discarded within its session.

import { useCallback, useEffect, useRef, useState } from "react";

import { openRubric } from "../foundation/assessment/rubricActs";
import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import { rubricHasContent, rubricJsonKey } from "../foundation/model/rubric";
import { applyPointsPerLevel, fillRubricDefaults, type Rubric } from "./model";

export const PUSH_DELAY_MS = 400;

/** The session's rubric as the page works on it. */
export const workingFrom = (shared: unknown): Rubric => applyPointsPerLevel(fillRubricDefaults(shared));

export interface WorkingRubric {
  rubric: Rubric;
  /** Changes the working rubric; every result passes the "Points per level" rule. */
  change: (change: (rubric: Rubric) => Rubric) => void;
  /** Changes the working rubric and makes it the session's rubric at once. */
  changeNow: (change: (rubric: Rubric) => Rubric) => void;
  current: () => Rubric;
}

export function useWorkingRubric(active: boolean): WorkingRubric {
  const { sharedRubric, sessionGeneration, sessionGenerationRef } = useAssessment();
  const store = useAssessmentStore();
  const [rubric, setRubric] = useState(() => workingFrom(sharedRubric));
  const latest = useRef(rubric);
  // The last rubric this page gave the session: reading it back is no news.
  const pushed = useRef<Rubric | null>(sharedRubric);
  const [generation] = useState(sessionGeneration);

  const change = useCallback((edit: (rubric: Rubric) => Rubric) => {
    const next = applyPointsPerLevel(edit(latest.current));
    if (next === latest.current) return;
    latest.current = next;
    setRubric(next);
  }, []);

  const push = useCallback(
    (next: Rubric) => {
      pushed.current = next;
      store.updateWork((work) => openRubric(work, next));
    },
    [store],
  );

  const changeNow = useCallback(
    (edit: (rubric: Rubric) => Rubric) => {
      change(edit);
      push(latest.current);
    },
    [change, push],
  );

  // Push after editing; a save, a close or a move on writes it at once.
  useEffect(() => {
    if (rubric === pushed.current) return undefined;
    if (!rubricHasContent(rubric) && !rubricHasContent(store.get().work.sharedRubric)) return undefined;
    const pushNow = (): void => {
      clearTimeout(timer);
      release();
      if (latest.current !== pushed.current) push(latest.current);
    };
    const timer = setTimeout(pushNow, PUSH_DELAY_MS);
    const release = store.holdWork(pushNow);
    return () => {
      clearTimeout(timer);
      release();
    };
  }, [rubric, store, push]);

  // Read-back: a rubric that reached the session from elsewhere replaces the working one while the page shows.
  useEffect(() => {
    if (!active || sharedRubric === null || sharedRubric === pushed.current) return;
    const mine = pushed.current;
    pushed.current = sharedRubric;
    if (mine !== null && sharedRubric.libraryId !== mine.libraryId && rubricJsonKey(sharedRubric) === rubricJsonKey(mine)) {
      // Only the link to the library changed: edits made since the push stay.
      const { libraryId } = sharedRubric;
      change((current) => {
        const next = { ...current };
        if (libraryId === undefined) delete next.libraryId;
        else next.libraryId = libraryId;
        return next;
      });
      return;
    }
    const next = workingFrom(sharedRubric);
    latest.current = next;
    pushed.current = sharedRubric;
    setRubric(next);
  }, [active, sharedRubric, change]);

  // Push on going away, unless a new session has begun since the page was made.
  useEffect(
    () => () => {
      if (sessionGenerationRef.current !== generation) return;
      const working = latest.current;
      if (working === pushed.current) return;
      if (rubricHasContent(working) || rubricHasContent(store.get().work.sharedRubric)) store.updateWork((work) => openRubric(work, working));
    },
    [generation, sessionGenerationRef, store],
  );

  const current = useCallback(() => latest.current, []);
  return { rubric, change, changeNow, current };
}
