// Writes the program makes into the session by itself, at no act of the
// user's (the project's class list and grade book taken into an empty
// session). Whoever keeps a saved state of the session hears of each one in
// the same step, with the session as it was before, so what the program
// loads by itself can be part of that saved state without waiting for a timer.

import type { AssessmentStore } from "./assessmentStore";
import type { AssessmentWork } from "./sessionWork";

export type ProgramWriteListener = (before: AssessmentWork) => void;

const listeners = new WeakMap<object, Set<ProgramWriteListener>>();

/** Runs `write` (a synchronous write into `store`) as the program's own; its listeners hear of it once it changed the session. */
export function writeByProgram(store: Pick<AssessmentStore, "get">, write: () => void): void {
  const before = store.get().work;
  write();
  if (store.get().work === before) return;
  for (const listener of [...(listeners.get(store) ?? [])]) listener(before);
}

/** Tells `listener` after each of the program's own writes into `store`; answers the unsubscribe function. */
export function subscribeProgramWrites(store: object, listener: ProgramWriteListener): () => void {
  let heard = listeners.get(store);
  if (heard === undefined) listeners.set(store, (heard = new Set()));
  heard.add(listener);
  return () => void heard.delete(listener);
}
