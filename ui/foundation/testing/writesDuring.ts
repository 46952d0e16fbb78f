// How many times the session's content was written while `step` ran: one
// user act is one write.

import type { AssessmentStore } from "../assessment/assessmentStore";

export async function writesDuring(store: AssessmentStore, step: () => unknown): Promise<number> {
  let writes = 0;
  const stop = store.subscribe((next, previous) => {
    if (next.work !== previous.work) writes += 1;
  });
  try {
    await step();
  } finally {
    stop();
  }
  return writes;
}
