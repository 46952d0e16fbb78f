// Cached queries over the grading-policy service, and the interface's one
// query client. Changes invalidate the cached lists only: a policy cached per
// program type stays until it goes stale or `invalidatePolicies` is called.

import { QueryClient, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { createContext, useCallback, useContext, useMemo } from "react";

import { gradingPolicyService } from "./gradingPolicies";
import type { GradingPolicyService } from "./gradingPolicyService";
import type { GradingPolicy, NewGradingPolicy, PolicyFilters } from "./gradingTypes";

const MINUTE_MS = 60 * 1000;
export const POLICY_STALE_MS = 5 * MINUTE_MS;
export const PROGRAM_POLICY_PREFETCH_STALE_MS = 10 * MINUTE_MS;

/** The query client provided at the application root. */
export const queryClient = new QueryClient({
  defaultOptions: {
    queries: { staleTime: POLICY_STALE_MS, retry: 2, refetchOnWindowFocus: false },
    mutations: { retry: 1 },
  },
});

export const policyQueryKeys = {
  all: ["gradingPolicies"] as const,
  lists: () => [...policyQueryKeys.all, "list"] as const,
  list: (filters: PolicyFilters) => [...policyQueryKeys.lists(), { filters }] as const,
  details: () => [...policyQueryKeys.all, "detail"] as const,
  detail: (id: string) => [...policyQueryKeys.details(), id] as const,
  byProgram: (programType: string) => [...policyQueryKeys.all, "byProgram", programType] as const,
};

/** The service the hooks use: the page's own unless a test provides another. */
export const GradingPolicyServiceContext = createContext<GradingPolicyService | null>(null);

function usePolicyService(): GradingPolicyService {
  return useContext(GradingPolicyServiceContext) ?? gradingPolicyService;
}

async function policyForProgram(service: GradingPolicyService, programType: string): Promise<GradingPolicy | null> {
  const result = await service.getPolicyForProgram(programType);
  return result.success ? result.data : null;
}

export function useGradingPolicies(filters: PolicyFilters = {}) {
  const service = usePolicyService();
  return useQuery({
    queryKey: policyQueryKeys.list(filters),
    queryFn: async () => {
      const result = await service.getPolicies(filters);
      return result.success ? result.data : [];
    },
  });
}

export function usePolicyForProgram(programType: string | null | undefined) {
  const service = usePolicyService();
  const type = programType ?? "";
  return useQuery({
    queryKey: policyQueryKeys.byProgram(type),
    queryFn: () => policyForProgram(service, type),
    enabled: type !== "",
  });
}

const NO_POLICIES: GradingPolicy[] = [];

/** The policies as pages use them: the list, empty while it loads. */
export function usePolicyList(filters: PolicyFilters = {}): { policies: GradingPolicy[]; loading: boolean } {
  const { data, isPending } = useGradingPolicies(filters);
  return { policies: data ?? NO_POLICIES, loading: isPending };
}

/** The policy a program type resolves to, or null (also while it loads). */
export function useResolvedPolicy(programType: string | null | undefined): GradingPolicy | null {
  const { data } = usePolicyForProgram(programType);
  return data ?? null;
}

export interface CalculateGradeRequest {
  percentage: number;
  policyId?: string | null | undefined;
  programType?: string | undefined;
  customProgramId?: string | null | undefined;
}

export function useCalculateGrade() {
  const service = usePolicyService();
  return useMutation({
    mutationFn: ({ percentage, policyId, programType, customProgramId }: CalculateGradeRequest) =>
      service.calculateGrade(percentage, policyId ?? null, programType ?? "degree", customProgramId ?? null),
  });
}

function useInvalidateLists(): () => Promise<void> {
  const client = useQueryClient();
  return useCallback(() => client.invalidateQueries({ queryKey: policyQueryKeys.lists() }), [client]);
}

export function useCreatePolicy() {
  const service = usePolicyService();
  const invalidateLists = useInvalidateLists();
  return useMutation({
    mutationFn: (policy: NewGradingPolicy) => service.createPolicy(policy),
    onSuccess: invalidateLists,
  });
}

export interface UpdatePolicyRequest {
  policyId: string;
  policyData: Partial<GradingPolicy>;
}

export function useUpdatePolicy() {
  const service = usePolicyService();
  const invalidateLists = useInvalidateLists();
  return useMutation({
    mutationFn: ({ policyId, policyData }: UpdatePolicyRequest) => service.updatePolicy(policyId, policyData),
    onSuccess: invalidateLists,
  });
}

export function useDeletePolicy() {
  const service = usePolicyService();
  const invalidateLists = useInvalidateLists();
  return useMutation({
    mutationFn: (policyId: string) => service.deletePolicy(policyId),
    onSuccess: invalidateLists,
  });
}

export interface PolicyCache {
  invalidatePolicies: () => Promise<void>;
  prefetchPolicyForProgram: (programType: string) => Promise<void>;
}

export function usePolicyCache(): PolicyCache {
  const service = usePolicyService();
  const client = useQueryClient();
  return useMemo(
    () => ({
      invalidatePolicies: () => client.invalidateQueries({ queryKey: policyQueryKeys.all }),
      prefetchPolicyForProgram: (programType: string) =>
        client.prefetchQuery({
          queryKey: policyQueryKeys.byProgram(programType),
          queryFn: () => policyForProgram(service, programType),
          staleTime: PROGRAM_POLICY_PREFETCH_STALE_MS,
        }),
    }),
    [client, service],
  );
}
