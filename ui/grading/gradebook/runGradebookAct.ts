// How the page makes an act: on the session as it is at that moment, in one
// write (none when the act keeps the work), with the message it gives shown.

import type { AssessmentStore } from "../../foundation/assessment/assessmentStore";
import type { AssessmentWork } from "../../foundation/assessment/sessionWork";
import { showMessage } from "../../foundation/bridge/messages";
import type { Told } from "./gradebookActs";

export function write<I>(store: AssessmentStore, act: (work: AssessmentWork, input: I, now: Date) => AssessmentWork, input: I): void {
  store.updateWork((work) => act(work, input, new Date()));
}

/** Makes a told act and shows its message; answers its answer. */
export function perform<T>(store: AssessmentStore, act: (work: AssessmentWork, now: Date) => Told<T>): T {
  const result = act(store.get().work, new Date());
  store.updateWork(() => result.work);
  if (result.message !== undefined) void showMessage(result.message);
  return result.answer;
}
