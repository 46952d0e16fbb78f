import { act, render, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import { writesDuring } from "../foundation/testing/writesDuring";
import { createDefaultRubric, type Rubric } from "./model";
import { PUSH_DELAY_MS, useWorkingRubric } from "./useWorkingRubric";

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "info").mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
});

const wrapper = ({ children }: { children: ReactNode }) => <AssessmentProvider>{children}</AssessmentProvider>;
const titled = (rubric: Rubric, title: string): Rubric => ({ ...rubric, assignmentInfo: { ...rubric.assignmentInfo, title } });

function mount(active = true) {
  return renderHook(
    ({ shown }: { shown: boolean }) => {
      const session = useAssessment();
      return { session, store: useAssessmentStore(), working: useWorkingRubric(shown) };
    },
    { wrapper, initialProps: { shown: active } },
  );
}

describe("the working rubric and the session's rubric", () => {
  it("pushes nothing while neither has content, then once 400 ms after the last change", () => {
    const view = mount();
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(view.result.current.session.sharedRubric).toBeNull();
    act(() => view.result.current.working.change((rubric) => titled(rubric, "Po")));
    act(() => {
      vi.advanceTimersByTime(PUSH_DELAY_MS - 100);
    });
    act(() => view.result.current.working.change((rubric) => titled(rubric, "Pond")));
    act(() => {
      vi.advanceTimersByTime(PUSH_DELAY_MS - 1);
    });
    expect(view.result.current.session.sharedRubric).toBeNull();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(view.result.current.session.sharedRubric?.assignmentInfo.title).toBe("Pond");
    // Reading its own push back changes nothing.
    expect(view.result.current.working.rubric).toBe(view.result.current.session.sharedRubric);
  });

  it("a run of changes is one write into the session, the push", async () => {
    const view = mount();
    const writes = await writesDuring(view.result.current.store, () => {
      for (const title of ["P", "Po", "Pond"]) act(() => view.result.current.working.change((rubric) => titled(rubric, title)));
      act(() => {
        vi.advanceTimersByTime(PUSH_DELAY_MS);
      });
    });
    expect(writes).toBe(1);
    expect(view.result.current.session.sharedRubric?.assignmentInfo.title).toBe("Pond");
  });

  it("takes a rubric opened elsewhere only while the page shows", () => {
    const view = mount(false);
    const elsewhere = titled(createDefaultRubric(), "From the library");
    act(() => view.result.current.session.setSharedRubric(elsewhere));
    expect(view.result.current.working.rubric.assignmentInfo.title).toBe("");
    view.rerender({ shown: true });
    expect(view.result.current.working.rubric.assignmentInfo.title).toBe("From the library");
  });

  it("keeps edits made after a push when only the library link comes back", () => {
    const view = mount();
    act(() => view.result.current.working.change((rubric) => titled(rubric, "Pond")));
    act(() => {
      vi.advanceTimersByTime(PUSH_DELAY_MS);
    });
    act(() => view.result.current.working.change((rubric) => titled(rubric, "Pond survey")));
    act(() => view.result.current.session.setSharedRubric((shared) => (shared === null ? shared : { ...shared, libraryId: "rubric-1" })));
    expect(view.result.current.working.rubric).toMatchObject({ libraryId: "rubric-1", assignmentInfo: { title: "Pond survey" } });
  });

  it("keeps each field's keys in that field while a push is pending, lands and is read back", () => {
    const view = mount();
    const type = (field: "title" | "description", text: string) =>
      act(() => view.result.current.working.change((rubric) => ({ ...rubric, assignmentInfo: { ...rubric.assignmentInfo, [field]: text } })));
    const wait = (ms: number) =>
      act(() => {
        vi.advanceTimersByTime(ms);
      });
    type("title", "Po");
    wait(PUSH_DELAY_MS - 1);
    type("title", "Pond");
    type("description", "S");
    wait(PUSH_DELAY_MS - 1);
    type("description", "Sa");
    wait(PUSH_DELAY_MS);
    type("description", "Sam");
    expect(view.result.current.session.sharedRubric?.assignmentInfo).toMatchObject({ title: "Pond", description: "Sa" });
    wait(PUSH_DELAY_MS);
    for (const rubric of [view.result.current.working.rubric, view.result.current.session.sharedRubric]) {
      expect(rubric?.assignmentInfo).toMatchObject({ title: "Pond", description: "Sam" });
    }
  });

  it("pushes at once when discarded within its session, never into a new one", () => {
    const seen: { session: ReturnType<typeof useAssessment> | null; working: ReturnType<typeof useWorkingRubric> | null } = { session: null, working: null };
    function Page() {
      seen.working = useWorkingRubric(true);
      return null;
    }
    function Harness({ page }: { page: boolean }) {
      seen.session = useAssessment();
      return page ? <Page /> : null;
    }
    const view = render(<Harness page />, { wrapper });
    act(() => seen.working?.change((rubric) => titled(rubric, "Kept")));
    view.rerender(<Harness page={false} />);
    expect(seen.session?.sharedRubric?.assignmentInfo.title).toBe("Kept");

    act(() => seen.session?.clearSessionDataForPrivacy());
    view.rerender(<Harness page />);
    act(() => seen.working?.change((rubric) => titled(rubric, "Old session")));
    act(() => seen.session?.clearSessionDataForPrivacy());
    view.rerender(<Harness page={false} />);
    act(() => {
      vi.advanceTimersByTime(PUSH_DELAY_MS * 2);
    });
    expect(seen.session?.sharedRubric).toBeNull();
  });
});
