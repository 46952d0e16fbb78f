// The provider's state outside React: the session's content and the flags of
// the provider, changed only by replacing the whole value.

import { createStore, type StoreListener as Listener } from "../store/store";
import { initialSessionWork, type AssessmentWork } from "./sessionWork";

export interface AssessmentStoreState {
  work: AssessmentWork;
  /** Drafts and final grades may be stored (false once the timer expired the session). */
  sessionActive: boolean;
  showSessionWarning: boolean;
  workspaceReady: boolean;
  sessionGeneration: number;
}

export type StoreListener = Listener<AssessmentStoreState>;

export interface AssessmentStore {
  get: () => AssessmentStoreState;
  set: (next: AssessmentStoreState) => void;
  /** Replaces the session's content; nothing happens when `change` answers the same value. */
  updateWork: (change: (work: AssessmentWork) => AssessmentWork) => void;
  /** Sets the provider's flags; nothing happens when they already have those values. */
  updateFlags: (flags: Partial<Omit<AssessmentStoreState, "work" | "sessionGeneration">>) => void;
  subscribe: (listener: StoreListener) => () => void;
  /**
   * Registers work a page holds back for a moment (a draft written 400 ms
   * after the last key): `flush` writes it into the session at once. Answers
   * the release, for when the work was written or dropped.
   */
  holdWork: (flush: () => void) => () => void;
  /** Writes all held work into the session: before it is saved, replaced or closed, and before the grader moves on. */
  flushHeldWork: () => void;
}

export function createAssessmentStore(): AssessmentStore {
  const store = createStore<AssessmentStoreState>({
    work: initialSessionWork(),
    sessionActive: true,
    showSessionWarning: false,
    workspaceReady: false,
    sessionGeneration: 0,
  });
  const held = new Set<() => void>();
  return {
    get: store.get,
    set: store.set,
    updateWork(change) {
      store.update((state) => {
        const work = change(state.work);
        return work === state.work ? state : { ...state, work };
      });
    },
    updateFlags(flags) {
      store.update((state) => {
        const changed = (Object.keys(flags) as (keyof typeof flags)[]).some((key) => flags[key] !== state[key]);
        return changed ? { ...state, ...flags } : state;
      });
    },
    subscribe: store.subscribe,
    holdWork(flush) {
      const entry = (): void => flush();
      held.add(entry);
      return () => void held.delete(entry);
    },
    flushHeldWork() {
      // Each flush releases itself; one that holds new work while writing waits for the next call.
      for (const flush of [...held]) {
        held.delete(flush);
        flush();
      }
    },
  };
}
