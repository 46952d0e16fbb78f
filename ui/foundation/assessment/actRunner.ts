// The one way a user's act changes the session. An act is declared once: its
// guard (why it cannot run now: the session expired), its refusal for the
// input given (no student shown), its pure change and its message. Running it
// writes what the pages hold back first, so the act sees what the window
// shows; then a refused act writes nothing and says why, and an act that may
// run is applied in one write (the store keeps the invariants in it) and tells
// the user what it did.

import { showMessage } from "../bridge/messages";
import type { AssessmentStore, AssessmentStoreState } from "./assessmentStore";
import type { OperationContext, Outcome } from "./outcome";
import type { AssessmentWork } from "./sessionWork";

/** The text the user is told when the act may not run; null when it may. */
export type Guard = (state: AssessmentStoreState) => string | null;

export interface Act<I, T> {
  /** Why the act cannot be started now: refused, and every control that starts it is disabled meanwhile. */
  readonly guard?: Guard;
  /** Why the act is refused for this input although its controls stay live: a press says why. */
  readonly refuse?: (state: AssessmentStoreState, input: I) => string | null;
  /** The change, on the session as it is when the act runs: the work with the answer, or the work alone. */
  readonly change: (work: AssessmentWork, input: I, context: OperationContext) => Outcome<T> | AssessmentWork;
  /** What the user is told once it ran, when the change gives no message of its own. */
  readonly message?: (answer: T, input: I) => string | undefined;
}

/** Declares an act; the declaration is all the runner, the controls and the tests need of it. */
export function declareAct<I = void, T = void>(act: Act<I, T>): Act<I, T> {
  return act;
}

/** Refused while the timer has expired the session. */
export const whileSessionActive =
  (refusal: string): Guard =>
  (state) =>
    state.sessionActive ? null : refusal;

export type Ran<T> = { done: true; answer: T } | { done: false; refusal: string };

export type ActStore = Pick<AssessmentStore, "get" | "updateWork" | "flushHeldWork">;

export interface RunOptions {
  /** How the user is told (the message box unless given). */
  tell?: (message: string) => void;
  now?: () => Date;
}

const tellUser = (message: string): void => void showMessage(message);

const isOutcome = <T>(result: Outcome<T> | AssessmentWork): result is Outcome<T> => "answer" in result && "work" in result;

/** Whether a control that starts the act is live now. */
export function actEnabled(act: Pick<Act<never, never>, "guard">, state: AssessmentStoreState): boolean {
  return act.guard?.(state) == null;
}

/** Why the act would be refused now for `input`; null when it may run. */
export function actRefusal<I>(act: Pick<Act<I, never>, "guard" | "refuse">, state: AssessmentStoreState, input: I): string | null {
  return act.guard?.(state) ?? act.refuse?.(state, input) ?? null;
}

/** Runs the act on the session as it is once held work is written; answers what it answered, or why it was refused. */
export function runAct<I, T>(store: ActStore, act: Act<I, T>, input: I, options: RunOptions = {}): Ran<T> {
  const tell = options.tell ?? tellUser;
  store.flushHeldWork();
  const state = store.get();
  const refusal = actRefusal(act, state, input);
  if (refusal !== null) {
    tell(refusal);
    return { done: false, refusal };
  }
  const context: OperationContext = { now: options.now?.() ?? new Date(), sessionActive: state.sessionActive };
  let result: Outcome<T> | undefined;
  store.updateWork((work) => {
    const changed = act.change(work, input, context);
    result = isOutcome(changed) ? changed : { work: changed, answer: undefined as T };
    return result.work;
  }, context.now);
  if (result === undefined) throw new Error("The act's change did not run");
  if (result.notice !== undefined) console.info(result.notice);
  const message = result.message ?? act.message?.(result.answer, input);
  if (message !== undefined) tell(message);
  return { done: true, answer: result.answer };
}
