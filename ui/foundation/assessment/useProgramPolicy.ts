import { useCallback, useContext, useMemo, useState } from "react";

import { useAssessment, useAssessmentStore } from "./useAssessment";
import { gradingPolicyService } from "../policies/gradingPolicies";
import { GradingPolicyServiceContext, useGradingPolicies, usePolicyCache } from "../policies/gradingQueries";
import { normalizeProgramType } from "../policies/gradingScales";
import type { GradingPolicy, ProgramPolicyDefaults } from "../policies/gradingTypes";
import type { LatePolicy } from "../policies/latePolicy";
import { policyChoices, sessionProgramType, withProgramType } from "../tools/programPolicy";

export interface ProgramPolicy {
  programType: string;
  setProgram: (type: string) => void;
  policy: GradingPolicy | null;
  policies: GradingPolicy[];
  choices: GradingPolicy[];
  programDefaults: ProgramPolicyDefaults;
  choosePolicy: (policyId: string | null | undefined, type?: string | null) => void;
  latePolicy: LatePolicy;
  lateIsCourseSpecific: boolean;
  courseCode: string;
}

const NO_POLICIES: GradingPolicy[] = [];

/** The session's program type, grading policy and late policy, and the ways to choose them. */
export function useProgramPolicy(): ProgramPolicy {
  const service = useContext(GradingPolicyServiceContext) ?? gradingPolicyService;
  const { classList, gradeBook, gradingData, courseLatePolicies, getEffectiveLatePolicy } = useAssessment();
  const store = useAssessmentStore();
  const { data } = useGradingPolicies();
  const { invalidatePolicies } = usePolicyCache();
  const policies = data ?? NO_POLICIES;

  const [remembered, setRemembered] = useState(() => service.getCurrentProgramTypeSelection());
  const [programDefaults, setProgramDefaults] = useState(() => service.getProgramPolicyDefaults());

  const programType = sessionProgramType(classList, gradeBook, remembered);

  const setProgram = useCallback(
    (type: string) => {
      const normalized = normalizeProgramType(type) ?? "";
      service.setCurrentProgramTypeSelection(normalized);
      setRemembered(normalized);
      // One act: the class list and the grade book take the type in one write.
      store.updateWork((work) => (work.classList === null && work.gradeBook === null ? work : withProgramType(work, normalized)));
    },
    [service, store],
  );

  const policy = useMemo(
    () => (programType === "" ? null : service.resolvePolicyForProgram(programType, policies)),
    // The defaults are read by the service; a new choice must give a new answer.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [service, programType, policies, programDefaults],
  );
  const choices = useMemo(() => policyChoices(policies, programType), [policies, programType]);

  const choosePolicy = useCallback(
    (policyId: string | null | undefined, type: string | null = programType) => {
      if (typeof policyId !== "string" || policyId === "" || typeof type !== "string" || type === "") return;
      service.setProgramTypeDefault(type, policyId);
      setProgramDefaults(service.getProgramPolicyDefaults());
      void invalidatePolicies();
    },
    [service, programType, invalidatePolicies],
  );

  const code = gradingData.course.code;
  const courseCode = typeof code === "string" ? code : "";
  return {
    programType,
    setProgram,
    policy,
    policies,
    choices,
    programDefaults,
    choosePolicy,
    latePolicy: getEffectiveLatePolicy(courseCode),
    lateIsCourseSpecific: courseCode !== "" && Object.hasOwn(courseLatePolicies, courseCode),
    courseCode,
  };
}
