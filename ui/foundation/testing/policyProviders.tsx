// A policy service over settings in memory with the session's provider
// around it, for tests of hooks that read the program's grading policy.

import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";

import { AssessmentProvider } from "../assessment/AssessmentProvider";
import { GradingPolicyServiceContext } from "../policies/gradingQueries";
import { GradingPolicyService } from "../policies/gradingPolicyService";
import { memorySettings, type MemorySettings } from "../policies/gradingTestSupport";
import type { GradingPolicy } from "../policies/gradingTypes";

export function policy(id: string, types: string[], isActive = true): Partial<GradingPolicy> {
  return { id, name: id, associatedProgramTypes: types, isActive, gradeScale: [{ letter: "A", gpa: 4, lowPercent: 80, highPercent: 100, description: "" } as never] };
}

export function withPolicies(policies: Partial<GradingPolicy>[], initial: Record<string, string> = {}) {
  const settings: MemorySettings = memorySettings(initial);
  const service = new GradingPolicyService(settings);
  service.savePolicies(policies.map((entry) => service.normalizePolicyShape(entry)));
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <GradingPolicyServiceContext value={service}>
        <AssessmentProvider>{children}</AssessmentProvider>
      </GradingPolicyServiceContext>
    </QueryClientProvider>
  );
  return { settings, service, wrapper };
}
