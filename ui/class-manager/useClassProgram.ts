// The program type the Class Manager applies, its grading policy and the
// types it offers, read while the page is open.

import { useEffect, useMemo } from "react";

import type { AssessmentStore } from "../foundation/assessment/assessmentStore";
import { takeOutcome } from "../foundation/assessment/outcome";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import { usePolicyCache, usePolicyList, useResolvedPolicy } from "../foundation/policies/gradingQueries";
import { PROGRAM_TYPES, type GradingPolicy, type ProgramTypeChoice } from "../foundation/policies/gradingTypes";
import { chooseClassProgram, classProgramType } from "./classManagerActs";

export interface ClassProgram {
  programType: string;
  policy: GradingPolicy | null;
  /** The active policies are still loading. */
  loading: boolean;
  /** The supported types that an active policy names. */
  choices: ProgramTypeChoice[];
  choose: (value: string) => void;
}

export function useClassProgram(store: Pick<AssessmentStore, "get" | "updateWork">, classList: ClassList | null): ClassProgram {
  const { policies, loading } = usePolicyList({ isActive: true });
  const programType = classProgramType(classList, gradingPolicyService.getCurrentProgramTypeSelection(), gradingPolicyService.getProgramPolicyDefaults());
  const policy = useResolvedPolicy(programType);
  // The other program types' policies are fetched ahead, so choosing one shows its card at once.
  const { prefetchPolicyForProgram } = usePolicyCache();
  useEffect(() => {
    for (const type of PROGRAM_TYPES) if (type !== programType) void prefetchPolicyForProgram(type);
  }, [programType, prefetchPolicyForProgram]);
  const choices = useMemo(
    () => gradingPolicyService.getSupportedProgramTypes().filter((choice) => policies.some((entry) => entry.associatedProgramTypes.includes(choice.value))),
    [policies],
  );
  const choose = (value: string): void => {
    gradingPolicyService.setCurrentProgramTypeSelection(takeOutcome(store, (work) => chooseClassProgram(work, value)));
  };
  return { programType, policy, loading, choices, choose };
}
