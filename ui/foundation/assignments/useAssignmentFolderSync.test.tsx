import { act } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { useAssessment } from "../assessment/useAssessment";
import { SETTING } from "../persistence/settingsKeys";
import { getActiveAssignmentPath, setActiveAssignment } from "../project/projectSettings";
import { refreshProjectScan } from "../project/scanStore";
import { resetRubricLibraryForTests } from "../rubric-library/libraryState";
import { argsOf, settle } from "../testing/hostScript";
import { PROJECT, assignmentAt, assignmentHost, renderWithSession } from "../testing/assignmentTestSupport";
import { ASSIGNMENT_RUBRIC_DELAY_MS, useAssignmentFolderSync } from "./useAssignmentFolderSync";

const JUMP = assignmentAt("A3 Flour Sack Jump", { letter: "A", number: 3, name: "Flour Sack Jump" });
const rubric = (title: string) => ({ assignmentInfo: { title, description: "", totalPoints: 10 }, rubricLevels: [], criteria: [{ id: "c1", name: "Landing", maxPoints: 10, levels: {} }] });

function useHarness() {
  useAssignmentFolderSync();
  return useAssessment();
}

beforeEach(() => {
  vi.useFakeTimers({ now: Date.UTC(2031, 2, 1) });
  vi.spyOn(console, "info").mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  resetRubricLibraryForTests();
});

describe("useAssignmentFolderSync", () => {
  it("makes the assignment holding the current document active, and leaves another one the user makes active later", async () => {
    const documentPath = `${JUMP.path as string}\\Sessions\\A3 - Flour Sack Jump - v001.scoreharbour`;
    const egg = assignmentAt("B1 Egg Drop", { letter: "B", number: 1, name: "Egg Drop" });
    await assignmentHost({ assignments: [JUMP, egg] }, { [SETTING.currentDocument]: JSON.stringify({ path: documentPath, baseline: null }) });
    await renderWithSession(useHarness);
    await act(settle);
    expect(getActiveAssignmentPath()).toBe(JUMP.path);

    act(() => setActiveAssignment(egg.path as string));
    await act(settle);
    await act(() => refreshProjectScan());
    expect(getActiveAssignmentPath()).toBe(egg.path);
  });

  it("writes the session's rubric into an active assignment without one once it has settled for 1.5 s", async () => {
    const scanned = { assignments: [JUMP] };
    const host = await assignmentHost(scanned);
    host.answer("save_to_assignment", (args) => {
      scanned.assignments = [{ ...JUMP, rubric: `${String(args.assignment)}\\rubric.json` }];
      return `${String(args.assignment)}\\rubric.json`;
    });
    setActiveAssignment(JUMP.path as string);
    const { result } = await renderWithSession(useHarness);
    await act(settle);

    act(() => result.current.setSharedRubric(rubric("Fl")));
    await act(() => vi.advanceTimersByTimeAsync(ASSIGNMENT_RUBRIC_DELAY_MS - 100));
    act(() => result.current.setSharedRubric(rubric("Flour Sack Jump")));
    await act(() => vi.advanceTimersByTimeAsync(ASSIGNMENT_RUBRIC_DELAY_MS - 100));
    expect(argsOf(host, "save_to_assignment")).toEqual([]);

    await act(() => vi.advanceTimersByTimeAsync(100));
    expect(argsOf(host, "save_to_assignment")).toEqual([
      { project: PROJECT, assignment: JUMP.path, kind: "rubric", fileName: "", contents: JSON.stringify(rubric("Flour Sack Jump"), null, 2) },
    ]);

    // Now that the assignment has a rubric file, later changes are not written there.
    act(() => result.current.setSharedRubric(rubric("Flour Sack Jump, revised")));
    await act(() => vi.advanceTimersByTimeAsync(ASSIGNMENT_RUBRIC_DELAY_MS * 2));
    expect(argsOf(host, "save_to_assignment")).toHaveLength(1);
  });

  it("adopts loose files and remakes missing folders once per value, without looping after a failure", async () => {
    const scanned = { assignments: [], looseAssignmentFiles: 2, missingFolders: ["Rubrics"] };
    const host = await assignmentHost(scanned);
    host.fail("adopt_assignment_files", "Could not read C:\\Courses\\Physics: Access is denied.");
    host.fail("make_project_folder", "Could not create C:\\Courses\\Physics\\Rubrics: Access is denied.");
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await renderWithSession(useHarness);
    await act(settle);
    await act(() => refreshProjectScan());
    await act(() => refreshProjectScan());

    expect(argsOf(host, "adopt_assignment_files")).toEqual([{ project: PROJECT }]);
    expect(argsOf(host, "make_project_folder")).toEqual([{ path: PROJECT }]);
    expect(error).toHaveBeenCalledWith("Assignment Details files could not be taken in:", "Could not read C:\\Courses\\Physics: Access is denied.");

    // A new value is worth one more try; when it works the rescan settles it.
    host.answer("adopt_assignment_files", () => {
      scanned.looseAssignmentFiles = 0;
      return 3;
    });
    scanned.looseAssignmentFiles = 3;
    await act(() => refreshProjectScan());
    await act(settle);
    expect(argsOf(host, "adopt_assignment_files")).toHaveLength(2);
    expect(host.invokedCommands().at(-1)).toBe("scan_project_folder");
    expect(argsOf(host, "make_project_folder")).toHaveLength(1);
  });
});
