// What a session operation gives back: the new session, the answer the caller
// gets, and, when it has one, the line the console gets.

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
