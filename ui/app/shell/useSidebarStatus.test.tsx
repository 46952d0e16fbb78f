import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { removeSchoolLogo, setSchoolLogo } from "../../foundation/logo/logoStore";
import { resetRubricLibraryForTests } from "../../foundation/rubric-library/libraryState";
import { addLibraryRubric, setLibraryRubricStatus } from "../../foundation/rubric-library/libraryStore";
import { hostWithSettings, settle } from "../../foundation/testing/hostScript";
import { useSidebarStatus } from "./useSidebarStatus";
import { policy, withPolicies } from "../../foundation/testing/policyProviders";

beforeEach(async () => {
  resetRubricLibraryForTests();
  vi.spyOn(console, "info").mockImplementation(() => {});
  const host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
});

describe("useSidebarStatus", () => {
  it("follows the logo, the library and the policies as they change", async () => {
    setSchoolLogo({ data: "data:image/png;base64,AAAA", name: "crest.png", size: 4 });
    const { wrapper } = withPolicies([policy("degree-scale", ["Degree"])]);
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
    const { wrapper } = withPolicies([policy("old", ["Degree"], false)]);
    const { result } = renderHook(() => useSidebarStatus(), { wrapper });
    await act(settle);
    expect(result.current["policy-manager"]).toBeUndefined();
  });
});
