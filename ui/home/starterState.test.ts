import { describe, expect, it } from "vitest";

import { emptyProjectScan, readAssignmentSummary, type ProjectScan } from "../foundation/bridge/projectTypes";
import { hostWithSettings } from "../foundation/testing/hostScript";
import { getStarterState, setStarterState, shouldShowStarter, starterGroups, type StarterProjectView } from "./starterState";

const assignment = (fields: Record<string, unknown>) => readAssignmentSummary(fields) as NonNullable<ReturnType<typeof readAssignmentSummary>>;
const file = (name: string, folder = "Rubrics") => ({ path: `/p/${folder}/${name}.json`, name, fileName: `${name}.json`, folder, modified: 0 });

function project(change: Partial<StarterProjectView> = {}, contents: Partial<ProjectScan> = {}): StarterProjectView {
  return { path: "/p", isProject: true, scanned: true, loading: false, error: null, contents: { ...emptyProjectScan(), ...contents }, ...change };
}

describe("shouldShowStarter", () => {
  it.each<[string, StarterProjectView, "open" | "hidden" | null, boolean]>([
    ["an empty project without a stored state", project(), null, true],
    ["a project with files and no stored state", project({}, { rubrics: [file("r")] }), null, false],
    ["a project with files, opened again", project({}, { rubrics: [file("r")] }), "open", true],
    ["an empty project the user hid it for", project(), "hidden", false],
    ["a folder that is not set up", project({ isProject: false }), "open", false],
    ["a scan that failed", project({ error: "gone" }), "open", false],
    ["before the first scan", project({ scanned: false }), null, false],
  ])("%s", (_name, view, state, expected) => {
    expect(shouldShowStarter(view, state)).toBe(expected);
  });
});

describe("the starter state", () => {
  it("is kept per folder, compared as the host compares paths", async () => {
    await hostWithSettings({ "scoreharbour.projectStarter": "[1,2]" });
    expect(getStarterState("C:\\Courses\\Art")).toBeNull();
    setStarterState("C:\\Courses\\Art\\", "hidden");
    expect(getStarterState("c:/courses//art")).toBe("hidden");
    setStarterState("C:/Courses/Art", null);
    expect(getStarterState("C:\\Courses\\Art")).toBeNull();
  });
});

describe("starterGroups", () => {
  it("lists assignments in scan order with what they carry, and files by name with numbers by value", () => {
    const scan: ProjectScan = {
      ...emptyProjectScan(),
      assignments: [
        assignment({ path: "/s/Assignments/A2 - Lab", folder: "A2 - Lab", details: { assignmentTitle: "Lab" }, rubric: "/s/r.json" }),
        assignment({ path: "/s/Assignments/A1 - Essay", folder: "A1 - Essay" }),
      ],
      rubrics: [file("Rubric 10"), file("Rubric 9"), file("Deep", "Rubrics/old")],
      classLists: [file("Winter", "Class Lists")],
    };
    const groups = starterGroups(scan);
    expect(groups.map((group) => group.id)).toEqual(["assignments", "rubrics", "classLists"]);
    expect(groups[0]?.items.map((item) => [item.name, item.note])).toEqual([
      ["A2 - Lab", "details + rubric"],
      ["A1 - Essay", ""],
    ]);
    expect(groups[1]?.items.map((item) => [item.name, item.note])).toEqual([
      ["Deep", "Rubrics/old"],
      ["Rubric 9", ""],
      ["Rubric 10", ""],
    ]);
  });
});
