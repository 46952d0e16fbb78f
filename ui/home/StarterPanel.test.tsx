import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import type { FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import { emptyProjectScan, readAssignmentSummary, type ProjectScan } from "../foundation/bridge/projectTypes";
import type { ProjectView } from "../foundation/project/useProject";
import { argsOf, hostWithSettings, settle } from "../foundation/testing/hostScript";
import { StarterPanel } from "./StarterPanel";
import { getStarterState, shouldShowStarter } from "./starterState";

const PROJECT = "/courses/Art Fall";
const SOURCE = "/courses/Art Spring";

const file = (folder: string, name: string) => ({ path: `${SOURCE}/${folder}/${name}`, name: name.replace(/\.\w+$/, ""), fileName: name, folder, modified: 1 });
const assignment = (folder: string) =>
  readAssignmentSummary({ path: `${SOURCE}/Assignments/${folder}`, folder, letter: "A", number: 1, name: folder, details: { assignmentTitle: folder } });

function view(contents: Partial<ProjectScan> = {}): ProjectView {
  const scan = { ...emptyProjectScan(), path: PROJECT, name: "Art Fall", isProject: true, ...contents };
  return {
    path: PROJECT,
    name: "Art Fall",
    assignments: scan.assignments,
    activeAssignment: null,
    activeAssignmentPath: null,
    isProject: true,
    contents: scan,
    scanned: true,
    error: null,
    loading: false,
    recent: [PROJECT, SOURCE],
    refresh: vi.fn(() => Promise.resolve()),
  };
}

const entry = (folder: string) => [{ path: `${PROJECT}/${folder}/x`, name: "x", fileName: "x", folder, modified: 1 }];
const ALL_FOUR = { rubrics: entry("Rubrics"), classLists: entry("Class Lists"), gradebooks: entry("Gradebooks"), assignments: [assignment("A1 Still life")].filter((a) => a !== null) };

let host: FakeHostBridge;

beforeEach(async () => {
  host = await hostWithSettings();
  host.answer("show_message", () => null);
});

describe("Bring in the basics", () => {
  it.each<[string, Partial<ProjectScan>, string, string]>([
    ["an empty project", {}, "Art Fall is empty. Copy the set-up of another project, or add files one kind at a time.", "Hide"],
    ["a project with a class list", { classLists: entry("Class Lists") }, "1 of 4 in place. Add the rest now or later.", "Hide"],
    ["a project with all four kinds", ALL_FOUR, "4 of 4 in place. Add the rest now or later.", "Done"],
  ])("%s", async (_case, contents, line, button) => {
    render(<StarterPanel project={view(contents)} />);
    await act(settle);
    expect(screen.getByText(line)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: button })).toBeInTheDocument();
  });

  it("stays shown while an empty project fills up, once it was shown for it", async () => {
    const empty = view();
    expect(shouldShowStarter(empty, getStarterState(PROJECT))).toBe(true);
    render(<StarterPanel project={empty} />);
    await act(settle);
    expect(getStarterState(PROJECT)).toBe("open");
    expect(shouldShowStarter(view({ classLists: entry("Class Lists") }), getStarterState(PROJECT))).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Hide" }));
    expect(getStarterState(PROJECT)).toBe("hidden");
  });

  it("copies the ticked assignments and rubrics of a recent project; its class list starts unticked", async () => {
    const source = {
      ...emptyProjectScan(),
      path: SOURCE,
      name: "Art Spring",
      isProject: true,
      assignments: [{ path: `${SOURCE}/Assignments/A1 Still life`, folder: "A1 Still life", details: { assignmentTitle: "Still life" }, rubric: `${SOURCE}/Assignments/A1 Still life/rubric.json` }],
      rubrics: [file("Rubrics", "Portrait.json")],
      classLists: [file("Class Lists", "Spring roster.xlsx")],
    };
    host.answer("scan_starter_source", () => source);
    host.answer("copy_starter_files", () => ({ placed: [[`${SOURCE}/Rubrics/Portrait.json`, `${PROJECT}/Rubrics/Portrait.json`]], already: [], skipped: [], errors: [], merged: [], kept: [] }));
    const project = view();
    render(<StarterPanel project={project} />);
    fireEvent.click(screen.getByRole("button", { name: "Art Spring" }));
    await act(settle);

    expect(screen.getByRole("checkbox", { name: "All class lists" })).not.toBeChecked();
    expect(screen.getByText("2 items ticked")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Copy 2 items" }));
    await act(settle);

    expect(argsOf(host, "copy_starter_files")).toEqual([
      { project: PROJECT, source: SOURCE, assignments: [`${SOURCE}/Assignments/A1 Still life`], files: [`${SOURCE}/Rubrics/Portrait.json`] },
    ]);
    expect(project.refresh).toHaveBeenCalled();
    expect(argsOf(host, "show_message")).toEqual([{ message: "1 file put in place.", kind: "info" }]);
    expect(screen.queryByText("2 items ticked")).toBeNull();
  });

  it.each<[string, (host: FakeHostBridge) => void, { message: string; kind: string }[]]>([
    ["a cancelled folder dialog changes nothing", (fake) => fake.answer("pick_starter_source", () => null), []],
    [
      "the project's own folder is refused with the host's sentence",
      (fake) => fake.fail("pick_starter_source", "That is this project. Choose another project's folder to copy from."),
      [{ message: "That is this project. Choose another project's folder to copy from.", kind: "error" }],
    ],
  ])("another project: %s", async (_case, answer, messages) => {
    answer(host);
    render(<StarterPanel project={view()} />);
    fireEvent.click(screen.getByRole("button", { name: "Another project\u2026" }));
    await act(settle);
    expect(argsOf(host, "show_message")).toEqual(messages);
    expect(screen.getByRole("button", { name: "Another project\u2026" })).toBeEnabled();
    expect(screen.getByText("Or add files")).toBeInTheDocument();
  });
});
