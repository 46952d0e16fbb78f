// The program type the Class Manager applies, its grading policy and the
// types it offers, read while the page is open.

import { useEffect, useMemo } from "react";

import { useAct } from "../foundation/assessment/useAct";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import { usePolicyCache, usePolicyList, useResolvedPolicy } from "../foundation/policies/gradingQueries";
import { PROGRAM_TYPES, type GradingPolicy, type ProgramTypeChoice } from "../foundation/policies/gradingTypes";
import { chooseProgramAct, classProgramType } from "./classManagerActs";

export interface ClassProgram {
  programType: string;
  policy: GradingPolicy | null;
  /** The active policies are still loading. */
  loading: boolean;
  /** The supported types that an active policy names. */
  choices: ProgramTypeChoice[];
  choose: (value: string) => void;
}

export function useClassProgram(classList: ClassList | null): ClassProgram {
  const chooseProgram = useAct(chooseProgramAct);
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
    const chosen = chooseProgram(value);
    if (chosen.done) gradingPolicyService.setCurrentProgramTypeSelection(chosen.answer);
  };
  return { programType, policy, loading, choices, choose };
}
