import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeAll, describe, expect, it } from "vitest";

import { useEffect } from "react";

import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import type { AssessmentStore } from "../../foundation/assessment/assessmentStore";
import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import { ASSIGNMENTS, assignmentAt, assignmentHost } from "../../foundation/testing/assignmentTestSupport";
import { DocumentProvider } from "../../foundation/document/DocumentProvider";
import { argsOf, settle } from "../../foundation/testing/hostScript";
import { writesDuring } from "../../foundation/testing/writesDuring";
import { stubEditorLayout } from "../../foundation/testing/editorLayout";
import { tableRows } from "../../foundation/testing/htmlTables";
import { readAssignmentFile } from "../../foundation/assignments/import/assignmentImport";
import { AssignmentDetailsPage } from "./AssignmentDetailsPage";
import { PASTE_FORMAT_ERROR, PASTE_PARSE_ERROR } from "./detailsFiles";

const seen: { store: AssessmentStore | null } = { store: null };

function Shown() {
  const { activeTab, setActiveTab } = useAssessment();
  const store = useAssessmentStore();
  useEffect(() => {
    seen.store = store;
  }, [store]);
  useEffect(() => setActiveTab("assignment-prompt-generator"), [setActiveTab]);
  return activeTab === "assignment-prompt-generator" ? <AssignmentDetailsPage /> : null;
}

async function showPage() {
  render(
    <AssessmentProvider>
      <DocumentProvider>
        <div id="qz-page-actions" />
        <Shown />
      </DocumentProvider>
    </AssessmentProvider>,
  );
  await settle();
}

describe("the Assignment Details page", () => {
  it("keeps the folder number with the assignment number and the outcome list within its bounds", async () => {
    await assignmentHost({ assignments: [assignmentAt("A1 - Ramp", { letter: "A", number: 1, name: "Ramp" })] });
    await showPage();
    const number = screen.getByLabelText("Assignment Number *");
    const folder = screen.getByLabelText("Submission Folder Number");
    fireEvent.change(number, { target: { value: "3" } });
    expect(folder).toHaveValue("3");
    fireEvent.change(number, { target: { value: "" } });
    expect(folder).toHaveValue("3");
    fireEvent.change(folder, { target: { value: "9" } });
    expect(number).toHaveValue("");

    const outcomes = within(screen.getByRole("region", { name: "Learning Outcomes" }));
    fireEvent.click(outcomes.getByRole("button", { name: "Remove outcome 2" }));
    const add = outcomes.getByRole("button", { name: /Add CLO/ });
    fireEvent.click(add);
    expect(outcomes.getByRole("combobox", { name: "Outcome 4 number" })).toHaveValue("4");
    for (let i = 0; i < 20; i += 1) fireEvent.click(add);
    expect(outcomes.getAllByRole("textbox", { name: /^Outcome \d+$/ })).toHaveLength(15);
    expect(outcomes.getByRole("button", { name: /Add CLO/ })).toBeDisabled();

    expect(screen.getByRole("button", { name: "Generate AI Prompt" })).toBeDisabled();
    expect(screen.getByText(/Complete assignment title, number, weight/)).toBeInTheDocument();
    expect(screen.getByText(/Open one of .*assignments to edit it/)).toBeInTheDocument();
  });

  it("shows the paste dialog's errors and loads a pasted answer", async () => {
    await assignmentHost({ assignments: [] });
    await showPage();
    fireEvent.click(screen.getByRole("button", { name: "Import" }));
    fireEvent.click(await screen.findByRole("menuitem", { name: "Paste AI JSON…" }));
    const area = await screen.findByPlaceholderText("Paste the JSON here — it should start with { and end with }");
    const load = screen.getByRole("button", { name: "Load Assignment" });
    expect(load).toBeDisabled();
    fireEvent.change(area, { target: { value: "[1,2]" } });
    fireEvent.click(load);
    expect(screen.getByRole("alert")).toHaveTextContent(PASTE_FORMAT_ERROR);
    fireEvent.change(area, { target: { value: "null" } });
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.click(load);
    expect(screen.getByRole("alert")).toHaveTextContent(PASTE_PARSE_ERROR);
    fireEvent.change(area, { target: { value: '{"assignmentTitle":"Lab","savedDate":"2025-01-01","hyperlinks":[{"label":"Bad","url":"javascript:x()"}]}' } });
    fireEvent.click(load);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByLabelText("Assignment Title *")).toHaveValue("Lab");
    expect(screen.getByRole("button", { name: "Open link in new tab" })).toBeDisabled();
  });

  it.each([
    ["outcomes that are a text", { clos: "see the outline" }, [], []],
    ["an outcome that is null", { clos: [null, { text: "Argue" }] }, ["Argue"], []],
    ["a link without an address", { hyperlinks: [{ label: "Notes" }] }, [], ["Notes"]],
    ["links that are a text", { hyperlinks: "none" }, [], []],
  ])("opens an assignment whose assignment.json holds %s", async (_what, odd, outcomes, links) => {
    const details = { assignmentTitle: "Ramp", ...odd };
    await assignmentHost({ assignments: [assignmentAt("A1 - Ramp", { letter: "A", number: 1, name: "Ramp", details })] });
    await showPage();
    fireEvent.change(screen.getByRole("combobox", { name: "Open from the Assignments library" }), { target: { value: `${ASSIGNMENTS}\\A1 - Ramp` } });
    await settle();
    expect(screen.getByLabelText("Assignment Title *")).toHaveValue("Ramp");
    expect(screen.queryAllByRole("textbox", { name: /^Outcome \d+$/ }).map((box) => (box as HTMLInputElement).value)).toEqual(outcomes);
    expect(screen.queryAllByRole("textbox", { name: "Display Name" }).map((box) => (box as HTMLInputElement).value)).toEqual(links);
  });

  const SAVED = "2025-03-04T10:00:00.000Z";
  it.each([
    ["a file that is no JSON", "{oops", "notes.json is not valid JSON, so it could not be loaded.\n\n", "error", "Old"],
    ["a title of blanks", JSON.stringify({ assignmentTitle: "   ", courseCode: "X1" }), "notes.json has no assignment details in it.\n\nScoreHarbour reads Assignment Details files, assignments exported from Quillmap, and saved grading sessions.", "warning", "Old"],
    ["a session document", JSON.stringify({ format: "ScoreHarbour", formatVersion: 1, session: { assignmentPromptFormData: { assignmentTitle: "Bridge" } } }), "Loaded Bridge (from a saved grading session).", "info", "Bridge"],
    ["a details file without links", `\uFEFF${JSON.stringify({ assignmentTitle: "Lab", savedDate: SAVED, version: "1.0" })}`, `Loaded Lab.\nSaved: ${new Date(SAVED).toLocaleDateString()}`, "info", "Lab"],
  ])("loads %s from a file, keeping the links the file does not bring", async (_what, contents, message, kind, title) => {
    const host = await assignmentHost({ assignments: [] });
    await showPage();
    fireEvent.change(screen.getByLabelText("Assignment Title *"), { target: { value: "Old" } });
    const links = within(screen.getByRole("region", { name: "Resource Links" }));
    fireEvent.click(links.getByRole("button", { name: "Add your first link" }));
    fireEvent.change(links.getByRole("textbox", { name: "Display Name" }), { target: { value: "Old link" } });
    const picker = screen.getByTestId<HTMLInputElement>("assignment-details-file");
    Object.defineProperty(picker, "files", { value: [new File([contents], "notes.json", { type: "application/json" })], configurable: true });
    fireEvent.change(picker);
    await settle();
    await settle();
    const shown = argsOf(host, "show_message").at(-1);
    expect(shown?.kind).toBe(kind);
    expect(String(shown?.message)).toContain(message);
    expect(screen.getByLabelText("Assignment Title *")).toHaveValue(title);
    expect(links.getAllByRole("textbox", { name: "Display Name" }).map((box) => (box as HTMLInputElement).value)).toEqual(["Old link"]);
    expect(picker.value).toBe("");
  });
});

describe("loading details that bring an assignment number", () => {
  it.each([
    ["without a folder number, the folder number follows the loaded number", { assignmentNumber: "5" }, "5"],
    ["with a folder number of their own, that one is kept", { submissionFolderNumber: "12", assignmentNumber: "5" }, "12"],
    ["without a number, the folder number stays", { courseCode: "X1" }, "3"],
  ])("%s", async (_case, extra, folderNumber) => {
    await assignmentHost({ assignments: [] });
    await showPage();
    fireEvent.change(screen.getByLabelText("Assignment Number *"), { target: { value: "3" } });
    const picker = screen.getByTestId<HTMLInputElement>("assignment-details-file");
    const contents = JSON.stringify({ assignmentTitle: "Lab", ...extra });
    Object.defineProperty(picker, "files", { value: [new File([contents], "lab.json", { type: "application/json" })], configurable: true });
    fireEvent.change(picker);
    await settle();
    await settle();
    expect(screen.getByLabelText("Assignment Title *")).toHaveValue("Lab");
    expect(screen.getByLabelText("Submission Folder Number")).toHaveValue(folderNumber);
  });
});

describe("loading links", () => {
  it("keeps a category of the link's own and reads a listed one in any letter case", async () => {
    await assignmentHost({ assignments: [] });
    await showPage();
    const hyperlinks = [
      { id: 1, label: "Deck", url: "https://example.org/deck", category: "Slides" },
      { id: 2, label: "Demo", url: "https://example.org/demo", category: "VIDEO" },
    ];
    const picker = screen.getByTestId<HTMLInputElement>("assignment-details-file");
    Object.defineProperty(picker, "files", { value: [new File([JSON.stringify({ assignmentTitle: "Lab", hyperlinks })], "lab.json")], configurable: true });
    fireEvent.change(picker);
    await settle();
    await settle();
    const categories = screen.getAllByRole<HTMLSelectElement>("combobox", { name: "Category" });
    expect(categories.map((box) => box.selectedOptions[0]?.textContent)).toEqual(["Slides", "Video / Tutorial"]);
  });
});

describe("the session's record", () => {
  it("is written only by the user's edits, one write each, the folder number going along with the assignment number", async () => {
    await assignmentHost({ assignments: [] });
    await showPage();
    const session = seen.store as AssessmentStore;
    const before = session.get().work.assignmentPromptFormData;
    expect(before).not.toHaveProperty("assignmentTitle");
    expect(screen.getByLabelText("Assignment Number *")).toHaveValue("1");
    expect(await writesDuring(session, () => fireEvent.change(screen.getByLabelText("Assignment Number *"), { target: { value: "3" } }))).toBe(1);
    expect(session.get().work.assignmentPromptFormData).toMatchObject({ assignmentNumber: "3", submissionFolderNumber: "3" });
  });

  it("keeps no date for a Custom Due Date whose day was deleted, and the field says so", async () => {
    await assignmentHost({ assignments: [] });
    await showPage();
    const session = seen.store as AssessmentStore;
    const due = screen.getByLabelText("Custom Due Date");
    const user = userEvent.setup();
    await user.click(due);
    await user.keyboard("20310920");
    expect(session.get().work.assignmentPromptFormData.dueDateCustom).toBe("2031-09-20");
    await user.keyboard("{Backspace}");
    await user.click(screen.getByLabelText("Assignment Title *"));
    expect(session.get().work.assignmentPromptFormData.dueDateCustom).toBe("");
    expect(due).toHaveValue("2031-09-DD");
    expect(due).toHaveAttribute("aria-invalid", "true");
    expect(due).toHaveAccessibleDescription("Incomplete date: kept empty");
  });

  it("keeps an assignment.json's unknown members, at the top and inside an outcome, through opening, editing and saving", async () => {
    const folder = `${ASSIGNMENTS}\\A1 - Ramp`;
    const details = { assignmentTitle: "Ramp", reviewer: { name: "K. Ortiz" }, clos: [{ id: 1, number: "1", text: "Plan", type: "CLO", bloom: "apply" }] };
    const host = await assignmentHost({ assignments: [assignmentAt("A1 - Ramp", { letter: "A", number: 1, name: "Ramp", details })] });
    host.answer("save_assignment_details", () => folder);
    await showPage();
    fireEvent.change(screen.getByRole("combobox", { name: "Open from the Assignments library" }), { target: { value: folder } });
    await settle();
    expect(screen.getByRole("textbox", { name: "Outcome 1" })).toHaveValue("Plan");

    fireEvent.change(screen.getByLabelText("Assignment Title *"), { target: { value: "Ramp 2" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Outcome 1" }), { target: { value: "Plan it" } });
    fireEvent.click(screen.getByRole("button", { name: /Save to A1/ }));
    await settle();

    const [saved] = argsOf(host, "save_assignment_details");
    expect(saved?.assignment).toBe(folder);
    expect(saved?.details).toMatchObject({
      assignmentTitle: "Ramp 2",
      reviewer: { name: "K. Ortiz" },
      clos: [{ id: 1, number: "1", text: "Plan it", type: "CLO", bloom: "apply" }],
    });
  });
});

// A web page with a table, made up here, taken in as the New assignment wizard takes it.
const RAMP_PAGE =
  "<html><body><h1>A1: Ramp</h1><p>Roll the cart down the ramp.</p><table><thead><tr><th>Part</th><th>Weight</th></tr></thead>" +
  "<tbody><tr><td>Data table</td><td>40%</td></tr><tr><td>Graph</td><td>60%</td></tr></tbody></table></body></html>";

const RICH_FIELDS = [
  "Assignment Description *",
  "Rationale",
  "Directions",
  "How Your Assignment Will be Graded",
  "Grading Criteria (Optional)",
  "Tips for Success",
  "Additional Information",
];

describe("the rich-text fields", () => {
  beforeAll(stubEditorLayout);

  it("keep an imported description's table through an edit and Save to A1", async () => {
    const folder = `${ASSIGNMENTS}\\A1 - Ramp`;
    const imported = await readAssignmentFile({ name: "ramp.html", text: () => Promise.resolve(RAMP_PAGE), arrayBuffer: () => Promise.resolve(new ArrayBuffer(0)) });
    const host = await assignmentHost({ assignments: [assignmentAt("A1 - Ramp", { letter: "A", number: 1, name: "Ramp", details: imported.details })] });
    host.answer("save_assignment_details", () => folder);
    await showPage();
    fireEvent.change(screen.getByRole("combobox", { name: "Open from the Assignments library" }), { target: { value: folder } });
    await settle();
    const description = screen.getByRole("textbox", { name: "Assignment Description *" });
    expect(description.querySelectorAll("table tr")).toHaveLength(3);

    await userEvent.click(description);
    await userEvent.keyboard("First, ");
    fireEvent.click(screen.getByRole("button", { name: /Save to A1/ }));
    await settle();

    const [saved] = argsOf(host, "save_assignment_details");
    const html = String((saved?.details as Record<string, unknown> | undefined)?.assignmentDescription);
    expect(html).toContain("<p>First, Roll the cart down the ramp.</p>");
    expect(tableRows(html)).toEqual([
      ["th:Part", "th:Weight"],
      ["td:Data table", "td:40%"],
      ["td:Graph", "td:60%"],
    ]);
  });

  it("name each editor by its field's label, and the large editor by the field's title", async () => {
    await assignmentHost({ assignments: [] });
    await showPage();
    for (const name of RICH_FIELDS) expect(screen.getByRole("textbox", { name })).toHaveAttribute("contenteditable", "true");
    fireEvent.click(screen.getByRole("button", { name: "Expand Tips for Success" }));
    const large = within(await screen.findByRole("dialog"));
    expect(large.getByRole("textbox", { name: "Tips for Success" })).toHaveAttribute("contenteditable", "true");
  });
});
