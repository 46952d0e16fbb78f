// The Policy Manager's act on the session: the late policy it grades with.

import type { AssessmentWork } from "../foundation/assessment/sessionWork";
import type { LatePolicy } from "../foundation/policies/latePolicy";

/** `policy` as the session's late policy, used for every course without its own; the same work when it already is. */
export function chooseSessionLatePolicy(work: AssessmentWork, policy: LatePolicy): AssessmentWork {
  return work.currentLatePolicy === policy ? work : { ...work, currentLatePolicy: policy };
}
