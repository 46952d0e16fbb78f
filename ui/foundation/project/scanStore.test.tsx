import { act, render, renderHook, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import type { FakeHostBridge } from "../bridge/fakeHostBridge";
import { SETTING } from "../persistence/settingsKeys";
import { argsOf, hostWithSettings, settle } from "../testing/hostScript";
import { setActiveAssignment, setProjectFolder } from "./projectSettings";
import { emptyProjectScan } from "../bridge/projectTypes";
import { refreshProjectScan } from "./scanStore";
import { useProject } from "./useProject";

function scanOf(path: string, extra: Record<string, unknown> = {}) {
  return {
    ...emptyProjectScan(),
    path,
    name: `${path.split("/").pop() ?? ""} course`,
    isProject: true,
    assignments: [{ path: `${path}/Assignments/A1 Essay`, letter: "A", number: 1, name: "Essay", sessions: [], exports: [] }],
    ...extra,
  };
}

/** A host whose scans wait until the test lets each of them answer. */
function scanningHost(host: FakeHostBridge) {
  const waiting = new Map<string, (() => void)[]>();
  host.answer("scan_project_folder", (args) => {
    const path = String(args.path);
    return new Promise((resolve) => {
      waiting.set(path, [...(waiting.get(path) ?? []), () => resolve(scanOf(path))]);
    });
  });
  return {
    answer: async (path: string) => {
      const next = waiting.get(path)?.shift();
      if (next === undefined) throw new Error(`no scan of ${path} is waiting`);
      next();
      await settle();
    },
    scans: () => argsOf(host, "scan_project_folder").map((args) => args.path),
  };
}

describe("the scan store", () => {
  it("publishes the newest scan only: an older, slower one is dropped", async () => {
    const host = await hostWithSettings({ [SETTING.projectFolder]: "/c/old" });
    const scans = scanningHost(host);
    const { result } = renderHook(() => useProject());
    await settle();

    act(() => setProjectFolder("/c/new"));
    await settle();
    expect(result.current).toMatchObject({ path: "/c/new", loading: true, scanned: false });

    await act(() => scans.answer("/c/new"));
    await act(() => scans.answer("/c/old"));
    expect(result.current).toMatchObject({ path: "/c/new", name: "new course", isProject: true, scanned: true, loading: false });
    expect(scans.scans()).toEqual(["/c/old", "/c/new"]);
  });

  it("shows a failed scan as the error, with the empty scan", async () => {
    const host = await hostWithSettings({ [SETTING.projectFolder]: "/c/gone" });
    host.fail("scan_project_folder", "/c/gone is not a folder (it may have been moved or deleted).");
    const { result } = renderHook(() => useProject());
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current).toMatchObject({
      path: "/c/gone",
      name: "gone",
      error: "/c/gone is not a folder (it may have been moved or deleted).",
      scanned: false,
      contents: emptyProjectScan(),
    });
  });

  it("scans again when the window regains the focus and when the active assignment changes, only while used", async () => {
    const host = await hostWithSettings({ [SETTING.projectFolder]: "/c/mus" });
    host.answer("scan_project_folder", (args) => scanOf(String(args.path)));
    const { result, unmount } = renderHook(() => useProject());
    await waitFor(() => expect(result.current.scanned).toBe(true));

    act(() => {
      window.dispatchEvent(new Event("focus"));
    });
    act(() => setActiveAssignment("/c/mus/Assignments/A1 Essay"));
    await waitFor(() => expect(result.current.activeAssignment?.name).toBe("Essay"));
    expect(argsOf(host, "scan_project_folder")).toHaveLength(3);

    unmount();
    window.dispatchEvent(new Event("focus"));
    await settle();
    expect(argsOf(host, "scan_project_folder")).toHaveLength(3);
  });

  it("without a project answers the empty scan and scans nothing", async () => {
    const host = await hostWithSettings();
    function ProjectName() {
      const project = useProject();
      return <p>{project.path === null ? "No project" : project.name}</p>;
    }
    render(<ProjectName />);
    await refreshProjectScan();
    expect(screen.getByText("No project")).toBeInTheDocument();
    expect(host.invokedCommands()).not.toContain("scan_project_folder");
  });
});
