import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../assessment/AssessmentProvider";
import { useAssessment } from "../assessment/useAssessment";
import { removeSchoolLogo, setSchoolLogo } from "../logo/logoStore";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import { GradingPolicyServiceContext } from "../policies/gradingQueries";
import { GradingPolicyService } from "../policies/gradingPolicyService";
import { memorySettings, storedJson, type MemorySettings } from "../policies/gradingTestSupport";
import type { GradingPolicy } from "../policies/gradingTypes";
import { resetRubricLibraryForTests } from "../rubric-library/libraryState";
import { addLibraryRubric, setLibraryRubricStatus } from "../rubric-library/libraryStore";
import { hostWithSettings, settle } from "../testing/hostScript";
import { useProgramPolicy } from "./useProgramPolicy";
import { useSidebarStatus } from "./useSidebarStatus";

function policy(id: string, types: string[], isActive = true): Partial<GradingPolicy> {
  return { id, name: id, associatedProgramTypes: types, isActive, gradeScale: [{ letter: "A", gpa: 4, lowPercent: 80, highPercent: 100, description: "" } as never] };
}

function setUp(policies: Partial<GradingPolicy>[], initial: Record<string, string> = {}) {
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

beforeEach(async () => {
  resetRubricLibraryForTests();
  vi.spyOn(console, "info").mockImplementation(() => {});
  const host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
});

describe("useSidebarStatus", () => {
  it("follows the logo, the library and the policies as they change", async () => {
    setSchoolLogo({ data: "data:image/png;base64,AAAA", name: "crest.png", size: 4 });
    const { wrapper } = setUp([policy("degree-scale", ["Degree"])]);
    const { result } = renderHook(() => useSidebarStatus(), { wrapper });
    await waitFor(() => expect(result.current["policy-manager"]).toEqual({ text: "Degree", tone: "muted" }));
    expect(result.current["logo-settings"]).toBeUndefined();

    act(() => removeSchoolLogo());
    expect(result.current["logo-settings"]).toEqual({ text: "None", tone: "muted" });

    let id = "";
    act(() => {
      id = addLibraryRubric({ assignmentInfo: { title: "Lab", description: "", totalPoints: 10 }, rubricLevels: [], criteria: [] }).id;
      addLibraryRubric({ assignmentInfo: { title: "Essay", description: "", totalPoints: 10 }, rubricLevels: [], criteria: [] });
    });
    expect(result.current["rubric-library"]).toEqual({ text: "2", tone: "neutral" });
    act(() => {
      setLibraryRubricStatus(id, "archived");
    });
    expect(result.current["rubric-library"]).toEqual({ text: "1", tone: "neutral" });
  });

  it("shows no program badge without an active policy", async () => {
    const { wrapper } = setUp([policy("old", ["Degree"], false)]);
    const { result } = renderHook(() => useSidebarStatus(), { wrapper });
    await act(settle);
    expect(result.current["policy-manager"]).toBeUndefined();
  });
});

function gradeBook(): Gradebook {
  return { projects: [], students: [], grades: {}, metadata: { courseCode: "PHY101" } };
}

describe("useProgramPolicy", () => {
  it("stores a chosen short program type in full, in the selection and the grade book", async () => {
    const { settings, wrapper } = setUp([policy("grad-scale", ["Graduate Certificate"]), policy("degree-scale", ["Degree"])]);
    const { result } = renderHook(() => ({ program: useProgramPolicy(), session: useAssessment() }), { wrapper });
    await act(settle);
    act(() => result.current.session.setGradeBook(gradeBook()));
    act(() => result.current.program.setProgram("grad"));
    expect(result.current.program.programType).toBe("Graduate Certificate");
    expect(settings.values.get("currentProgramTypeSelection")).toBe("Graduate Certificate");
    expect(result.current.session.gradeBook?.metadata).toEqual({ courseCode: "PHY101", programType: "Graduate Certificate", gradingPolicy: "Graduate Certificate" });
    expect(result.current.session.classList).toBeNull();
    await waitFor(() => expect(result.current.program.policy?.id).toBe("grad-scale"));
    expect(result.current.program.choices.map((entry) => entry.id)).toEqual(["grad-scale", "degree-scale"]);
  });

  it("without a program type offers every active policy in stored order and resolves none", async () => {
    const { wrapper } = setUp([policy("a", ["Diploma"]), policy("b", ["Degree"], false), policy("c", ["Degree"])]);
    const { result } = renderHook(() => useProgramPolicy(), { wrapper });
    await waitFor(() => expect(result.current.policies).toHaveLength(3));
    expect(result.current.programType).toBe("");
    expect(result.current.policy).toBeNull();
    expect(result.current.choices.map((entry) => entry.id)).toEqual(["a", "c"]);
  });

  it("prefers the class list's type, makes a chosen policy the program default and reads the course's late policy", async () => {
    const { settings, wrapper } = setUp([policy("d1", ["Degree"]), policy("d2", ["Degree"])], { currentProgramTypeSelection: "Diploma" });
    const { result } = renderHook(() => ({ program: useProgramPolicy(), session: useAssessment() }), { wrapper });
    await waitFor(() => expect(result.current.program.policies).toHaveLength(2));
    expect(result.current.program.programType).toBe("Diploma");
    act(() => {
      result.current.session.setClassList({ students: [], gradingProgress: [], courseMetadata: { programType: "degree" } });
      result.current.session.updateCourseInfo("code", "PHY101");
      result.current.session.saveCourseLatePolicy("PHY101", { name: "Strict", enabled: true });
    });
    expect(result.current.program.programType).toBe("Degree");
    await waitFor(() => expect(result.current.program.policy?.id).toBe("d1"));
    act(() => result.current.program.choosePolicy("d2"));
    expect(storedJson(settings, "programPolicyDefaults")).toMatchObject({ Degree: "d2" });
    expect(result.current.program.programDefaults).toMatchObject({ Degree: "d2" });
    await waitFor(() => expect(result.current.program.policy?.id).toBe("d2"));
    expect(settings.values.get("lastViewedPolicyId")).toBe("d2");
    expect(result.current.program.courseCode).toBe("PHY101");
    expect(result.current.program.lateIsCourseSpecific).toBe(true);
    expect(result.current.program.latePolicy.name).toBe("Strict");
  });
});
