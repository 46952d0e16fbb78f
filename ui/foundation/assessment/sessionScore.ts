// A grading record's score in the session: its rubric, the late policy of its
// course and the due value of Assignment Details. The Grading Tool, Finalize,
// the class exports and the student's report all grade by it.

import { stringOf } from "../json/jsonValue";
import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import { gradingScore, type GradingScore } from "../model/grading-record/gradingScore";
import type { LateRules } from "../model/grading-record/lateness";
import { getEffectiveLatePolicy } from "./latePolicyOperations";
import type { AssessmentWork } from "./sessionWork";

export type LateRulesWork = Pick<AssessmentWork, "courseLatePolicies" | "currentLatePolicy" | "assignmentPromptFormData">;

/** The late rules a record is graded under: its course's late policy and the session's Assignment Details due value. */
export function lateRulesFor(work: LateRulesWork, courseCode: unknown): LateRules {
  const code = stringOf(courseCode);
  return {
    policy: getEffectiveLatePolicy(work, code === "" ? null : code),
    assignmentDetailsDue: stringOf(work.assignmentPromptFormData.dueDateCustom),
  };
}

export function scoreInSession(work: LateRulesWork & Pick<AssessmentWork, "sharedRubric">, record: GradingData): GradingScore {
  return gradingScore(work.sharedRubric, record, lateRulesFor(work, record.course.code));
}
