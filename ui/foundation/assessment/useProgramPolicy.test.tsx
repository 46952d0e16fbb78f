import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { useAssessment, useAssessmentStore } from "./useAssessment";
import { writesDuring } from "../testing/writesDuring";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import { storedJson } from "../policies/gradingTestSupport";
import { hostWithSettings, settle } from "../testing/hostScript";
import { useProgramPolicy } from "./useProgramPolicy";
import { policy, withPolicies } from "../testing/policyProviders";

beforeEach(async () => {
  vi.spyOn(console, "info").mockImplementation(() => {});
  const host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
});

function gradeBook(): Gradebook {
  return { projects: [], students: [], grades: {}, metadata: { courseCode: "PHY101" } };
}

describe("useProgramPolicy", () => {
  it("stores a chosen short program type in full, in the selection and the grade book", async () => {
    const { settings, wrapper } = withPolicies([policy("grad-scale", ["Graduate Certificate"]), policy("degree-scale", ["Degree"])]);
    const { result } = renderHook(() => ({ program: useProgramPolicy(), session: useAssessment(), store: useAssessmentStore() }), { wrapper });
    await act(settle);
    act(() => {
      result.current.session.setGradeBook(gradeBook());
      result.current.session.setClassList({ students: [], gradingProgress: [], courseMetadata: { courseCode: "PHY101" } });
    });
    // The class list and the grade book take the type in one write.
    const writes = await writesDuring(result.current.store, () => act(() => result.current.program.setProgram("grad")));
    expect(writes).toBe(1);
    expect(result.current.session.classList?.courseMetadata).toEqual({ courseCode: "PHY101", programType: "Graduate Certificate" });
    expect(result.current.program.programType).toBe("Graduate Certificate");
    expect(settings.values.get("currentProgramTypeSelection")).toBe("Graduate Certificate");
    expect(result.current.session.gradeBook?.metadata).toEqual({ courseCode: "PHY101", programType: "Graduate Certificate", gradingPolicy: "Graduate Certificate" });
    await waitFor(() => expect(result.current.program.policy?.id).toBe("grad-scale"));
    expect(result.current.program.choices.map((entry) => entry.id)).toEqual(["grad-scale", "degree-scale"]);
  });

  it("without a program type offers every active policy in stored order and resolves none", async () => {
    const { wrapper } = withPolicies([policy("a", ["Diploma"]), policy("b", ["Degree"], false), policy("c", ["Degree"])]);
    const { result } = renderHook(() => useProgramPolicy(), { wrapper });
    await waitFor(() => expect(result.current.policies).toHaveLength(3));
    expect(result.current.programType).toBe("");
    expect(result.current.policy).toBeNull();
    expect(result.current.choices.map((entry) => entry.id)).toEqual(["a", "c"]);
  });

  it("prefers the class list's type, makes a chosen policy the program default and reads the course's late policy", async () => {
    const { settings, wrapper } = withPolicies([policy("d1", ["Degree"]), policy("d2", ["Degree"])], { currentProgramTypeSelection: "Diploma" });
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
