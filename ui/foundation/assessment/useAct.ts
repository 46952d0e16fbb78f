// The act runner as a page uses it: a function that runs the act, and whether
// the controls that start it are live, following the act's guard.

import { useCallback, useSyncExternalStore } from "react";

import { actEnabled, runAct, type Act, type Ran } from "./actRunner";
import { useAssessmentStore } from "./useAssessment";

export function useAct<I, T>(act: Act<I, T>): (input: I) => Ran<T> {
  const store = useAssessmentStore();
  return useCallback((input: I) => runAct(store, act, input), [store, act]);
}

/** True while the act's guard lets it run: a control that starts it is disabled otherwise. */
export function useActEnabled(act: Pick<Act<never, never>, "guard">): boolean {
  const store = useAssessmentStore();
  return useSyncExternalStore(store.subscribe, () => actEnabled(act, store.get()));
}
