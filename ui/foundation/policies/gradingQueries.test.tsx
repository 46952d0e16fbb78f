import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";

import {
  GradingPolicyServiceContext,
  policyQueryKeys,
  queryClient,
  useCalculateGrade,
  useCreatePolicy,
  useDeletePolicy,
  useGradingPolicies,
  usePolicyCache,
  usePolicyForProgram,
  useUpdatePolicy,
} from "./gradingQueries";
import { GradingPolicyService } from "./gradingPolicyService";
import { memorySettings } from "./gradingTestSupport";

function setUp() {
  const service = new GradingPolicyService(memorySettings());
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <GradingPolicyServiceContext value={service}>{children}</GradingPolicyServiceContext>
    </QueryClientProvider>
  );
  return { service, client, wrapper };
}

describe("policyQueryKeys", () => {
  it("nests every key under the policies' root", () => {
    expect(policyQueryKeys.all).toEqual(["gradingPolicies"]);
    expect(policyQueryKeys.lists()).toEqual(["gradingPolicies", "list"]);
    expect(policyQueryKeys.list({ isActive: true })).toEqual(["gradingPolicies", "list", { filters: { isActive: true } }]);
    expect(policyQueryKeys.details()).toEqual(["gradingPolicies", "detail"]);
    expect(policyQueryKeys.detail("p1")).toEqual(["gradingPolicies", "detail", "p1"]);
    expect(policyQueryKeys.byProgram("Degree")).toEqual(["gradingPolicies", "byProgram", "Degree"]);
  });
});

describe("queryClient", () => {
  it("keeps answers 5 minutes, retries queries twice and mutations once, and does not refetch on focus", () => {
    expect(queryClient.getDefaultOptions()).toEqual({
      queries: { staleTime: 5 * 60 * 1000, retry: 2, refetchOnWindowFocus: false },
      mutations: { retry: 1 },
    });
  });
});

describe("the policy hooks", () => {
  it("lists the filtered policies and refreshes the lists after a change, not the per-program answers", async () => {
    const { wrapper, client } = setUp();
    const { result } = renderHook(
      () => ({
        active: useGradingPolicies({ isActive: true }),
        degree: usePolicyForProgram("Degree"),
        create: useCreatePolicy(),
        update: useUpdatePolicy(),
        remove: useDeletePolicy(),
        cache: usePolicyCache(),
      }),
      { wrapper },
    );
    await waitFor(() => expect(result.current.active.data?.map((policy) => policy.id)).toEqual(["brindlewood-current-diploma", "brindlewood-current-degree"]));
    await waitFor(() => expect(result.current.degree.data?.id).toBe("brindlewood-current-degree"));
    expect(client.getQueryData(policyQueryKeys.list({ isActive: true }))).toHaveLength(2);

    await act(() => result.current.create.mutateAsync({ name: "Mine", associatedProgramTypes: ["Degree"], gradeScale: [] }));
    await waitFor(() => expect(result.current.active.data).toHaveLength(3));
    const created = result.current.active.data?.[2];
    expect(created?.id).toMatch(/^custom_\d+$/);

    await act(() => result.current.update.mutateAsync({ policyId: "brindlewood-current-degree", policyData: { isActive: false } }));
    await waitFor(() => expect(result.current.active.data).toHaveLength(2));
    // The per-program answer is cached until it is invalidated.
    expect(result.current.degree.data?.id).toBe("brindlewood-current-degree");

    await act(() => result.current.cache.invalidatePolicies());
    await waitFor(() => expect(result.current.degree.data?.id).toBe(created?.id));

    const answer = await act(() => result.current.remove.mutateAsync(created?.id ?? ""));
    expect(answer).toEqual({ data: { message: "Policy deleted" }, success: true });
    await waitFor(() => expect(result.current.active.data).toHaveLength(1));
  });

  it("asks nothing for a missing program type and answers null for a type no policy serves", async () => {
    const { wrapper } = setUp();
    const { result } = renderHook(() => ({ none: usePolicyForProgram(null), apprenticeship: usePolicyForProgram("Apprenticeship") }), { wrapper });
    await waitFor(() => expect(result.current.apprenticeship.isSuccess).toBe(true));
    expect(result.current.apprenticeship.data).toBeNull();
    expect(result.current.none.fetchStatus).toBe("idle");
    expect(result.current.none.data).toBeUndefined();
  });

  it("calculates a grade through the service", async () => {
    const { wrapper } = setUp();
    const { result } = renderHook(() => useCalculateGrade(), { wrapper });
    const answer = await act(() => result.current.mutateAsync({ percentage: 89.5, programType: "Diploma" }));
    expect(answer.data).toMatchObject({ letter: "A+", policy: { id: "computeGrade-fallback", name: "Brindlewood Diploma Scale" } });
  });

  it("prefetches a program's policy and keeps it 10 minutes", async () => {
    const { wrapper, client, service } = setUp();
    const ask = vi.spyOn(service, "getPolicyForProgram");
    const now = vi.spyOn(Date, "now").mockReturnValue(1_000_000);
    const { result } = renderHook(() => usePolicyCache(), { wrapper });
    await act(() => result.current.prefetchPolicyForProgram("Diploma"));
    expect(client.getQueryData(policyQueryKeys.byProgram("Diploma"))).toMatchObject({ id: "brindlewood-current-diploma" });
    now.mockReturnValue(1_000_000 + 9 * 60 * 1000);
    await act(() => result.current.prefetchPolicyForProgram("Diploma"));
    expect(ask).toHaveBeenCalledTimes(1);
    now.mockReturnValue(1_000_000 + 10 * 60 * 1000 + 1);
    await act(() => result.current.prefetchPolicyForProgram("Diploma"));
    expect(ask).toHaveBeenCalledTimes(2);
  });
});
