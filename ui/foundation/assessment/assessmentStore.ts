// The provider's state outside React: the session's content and the flags of
// the provider, changed only by replacing the whole value.

import { initialSessionWork, type AssessmentWork } from "./sessionWork";

export interface AssessmentStoreState {
  work: AssessmentWork;
  /** Drafts and final grades may be stored (false once the timer expired the session). */
  sessionActive: boolean;
  showSessionWarning: boolean;
  workspaceReady: boolean;
  sessionGeneration: number;
}

export type StoreListener = (next: AssessmentStoreState, previous: AssessmentStoreState) => void;

export interface AssessmentStore {
  get: () => AssessmentStoreState;
  set: (next: AssessmentStoreState) => void;
  /** Replaces the session's content; nothing happens when `change` answers the same value. */
  updateWork: (change: (work: AssessmentWork) => AssessmentWork) => void;
  /** Sets the provider's flags; nothing happens when they already have those values. */
  updateFlags: (flags: Partial<Omit<AssessmentStoreState, "work" | "sessionGeneration">>) => void;
  subscribe: (listener: StoreListener) => () => void;
}

export function createAssessmentStore(): AssessmentStore {
  let state: AssessmentStoreState = {
    work: initialSessionWork(),
    sessionActive: true,
    showSessionWarning: false,
    workspaceReady: false,
    sessionGeneration: 0,
  };
  const listeners = new Set<StoreListener>();
  const set = (next: AssessmentStoreState): void => {
    if (next === state) return;
    const previous = state;
    state = next;
    for (const listener of [...listeners]) listener(state, previous);
  };
  return {
    get: () => state,
    set,
    updateWork(change) {
      const work = change(state.work);
      if (work !== state.work) set({ ...state, work });
    },
    updateFlags(flags) {
      const changed = (Object.keys(flags) as (keyof typeof flags)[]).some((key) => flags[key] !== state[key]);
      if (changed) set({ ...state, ...flags });
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}
