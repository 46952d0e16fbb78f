import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import { assignmentAt, assignmentHost } from "../../foundation/testing/assignmentTestSupport";
import { openAssignmentWizard, openRubricWizard, resetWizardStoreForTests } from "../../foundation/tools/wizardStore";
import { DocumentProvider } from "../../foundation/document/DocumentProvider";
import { addLibraryRubric } from "../../foundation/rubric-library";
import { resetRubricLibraryForTests } from "../../foundation/rubric-library/libraryState";
import { rubricNamed } from "../../foundation/testing/libraryTestSupport";
import { argsOf, settle } from "../../foundation/testing/hostScript";
import { loadOnDemand } from "../../foundation/testing/onDemand";
import { WizardHost } from "./WizardHost";

beforeAll(() => loadOnDemand(() => import("./NewAssignmentWizard"), () => import("./NewRubricWizard")));

afterEach(() => {
  resetWizardStoreForTests();
  resetRubricLibraryForTests();
});

async function showHost() {
  render(
    <AssessmentProvider>
      <DocumentProvider>
        <WizardHost />
      </DocumentProvider>
    </AssessmentProvider>,
  );
  await settle();
}

const next = () => fireEvent.click(screen.getByRole("button", { name: "Next" }));

function pick(testId: string, name: string, text: string) {
  const input = screen.getByTestId(testId);
  fireEvent.change(input, { target: { files: [new File([text], name)] } });
}

describe("the New assignment wizard", () => {
  it("imports a file, fills the name and the due date from it, and creates the assignment with them", async () => {
    const host = await assignmentHost({ assignments: [assignmentAt("A1 - Ramp", { letter: "A", number: 1, name: "Ramp" })] });
    host.answer("create_assignment", () => "C:\\Courses\\Physics\\Assignments\\A5 - Optics");
    host.answer("save_assignment_details", () => "C:\\Courses\\Physics\\Assignments\\A5 - Optics\\assignment.json");
    await showHost();
    let result: unknown;
    act(() => void openAssignmentWizard({ suggestion: "A5: " }).then((value) => (result = value)));

    const shortName = await screen.findByRole("textbox", { name: "Short name" });
    expect(shortName).toHaveValue("A5");
    expect(screen.getByRole("textbox", { name: "Assignment name" })).toHaveValue("");
    await waitFor(() => expect(shortName).toHaveFocus());
    expect(screen.getByRole("button", { name: "Next" })).toBeDisabled();

    fireEvent.change(shortName, { target: { value: "a1" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Assignment name" }), { target: { value: "Lenses" } });
    expect(screen.getByText(/A1 is already in this project/)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Next" })).toBeDisabled();
    fireEvent.click(screen.getByRole("button", { name: "Use A2" }));
    expect(shortName).toHaveValue("A2");
    fireEvent.change(shortName, { target: { value: "A1234" } });
    expect(screen.getByText("Use a short name like A3: a letter and a number.")).toBeInTheDocument();
    fireEvent.change(shortName, { target: { value: "a05" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Assignment name" }), { target: { value: "" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Assignment name" }), { target: { value: "x" } });
    next();

    expect(screen.getByRole("button", { name: "Next" })).toBeDisabled();
    pick("assignment-import-file", "notes.pdf", "x");
    expect(await screen.findByRole("alert")).toHaveTextContent("PDFs cannot be turned into an assignment.");
    pick("assignment-import-file", "optics.json", JSON.stringify({ assignmentTitle: "Lab 4: Optics", assignmentNumber: "A4", dueWeek: "6", weightPercentage: "15%", assignmentDescription: "<p>Bend light</p>" }));
    expect(await screen.findByText("optics.json")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("Read as a ScoreHarbour Assignment Details: \u201cLab 4: Optics\u201d, 2 words of description.")).toBeInTheDocument();
    expect(screen.getByText("The file calls it A4; it is saved as A5.")).toBeInTheDocument();
    next();

    expect(screen.getByRole("spinbutton", { name: "Week" })).toHaveValue(6);
    expect(screen.getByRole("spinbutton", { name: "Weight %" })).toHaveValue(15);
    expect(screen.getByText(/These came from your file; check them\./)).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Create assignment" }));
    await waitFor(() => expect(result).not.toBeUndefined());

    expect(argsOf(host, "create_assignment")[0]?.info).toMatchObject({ letter: "A", number: 5, name: "x" });
    expect(argsOf(host, "save_assignment_details")[0]?.details).toMatchObject({ assignmentTitle: "x", assignmentNumber: "A5", dueWeek: "6", weightPercentage: "15", dueNotSet: false });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("fills an empty name from the imported title and disables the dates while not set", async () => {
    await assignmentHost({ assignments: [] });
    await showHost();
    let result: unknown = "open";
    act(() => void openAssignmentWizard().then((value) => (result = value)));
    fireEvent.change(await screen.findByRole("textbox", { name: "Assignment name" }), { target: { value: "Draft" } });
    next();
    fireEvent.click(screen.getByRole("button", { name: /Start empty/ }));
    next();
    expect(screen.getByRole("button", { name: "Create and write it" })).toBeDisabled();
    fireEvent.click(screen.getByRole("checkbox", { name: "Due date not set yet" }));
    expect(screen.getByRole("spinbutton", { name: "Week" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Create and write it" })).toBeEnabled();
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    await waitFor(() => expect(result).toBeNull());
  });
});

describe("the New rubric wizard", () => {
  it("refuses a session document and takes a bare session's rubric, naming the rubric after it", async () => {
    await assignmentHost({ assignments: [] });
    await showHost();
    act(() => void openRubricWizard());
    fireEvent.change(await screen.findByRole("textbox", { name: "Rubric name" }), { target: { value: "Lab rubric" } });
    next();
    pick("rubric-import-file", "session.scoreharbour", JSON.stringify({ format: "scoreharbour", session: { rubric: { criteria: [] } } }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "session.scoreharbour is not a rubric ScoreHarbour can read. Choose a rubric JSON file, or a saved session with a rubric in it.",
    );
    pick("rubric-import-file", "bare.json", JSON.stringify({ rubric: { criteria: [{ maxPoints: 10 }, { maxPoints: 5 }], rubricLevels: [{}, {}, {}] } }));
    expect(await screen.findByText("2 criteria, 3 levels, 15 points.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Create and open in Rubric Builder" })).toBeEnabled();
  });

  it("offers the library rubric of a taken name instead of Next, and copies another under the new name", async () => {
    await assignmentHost({ assignments: [] });
    addLibraryRubric(rubricNamed("A2: Pendulum"), { status: "ready" });
    addLibraryRubric(rubricNamed("Lab report", { criteria: [{ id: "c1", name: "Method", maxPoints: 4, levels: {} }, { id: "c2", name: "Data", maxPoints: 6, levels: {} }] }));
    await showHost();
    let result: unknown;
    act(() => void openRubricWizard().then((value) => (result = value)));
    const name = await screen.findByRole("textbox", { name: "Rubric name" });

    fireEvent.change(name, { target: { value: "a2:  pendulum " } });
    expect(screen.getByText("\u201cA2: Pendulum\u201d is already in the rubric library. Open it instead of making a second one, or choose another name.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Next" })).toBeDisabled();
    fireEvent.keyDown(name, { key: "Enter" });
    expect(screen.getByRole("textbox", { name: "Rubric name" })).toBeInTheDocument();

    fireEvent.change(name, { target: { value: "B1: Springs" } });
    expect(screen.queryByText(/is already in the rubric library/)).toBeNull();
    next();
    fireEvent.click(screen.getByRole("button", { name: /Copy one from the library/ }));
    expect(screen.getByRole("button", { name: "Create and open in Rubric Builder" })).toBeDisabled();
    const lab = screen.getAllByRole("option").find((option) => option.textContent === "Lab report") as HTMLOptionElement;
    fireEvent.change(screen.getByRole("combobox", { name: "Rubric to copy" }), { target: { value: lab.value } });
    expect(screen.getByText("2 criteria, 0 levels, 10 points.")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Create and open in Rubric Builder" }));
    await waitFor(() => expect(result).toMatchObject({ name: "B1: Springs", rubric: { criteria: [{ name: "Method" }, { name: "Data" }] } }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
