import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../assessment/AssessmentProvider";
import { useAssessment } from "../assessment/useAssessment";
import type { Rubric } from "../model/rubric";
import { argsOf, settle } from "../testing/hostScript";
import { resetRubricLibraryForTests } from "./libraryState";
import { addLibraryRubric, getLibraryRubric } from "./libraryStore";
import { projectHost, rubricNamed } from "../testing/libraryTestSupport";
import { LIBRARY_WRITE_BACK_MS, useLibrarySessionLink } from "./useLibrarySessionLink";

const wrapper = ({ children }: { children: ReactNode }) => <AssessmentProvider>{children}</AssessmentProvider>;

function useLinkedSession() {
  const session = useAssessment();
  useLibrarySessionLink(session.sharedRubric);
  return session;
}

async function mount() {
  const view = renderHook(useLinkedSession, { wrapper });
  await act(settle);
  return view;
}

const titled = (rubric: Rubric, title: string): Rubric => ({ ...rubric, assignmentInfo: { ...rubric.assignmentInfo, title } });

beforeEach(() => {
  resetRubricLibraryForTests();
  vi.useFakeTimers({ now: Date.UTC(2031, 8, 1, 10) });
  vi.spyOn(console, "info").mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
});

async function setUp() {
  const { host } = await projectHost();
  host.answerRaw("write_workspace", () => null);
  const essay = addLibraryRubric(rubricNamed("Essay"));
  const lab = addLibraryRubric(rubricNamed("Lab"));
  await settle();
  const mirrors = () => argsOf(host, "write_project_file").slice(2);
  return { host, essay, lab, mirrors };
}

describe("useLibrarySessionLink", () => {
  it("links an open rubric to the library rubric it equals, and leaves an empty one alone", async () => {
    const { essay } = await setUp();
    const { result } = await mount();
    act(() => result.current.setSharedRubric({ ...rubricNamed("Essay"), libraryId: "gone" }));
    expect(result.current.sharedRubric?.libraryId).toBe(essay.id);

    act(() => result.current.setSharedRubric({ assignmentInfo: { title: "", description: "", totalPoints: 0 }, rubricLevels: [], criteria: [] }));
    expect(result.current.sharedRubric?.libraryId).toBeUndefined();
  });

  it("collapses ten changes within 600 ms into one write of the last", async () => {
    const { essay, mirrors } = await setUp();
    const { result } = await mount();
    act(() => result.current.setSharedRubric({ ...rubricNamed("Essay"), libraryId: essay.id }));
    for (let n = 1; n <= 10; n++) {
      act(() => result.current.setSharedRubric((current) => titled(current as Rubric, `Essay ${n}`)));
      await act(() => vi.advanceTimersByTimeAsync(50));
    }
    expect(getLibraryRubric(essay.id)?.name).toBe("Essay");
    await act(() => vi.advanceTimersByTimeAsync(LIBRARY_WRITE_BACK_MS - 50 - 1));
    expect(getLibraryRubric(essay.id)?.name).toBe("Essay");
    await act(() => vi.advanceTimersByTimeAsync(1));
    await act(settle);
    expect(getLibraryRubric(essay.id)?.name).toBe("Essay 10");
    expect(mirrors()).toHaveLength(1);
    expect(JSON.parse(String(mirrors()[0]?.contents))).toEqual(titled(rubricNamed("Essay"), "Essay 10"));
  });

  it("writes a pending change at once when another library rubric is opened, and when unmounted", async () => {
    const { essay, lab } = await setUp();
    const { result, unmount } = await mount();
    act(() => result.current.setSharedRubric({ ...titled(rubricNamed("Essay"), "Essay changed"), libraryId: essay.id }));
    act(() => result.current.setSharedRubric({ ...titled(rubricNamed("Lab"), "Lab changed"), libraryId: lab.id }));
    expect(getLibraryRubric(essay.id)?.name).toBe("Essay changed");
    expect(getLibraryRubric(lab.id)?.name).toBe("Lab");
    unmount();
    expect(getLibraryRubric(lab.id)?.name).toBe("Lab changed");
  });
});
