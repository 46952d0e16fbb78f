// The provider's state outside React: the session's content and the flags of
// the provider, changed only by replacing the whole value. Every write keeps
// what must hold of the session (`sessionInvariants.ts`) in that same write.

import { createStore, type StoreListener as Listener } from "../store/store";
import { withInvariants } from "./sessionInvariants";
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
  /**
   * Replaces the session's content; nothing happens when `change` answers the
   * same value. `now` is the time the write is made at (the act's).
   */
  updateWork: (change: (work: AssessmentWork) => AssessmentWork, now?: Date) => void;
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

export interface AssessmentStoreOptions {
  /** The clock of writes not given a time. */
  now?: () => Date;
}

export function createAssessmentStore(options: AssessmentStoreOptions = {}): AssessmentStore {
  const clock = options.now ?? (() => new Date());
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
    set(next) {
      const { work } = store.get();
      store.set(next.work === work ? next : { ...next, work: withInvariants(work, next.work, clock()) });
    },
    updateWork(change, now) {
      store.update((state) => {
        const work = change(state.work);
        return work === state.work ? state : { ...state, work: withInvariants(state.work, work, now ?? clock()) };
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
      // One already written by a flush that flushed again is not written twice.
      for (const flush of [...held]) {
        if (held.delete(flush)) flush();
      }
    },
  };
}
