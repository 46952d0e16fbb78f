// What a session operation gives back: the new session, the answer the caller
// gets, and, when it has one, the line the console gets.

import type { AssessmentStore } from "./assessmentStore";
import type { AssessmentWork } from "./sessionWork";

export interface Outcome<T> {
  work: AssessmentWork;
  answer: T;
  notice?: string;
}

export function outcome<T>(work: AssessmentWork, answer: T, notice?: string): Outcome<T> {
  return notice === undefined ? { work, answer } : { work, answer, notice };
}

/** What an operation needs to know of the world: the time, and whether grades may be stored. */
export interface OperationContext {
  now: Date;
  sessionActive: boolean;
}

/** Makes `act` on the session as it is now and stores the work it gives in one write; answers its answer. */
export function takeOutcome<T>(store: Pick<AssessmentStore, "get" | "updateWork">, act: (work: AssessmentWork) => Outcome<T>): T {
  const result = act(store.get().work);
  if (result.notice !== undefined) console.info(result.notice);
  store.updateWork(() => result.work);
  return result.answer;
}
