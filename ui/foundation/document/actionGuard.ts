// Document actions run one at a time. An action that arrives while another
// runs is dropped, unless it is one that must not be lost (a document handed
// over by the system, stored paths after a folder move): that one waits.

import { toErrorText } from "../bridge/errorText";
import { showMessage } from "../bridge/messages";

export interface GuardOptions {
  /** Wait for the running action instead of being dropped. */
  wait?: boolean;
  /** Reject with the failure instead of showing it. */
  passFailure?: boolean;
}

export interface ActionGuard {
  /** Runs the action when free; resolves to its answer, or to undefined when dropped or failed. */
  run<T>(action: () => Promise<T>, options?: GuardOptions): Promise<T | undefined>;
  isBusy(): boolean;
}

/** `beforeEach` runs as an action takes its turn (the work pages hold back is written into the session first). */
export function createActionGuard(beforeEach: () => void = () => {}): ActionGuard {
  let busy = false;
  const waiting: (() => void)[] = [];

  const release = (): void => {
    const next = waiting.shift();
    if (next === undefined) busy = false;
    else next();
  };

  return {
    async run(action, options = {}) {
      if (busy) {
        if (options.wait !== true) return undefined;
        // The releasing action hands its turn straight to this one.
        await new Promise<void>((resolve) => waiting.push(resolve));
      } else {
        busy = true;
      }
      try {
        beforeEach();
        return await action();
      } catch (error) {
        if (options.passFailure === true) throw error;
        console.error("Document action failed:", toErrorText(error));
        await showMessage(toErrorText(error), "error");
        return undefined;
      } finally {
        release();
      }
    },
    isBusy: () => busy,
  };
}
