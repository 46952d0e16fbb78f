import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import { initialAssignmentPromptFormData } from "../../foundation/assessment/sessionRecords";
import { useAssessment } from "../../foundation/assessment/useAssessment";
import type { FakeHostBridge } from "../../foundation/bridge/fakeHostBridge";
import { setProjectFolder } from "../../foundation/project/projectSettings";
import { refreshProjectScan } from "../../foundation/project/scanStore";
import { resetRubricLibraryForTests } from "../../foundation/rubric-library/libraryState";
import { argsOf, hostWithSettings, settle } from "../../foundation/testing/hostScript";
import { AssignmentsPage } from "./AssignmentsPage";

const PROJECT = "/courses/Physics";
const RAMP = `${PROJECT}/Assignments/A1 - Ramp`;
const UNNAMED = `${PROJECT}/Assignments/B2`;

const ASSIGNMENTS = [
  {
    path: RAMP,
    folder: "A1 - Ramp",
    letter: "A",
    number: 1,
    name: "Ramp",
    rubric: `${RAMP}/rubric.json`,
    details: { assignmentTitle: "Ramp", dueWeek: "6", weightPercentage: "20" },
    sessions: [{ path: `${RAMP}/Sessions/A1 - Ramp - v002.scoreharbour`, name: "v002", version: "002", modified: Date.now() }],
  },
  { path: UNNAMED, folder: "B2", letter: "B", number: 2, name: "", rubric: null, details: null, sessions: [] },
];

const seen: { session: ReturnType<typeof useAssessment> | null } = { session: null };

function Shown() {
  const session = useAssessment();
  const { setActiveTab } = session;
  useEffect(() => {
    seen.session = session;
  }, [session]);
  useEffect(() => setActiveTab("assignment-library"), [setActiveTab]);
  return <AssignmentsPage />;
}

let host: FakeHostBridge;

async function showPage(): Promise<void> {
  render(
    <AssessmentProvider>
      <Shown />
    </AssessmentProvider>,
  );
  await act(settle);
}

const rowOf = (text: string): HTMLElement => {
  const row = screen.getByText(text).closest("tr");
  if (row === null) throw new Error(`no row for ${text}`);
  return row;
};

beforeEach(async () => {
  resetRubricLibraryForTests();
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  host = await hostWithSettings();
  for (const command of ["show_message", "set_project_categories"]) host.answer(command, () => null);
  host.answerRaw("write_workspace", () => null);
  host.answer("scan_project_folder", (args) => ({ path: args.path, name: "Physics", isProject: true, assignments: ASSIGNMENTS }));
  host.answer("tidy_plan", () => ({ loose: 0, duplicates: [], stray: 0, duplicateRubrics: 0, renames: [], total: 0 }));
  setProjectFolder(PROJECT);
  await refreshProjectScan();
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("the Assignments page", () => {
  it("shows each assignment's due date, weight, versions and last save, and one without a name or rubric as such", async () => {
    await showPage();
    const ramp = within(rowOf("Ramp"));
    expect(ramp.getByText("Week 6")).toBeInTheDocument();
    expect(ramp.getByText("20%")).toBeInTheDocument();
    expect(ramp.getByText(/^Graded v2 · /)).toBeInTheDocument();
    expect(ramp.queryByText("No rubric")).toBeNull();

    const unnamed = within(rowOf("No name: Rename\u2026"));
    expect(unnamed.getByRole("button", { name: "No name: Rename\u2026" })).toHaveAttribute("title", "This assignment has no name yet");
    expect(unnamed.getByText("No rubric")).toBeInTheDocument();
    expect(unnamed.getByText("Not set yet")).toBeInTheDocument();
    expect(unnamed.getByText("Not saved yet")).toBeInTheDocument();
    expect(unnamed.getByText("No description")).toBeInTheDocument();
  });

  it.each<[string, string, string | null, string, string]>([
    ["Edit keeps its unsaved edits", "Edit", "Ramp, edited", "Ramp, edited", "assignment-prompt-generator"],
    ["its name keeps its unsaved edits", "Ramp", "Ramp, edited", "Ramp, edited", "assignment-library"],
    ["Edit keeps the other edits of a form whose title was emptied", "Edit", "", "", "assignment-prompt-generator"],
    ["Edit after a new session loads its saved details", "Edit", null, "Ramp", "assignment-prompt-generator"],
  ])("using the active assignment again: %s", async (_case, button, form, title, page) => {
    await showPage();
    await act(async () => {
      await userEvent.click(screen.getByRole("button", { name: "Ramp" }));
      await settle();
    });
    expect(seen.session?.assignmentPromptFormData.assignmentTitle).toBe("Ramp");
    // null: the first form a new session starts with.
    act(() => (form === null ? seen.session?.initializeAssignmentPromptFormData(initialAssignmentPromptFormData()) : seen.session?.updateAssignmentPromptFormData("assignmentTitle", form)));
    await userEvent.click(within(rowOf("Ramp")).getByRole("button", { name: button }));
    await act(settle);
    expect(seen.session?.assignmentPromptFormData.assignmentTitle).toBe(title);
    expect(seen.session?.activeTab).toBe(page);
  });

  it.each([
    { failure: null, message: [] },
    { failure: "The disk is full.", message: [{ message: "The changes could not all be saved.\n\nThe disk is full.", kind: "error" }] },
  ])("a bulk save the host answers with $failure", async ({ failure, message }) => {
    if (failure === null) host.answer("update_assignments", () => [
        [RAMP, `${PROJECT}/Assignments/A1 - Slope`],
        [UNNAMED, `${PROJECT}/Assignments/B2 - Lenses`],
      ]);
    else host.fail("update_assignments", failure);
    await showPage();
    await userEvent.click(screen.getByRole("button", { name: "Bulk edit" }));
    const name = screen.getByLabelText<HTMLInputElement>("Assignment, row 1");
    await userEvent.clear(name);
    await userEvent.type(name, "Slope");
    // The assignment without a name needs one before the table saves.
    await userEvent.type(screen.getByLabelText("Assignment, row 2"), "Lenses");
    const scans = argsOf(host, "scan_project_folder").length;
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await act(settle);

    expect(argsOf(host, "update_assignments")).toMatchObject([
      {
        project: PROJECT,
        updates: [
          { assignment: RAMP, info: { name: "Slope", order: 1 }, details: { assignmentTitle: "Slope" } },
          { assignment: UNNAMED, info: { letter: "B", number: 2, name: "Lenses", order: 2 }, details: { assignmentTitle: "Lenses" } },
        ],
      },
    ]);
    expect(argsOf(host, "show_message")).toEqual(message);
    expect(argsOf(host, "scan_project_folder").length).toBeGreaterThan(scans);
    const table = screen.queryByRole("heading", { name: "Bulk edit assignments in Physics" });
    if (failure === null) {
      expect(table).toBeNull();
    } else {
      expect(table).toBeInTheDocument();
      expect(screen.getByLabelText<HTMLInputElement>("Assignment, row 1").value).toBe("Slope");
    }
  });
});
