import { act, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { beginWork } from "../../foundation/controls/workUnderWay";
import type { ClassList } from "../../foundation/model/class-list/classListTypes";
import { settle } from "../../foundation/testing/hostScript";
import { showShell, type ShownShell } from "./shellTestHarness";

const bar = () => screen.getByRole("status");
const zoomItem = () => bar().querySelector(".qz-status-zoom")!;

function classOf(count: number, completed: number, programType?: string): ClassList {
  const students = Array.from({ length: count }, (_, i) => ({ id: `s${i}`, name: `Student ${i}` }));
  return {
    students,
    gradingProgress: students.map((_, i) => ({ status: i < completed ? "completed_final" : "pending", gradeType: null, lastModified: null })),
    ...(programType === undefined ? {} : { courseMetadata: { programType } }),
  } as ClassList;
}

/** A change of the session, which the workspace saves a second later. */
async function changeSession(shell: ShownShell, name: string): Promise<void> {
  act(() => shell.session().setSessionMetadata((current) => ({ ...current, sessionName: name })));
  await act(async () => {
    vi.advanceTimersByTime(1000);
    await settle();
  });
}

afterEach(() => {
  vi.useRealTimers();
});

describe("StatusBar", () => {
  it("shows the zoom the host reports, 100% for an unusable factor, and stops listening when it goes", async () => {
    const { host, unmount } = await showShell();
    expect(zoomItem()).toHaveTextContent("100%");
    expect(zoomItem()).toHaveAttribute("title", "Zoom (Ctrl + mouse wheel, Ctrl+= / Ctrl+-, Ctrl+0 to reset)");
    expect(host.listenerCount("zoom-changed")).toBe(1);

    act(() => host.emit("zoom-changed", 1.1));
    expect(zoomItem()).toHaveTextContent("110%");
    act(() => host.emit("zoom-changed", 0));
    expect(zoomItem()).toHaveTextContent("100%");
    act(() => host.emit("zoom-changed", 0.9));
    expect(zoomItem()).toHaveTextContent("90%");
    act(() => host.emit("zoom-changed", "big"));
    expect(zoomItem()).toHaveTextContent("100%");
    act(() => host.emit("zoom-changed", "1.5"));
    expect(zoomItem()).toHaveTextContent("150%");

    unmount();
    expect(host.listenerCount("zoom-changed")).toBe(0);
  });

  it("starts from the window's zoom (a page loaded again finds it zoomed), then follows what the host reports", async () => {
    const { host } = await showShell({ zoom: 1.2 });
    expect(zoomItem()).toHaveTextContent("120%");
    act(() => host.emit("zoom-changed", 1.3));
    expect(zoomItem()).toHaveTextContent("130%");
  });

  it("shows the document's name, its unsaved changes and its path", async () => {
    await showShell({ document: { path: "/docs/A1 - Essay.scoreharbour", name: "A1 - Essay", dirty: true } });
    const item = within(bar()).getByText("A1 - Essay \u2014 unsaved changes");
    expect(item).toHaveAttribute("title", "/docs/A1 - Essay.scoreharbour");
  });

  it("says where a new document is to be saved", async () => {
    await showShell();
    expect(within(bar()).getByText("Untitled")).toHaveAttribute("title", "Not saved to a file yet (File > Save)");
  });

  it("shows the workspace saves: all saved at start, saving, then a relative time that advances every 10 s", async () => {
    vi.useFakeTimers({ now: new Date(2031, 2, 4, 15, 7, 0) });
    const shell = await showShell();
    const item = () => within(bar()).getByTitle("Work is saved automatically in Documents/ScoreHarbour");
    expect(item()).toHaveTextContent("All work saved");

    let finish: () => void = () => {};
    shell.host.answerRaw("write_workspace", () => new Promise<null>((resolve) => (finish = () => resolve(null))));
    await changeSession(shell, "Essay");
    expect(within(bar()).getByText("Saving\u2026")).toBeInTheDocument();
    await act(async () => {
      finish();
      await settle();
    });
    expect(item()).toHaveTextContent("Saved just now");

    // The clock ticks every 10 s from the bar's start; the save came 1 s after it.
    await act(async () => {
      vi.advanceTimersByTime(9_999);
      await settle();
    });
    expect(item()).toHaveTextContent("Saved just now");
    await act(async () => {
      vi.advanceTimersByTime(10_001);
      await settle();
    });
    expect(item()).toHaveTextContent("Saved 19 s ago");
    await act(async () => {
      vi.advanceTimersByTime(60_000);
      await settle();
    });
    expect(item()).toHaveTextContent("Saved 1 min ago");
    await act(async () => {
      vi.advanceTimersByTime(3_600_000);
      await settle();
    });
    const time = new Date(2031, 2, 4, 15, 7, 1).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
    expect(item()).toHaveTextContent(`Saved at ${time}`);
  });

  it("shows a failed workspace save with its cause until the next save succeeds", async () => {
    vi.useFakeTimers({ now: new Date(2031, 2, 4, 9, 0, 0) });
    vi.spyOn(console, "error").mockImplementation(() => {});
    const shell = await showShell();
    shell.host.fail("write_workspace", "Could not write /docs/ScoreHarbour/Current Work/workspace.json: disk full");
    await changeSession(shell, "Essay");
    const failed = within(bar()).getByText("Not saved \u2014 check Documents/ScoreHarbour");
    expect(failed).toHaveClass("qz-status-item", "is-error");
    expect(failed).toHaveAttribute("title", "Could not write /docs/ScoreHarbour/Current Work/workspace.json: disk full");

    shell.host.answerRaw("write_workspace", () => null);
    await changeSession(shell, "Essay 2");
    expect(within(bar()).queryByText(/Not saved/)).toBeNull();
    expect(within(bar()).getByText("Saved just now")).toBeInTheDocument();
  });

  it("shows the students and the grading progress only with a class list, and the class's program policy", async () => {
    const shell = await showShell();
    expect(within(bar()).queryByText(/students|graded/)).toBeNull();
    expect(bar().querySelectorAll(".qz-status-divider")).toHaveLength(2);

    act(() => shell.session().setClassList(classOf(24, 0)));
    expect(within(bar()).getByText("24 students \u00b7 0% graded")).toBeInTheDocument();
    expect(bar().querySelectorAll(".qz-status-divider")).toHaveLength(3);
    expect(within(bar()).queryByText(/policy$/)).toBeNull();

    act(() => shell.session().setClassList(classOf(4, 2, "diploma")));
    act(() => {
      shell.session().setGradingSession((current) => ({ ...current, active: true, currentStudentIndex: 2 }));
    });
    expect(within(bar()).getByText("Student 3 of 4 \u00b7 50% graded")).toBeInTheDocument();
    expect(within(bar()).getByText("Diploma policy")).toBeInTheDocument();
  });

  it("shows the busy sign while work the user started is under way, and only then", async () => {
    await showShell();
    const sign = () => within(bar()).queryByText("Working\u2026");
    expect(sign()).toBeNull();
    let end: () => void = () => {};
    act(() => {
      end = beginWork();
    });
    expect(sign()).toHaveClass("qz-status-item");
    expect(sign()!.querySelector("svg")).toHaveClass("qz-spin");
    act(() => end());
    expect(sign()).toBeNull();
  });
});
