// What a session operation gives back: the new session, the answer the caller
// gets, and, when it has them, the line the console gets and the message the
// user is told.

import type { AssessmentWork } from "./sessionWork";

export interface Outcome<T> {
  work: AssessmentWork;
  answer: T;
  /** For the console. */
  notice?: string;
  /** For the user, once the work is written. */
  message?: string;
}

export function outcome<T>(work: AssessmentWork, answer: T, notice?: string): Outcome<T> {
  return notice === undefined ? { work, answer } : { work, answer, notice };
}

/** An outcome the user is told about. */
export function told<T>(work: AssessmentWork, answer: T, message?: string): Outcome<T> {
  return message === undefined ? { work, answer } : { work, answer, message };
}

/** What an operation needs to know of the world: the time, and whether grades may be stored. */
export interface OperationContext {
  now: Date;
  sessionActive: boolean;
}
