// The session's own details as the shell and Home edit them: its assignment
// letter, number and name, and the timer switch.

import type { SessionMetadata } from "../session/sessionCode";
import type { AssessmentWork } from "./sessionWork";

/** The session's details with `changes` typed in; the same work when they change nothing. */
export function editSessionDetails(work: AssessmentWork, changes: Partial<SessionMetadata>): AssessmentWork {
  const current = work.sessionMetadata;
  const same = (Object.keys(changes) as (keyof SessionMetadata)[]).every((key) => Object.is(changes[key], current[key]));
  return same ? work : { ...work, sessionMetadata: { ...current, ...changes } };
}

/** The session timer turned on or off, as the switch showed it at the press. */
export function switchSessionTimer(work: AssessmentWork, on: boolean): AssessmentWork {
  return work.sessionExpirationEnabled === on ? work : { ...work, sessionExpirationEnabled: on };
}
