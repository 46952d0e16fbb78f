import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import type { AssessmentStore } from "../../foundation/assessment/assessmentStore";
import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import { writesDuring } from "../../foundation/testing/writesDuring";
import type { FakeHostBridge, RecordedCall } from "../../foundation/bridge/fakeHostBridge";
import type { Rubric } from "../../foundation/model/rubric";
import { refreshProjectScan } from "../../foundation/project/scanStore";
import { addLibraryRubric, getLibraryRubric, getRubricCategories, readRubricLibrary, setRubricCategories } from "../../foundation/rubric-library";
import { resetRubricLibraryForTests } from "../../foundation/rubric-library/libraryState";
import { PROJECT, RUBRICS, projectHost, rubricNamed, storedLibrary } from "../../foundation/testing/libraryTestSupport";
import { argsOf, hostWithSettings, settle } from "../../foundation/testing/hostScript";
import { RubricsPage } from "./RubricsPage";

type Session = ReturnType<typeof useAssessment>;
/** The session as the page last rendered it. */
const seen: { session: Session | null; store: AssessmentStore | null } = { session: null, store: null };

function Shown() {
  const assessment = useAssessment();
  const store = useAssessmentStore();
  useEffect(() => {
    seen.session = assessment;
    seen.store = store;
  });
  const { setActiveTab } = assessment;
  useEffect(() => setActiveTab("rubric-library"), [setActiveTab]);
  return <RubricsPage />;
}

const session = (): Session => {
  if (seen.session === null) throw new Error("the page is not shown");
  return seen.session;
};

async function showPage(): Promise<void> {
  render(
    <AssessmentProvider>
      <Shown />
    </AssessmentProvider>,
  );
  await act(settle);
}

function answerCommon(host: FakeHostBridge, confirmations: boolean[]): void {
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
  host.answer("confirm_dialog", () => confirmations.shift() ?? true);
  host.answerRaw("save_download", (_body, headers) => `/home/ada/Exports/${headers["x-filename"] ?? ""}`);
}

/** A host without a project folder: the rubrics kept on this computer. */
async function localHost(confirmations: boolean[] = []): Promise<FakeHostBridge> {
  const host = await hostWithSettings();
  answerCommon(host, confirmations);
  return host;
}

const MARKER = { assignments: ["Homework"], rubrics: ["Labs"], rubricFiles: { "old.json": "Labs" }, rubricOrder: [] };

/** A host with the project set, whose scan lists the files and carries the marker's categories. */
async function projectModeHost(files: string[], confirmations: boolean[] = []): Promise<FakeHostBridge> {
  const { host } = await projectHost(files.map((path) => ({ path, modified: 1 })));
  answerCommon(host, confirmations);
  host.answer("scan_project_folder", (args) => ({
    path: args.path,
    name: "Physics",
    isProject: true,
    categories: MARKER,
    rubrics: files.map((path) => ({ path, modified: 1, name: path, fileName: path, folder: RUBRICS })),
    assignments: [],
  }));
  host.answer("set_project_categories", () => null);
  await refreshProjectScan();
  return host;
}

const rowOf = (name: string): HTMLElement => {
  const row = screen.getByRole("button", { name }).closest("tr");
  if (row === null) throw new Error(`no row for ${name}`);
  return row;
};

async function chooseFromMore(name: string, command: string): Promise<void> {
  await userEvent.click(within(rowOf(name)).getByRole("button", { name: "More" }));
  await userEvent.click(screen.getByRole("menuitem", { name: command }));
  await act(settle);
}

/** Answers the open text prompt with `text` (null cancels). */
async function answerPrompt(text: string | null): Promise<void> {
  const dialog = await screen.findByRole("dialog");
  const input = within(dialog).getByRole("textbox");
  if (text !== null) {
    await userEvent.clear(input);
    await userEvent.type(input, text);
  }
  await userEvent.click(within(dialog).getByRole("button", { name: text === null ? "Cancel" : "OK" }));
  await act(settle);
}

/** Opens the rubric as the user does (which shows the Rubric Builder), then comes back to the page. */
async function openInSession(name: string): Promise<void> {
  await userEvent.click(screen.getByRole("button", { name }));
  await act(settle);
  expect(session().activeTab).toBe("rubric-creator");
  act(() => session().setActiveTab("rubric-library"));
}

const listedNames = (): string[] =>
  within(screen.getByRole("table", { name: "Rubrics" }))
    .queryAllByRole("button", { name: (_name, element) => element.classList.contains("qz-library-title") })
    .map((button) => button.textContent ?? "");

const downloads = (host: FakeHostBridge) =>
  host.calls.flatMap((call: RecordedCall) => (call.kind === "invokeRaw" && call.command === "save_download" ? [call] : []));

beforeEach(() => {
  resetRubricLibraryForTests();
  seen.session = null;
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("Rubrics page row commands", () => {
  it.each([
    { answer: "  Lab 1: Kinematics  ", stored: "Lab 1: Kinematics" },
    { answer: "   ", stored: "Lab" },
    { answer: null, stored: "Lab" },
  ])("rename answered $answer keeps the name $stored, in the list, the store and the rubric's title", async ({ answer, stored }) => {
    await localHost();
    const lab = addLibraryRubric(rubricNamed("Lab", { assignmentInfo: { title: "Lab", description: "Motion", totalPoints: 10 } }));
    await showPage();
    await chooseFromMore("Lab", "Rename…");
    expect(screen.getByRole("dialog")).toHaveTextContent("Rename rubric");
    expect(within(screen.getByRole("dialog")).getByRole("textbox")).toHaveValue("Lab");
    await answerPrompt(answer);

    expect(screen.queryByRole("dialog")).toBeNull();
    expect(listedNames()).toEqual([stored]);
    const item = getLibraryRubric(lab.id);
    expect(item).toMatchObject({ name: stored, rubric: { assignmentInfo: { title: stored, description: "Motion" } } });
    expect(item?.rubric.criteria).toEqual(lab.rubric.criteria);
    expect(storedLibrary().items[0]).toMatchObject({ id: lab.id, name: stored });
  });

  it("renaming the rubric open in the session renames the session's rubric too, still linked to its item", async () => {
    await localHost();
    const lab = addLibraryRubric(rubricNamed("Lab"));
    await showPage();
    await openInSession("Lab");
    expect(within(rowOf("Lab")).getByText("Open in session")).toBeInTheDocument();

    await chooseFromMore("Lab", "Rename…");
    // The session's rubric takes the new name in one write.
    expect(await writesDuring(seen.store as AssessmentStore, () => answerPrompt("Lab report"))).toBe(1);
    expect(session().sharedRubric).toMatchObject({ libraryId: lab.id, assignmentInfo: { title: "Lab report" } });
    expect(within(rowOf("Lab report")).getByText("Open in session")).toBeInTheDocument();
  });

  it("duplicates as a draft copy and archives, then restores, through the More menu", async () => {
    await localHost();
    const lab = addLibraryRubric(rubricNamed("Lab"), { status: "ready" });
    await showPage();

    await chooseFromMore("Lab", "Duplicate");
    const copy = readRubricLibrary().find((item) => item.id !== lab.id);
    expect(copy).toMatchObject({ name: "Lab (copy)", status: "draft", rubric: { criteria: lab.rubric.criteria } });
    expect(getLibraryRubric(lab.id)).toMatchObject({ name: "Lab", status: "ready" });
    expect(listedNames().sort()).toEqual(["Lab", "Lab (copy)"]);

    await chooseFromMore("Lab", "Archive");
    expect(getLibraryRubric(lab.id)?.status).toBe("archived");
    expect(listedNames()).toEqual(["Lab (copy)"]);
    expect(screen.getByRole("button", { name: /^Archived/ })).toHaveTextContent("Archived1");

    await userEvent.click(screen.getByRole("button", { name: /^Archived/ }));
    expect(listedNames()).toEqual(["Lab"]);
    await userEvent.click(within(rowOf("Lab")).getByRole("button", { name: "More" }));
    expect(screen.queryByRole("menuitem", { name: "Archive" })).toBeNull();
    await userEvent.click(screen.getByRole("menuitem", { name: "Restore to Draft" }));
    await act(settle);
    expect(getLibraryRubric(lab.id)?.status).toBe("draft");
    expect(storedLibrary().items.find((item) => item.id === lab.id)?.status).toBe("draft");
    expect(screen.getByText("No rubrics match. Try another search or status.")).toBeInTheDocument();
  });

  it("exports the rubric as indented JSON without its library link, named without the characters file names cannot hold", async () => {
    const host = await localHost();
    const lab = addLibraryRubric(rubricNamed('Lab 1: "Motion" / Forces?'));
    await showPage();
    await openInSession(lab.name);
    expect(session().sharedRubric?.libraryId).toBe(lab.id);

    await chooseFromMore(lab.name, "Export JSON…");
    const saved = downloads(host);
    expect(saved).toHaveLength(1);
    expect(saved[0]?.headers["x-filename"]).toBe("Lab 1 Motion  Forces.json");
    const text = await (saved[0]?.body as Blob).text();
    expect(text).toContain('\n  "assignmentInfo"');
    const parsed = JSON.parse(text) as Record<string, unknown>;
    expect(parsed).not.toHaveProperty("libraryId");
    expect(parsed).toMatchObject({ assignmentInfo: { title: lab.name }, criteria: lab.rubric.criteria });
  });

  it.each([
    { failure: null, alert: null },
    { failure: "The disk is full.", alert: "The file could not be saved.\n\nThe disk is full." },
  ])("an export the host refuses ($failure) is told, never taken as saved", async ({ failure, alert }) => {
    const host = await localHost();
    if (failure !== null) host.fail("save_download", failure);
    const alerted = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    addLibraryRubric(rubricNamed("Lab"));
    await showPage();
    await chooseFromMore("Lab", "Export JSON…");
    expect(downloads(host).map((call) => call.headers["x-filename"])).toEqual(["Lab.json"]);
    expect(alerted.mock.calls).toEqual(alert === null ? [] : [[alert]]);
  });

  it("in a project, a duplicate gets its own new file beside the original's", async () => {
    const file = `${RUBRICS}\\Lab.json`;
    const host = await projectModeHost([file]);
    const lab = addLibraryRubric(rubricNamed("Lab"), { sourcePath: file, sourceModified: 1 });
    await showPage();
    await chooseFromMore("Lab", "Duplicate");
    const copy = readRubricLibrary().find((item) => item.id !== lab.id);
    expect(argsOf(host, "write_project_file").map((args) => args.path)).toEqual([`${RUBRICS}\\Lab (copy).json`]);
    expect(copy).toMatchObject({ name: "Lab (copy)", project: PROJECT, sourcePath: `${RUBRICS}\\Lab (copy).json` });
    expect(getLibraryRubric(lab.id)).toMatchObject({ sourcePath: file });
  });
});

describe("Rubrics page delete", () => {
  it.each([
    { answer: false, kept: true },
    { answer: true, kept: false },
  ])("outside a project asks before deleting; answered $answer", async ({ answer, kept }) => {
    const host = await localHost([answer]);
    const lab = addLibraryRubric(rubricNamed("Lab"));
    addLibraryRubric(rubricNamed("Essay"));
    await showPage();
    await chooseFromMore("Lab", "Delete…");

    expect(argsOf(host, "confirm_dialog")).toEqual([
      { message: 'Delete "Lab" from your rubric library?\n\nThis cannot be undone.', kind: "warning", okLabel: "Delete", cancelLabel: null },
    ]);
    expect(getLibraryRubric(lab.id) !== null).toBe(kept);
    expect(storedLibrary().items.some((item) => item.id === lab.id)).toBe(kept);
    expect(listedNames().sort()).toEqual(kept ? ["Essay", "Lab"] : ["Essay"]);
    expect(argsOf(host, "delete_project_file")).toEqual([]);
  });

  it("deletes the open rubric's project file first; the session keeps the rubric, no longer linked", async () => {
    const file = `${RUBRICS}\\Lab.json`;
    const host = await projectModeHost([file]);
    const lab = addLibraryRubric(rubricNamed("Lab"), { sourcePath: file, sourceModified: 1 });
    await showPage();
    await openInSession("Lab");
    // The link goes in one write.
    expect(await writesDuring(seen.store as AssessmentStore, () => chooseFromMore("Lab", "Delete…"))).toBe(1);

    expect(argsOf(host, "confirm_dialog")[0]?.message).toBe(
      `Delete "Lab" from your rubric library?\n\nIts file is deleted from the project folder too:\n${file}\n\nIt stays in the current session, but is no longer saved in the library.`,
    );
    expect(argsOf(host, "delete_project_file")).toEqual([{ project: PROJECT, path: file }]);
    expect(getLibraryRubric(lab.id)).toBeNull();
    expect(session().sharedRubric).toMatchObject({ assignmentInfo: { title: "Lab" } });
    expect(session().sharedRubric).not.toHaveProperty("libraryId");
    expect(screen.getByRole("heading", { name: "No rubrics in Physics yet" })).toBeInTheDocument();
  });

  it("keeps the item, and the session's link to it, when the host cannot delete its file", async () => {
    const file = `${RUBRICS}\\Lab.json`;
    const host = await projectModeHost([file]);
    host.fail("delete_project_file", "The file is in use.");
    const lab = addLibraryRubric(rubricNamed("Lab"), { sourcePath: file, sourceModified: 1 });
    await showPage();
    await openInSession("Lab");
    await chooseFromMore("Lab", "Delete…");

    expect(argsOf(host, "show_message")).toEqual([{ message: `"${file}" could not be deleted: The file is in use.`, kind: "error" }]);
    expect(getLibraryRubric(lab.id)).not.toBeNull();
    expect(listedNames()).toEqual(["Lab"]);
    expect(session().sharedRubric?.libraryId).toBe(lab.id);
    expect(screen.queryByText(/is open in this session but is not in your library/)).toBeNull();
  });
});

const bulkCell = (label: string, row: number) => screen.getByLabelText(`${label}, row ${row}`);

describe("Rubrics page bulk edit", () => {
  it("outside a project saves names, descriptions, statuses, categories and order into the library, leaving the rest of each rubric", async () => {
    await localHost();
    setRubricCategories(["Labs", "Essays"]);
    const essay = addLibraryRubric(rubricNamed("Essay", { groups: [{ id: "g1", name: "Writing" }] }));
    const lab = addLibraryRubric(rubricNamed("Lab"));
    await showPage();
    await userEvent.click(screen.getByRole("button", { name: "Bulk edit" }));
    expect(screen.getByRole("heading", { name: "Bulk edit rubrics" })).toBeInTheDocument();
    expect([bulkCell("Rubric", 1), bulkCell("Rubric", 2)].map((cell) => (cell as HTMLInputElement).value)).toEqual(["Lab", "Essay"]);

    await userEvent.clear(bulkCell("Rubric", 2));
    await userEvent.type(bulkCell("Rubric", 2), "  Final essay ");
    await userEvent.type(bulkCell("Description", 2), "Argument and sources");
    await userEvent.selectOptions(bulkCell("Status", 2), "ready");
    await userEvent.selectOptions(bulkCell("Category", 1), "Labs");
    await userEvent.click(screen.getByRole("button", { name: "Move row 2 up" }));
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await act(settle);

    expect(screen.queryByRole("heading", { name: "Bulk edit rubrics" })).toBeNull();
    expect(getLibraryRubric(essay.id)).toMatchObject({
      name: "Final essay",
      status: "ready",
      order: 1,
      rubric: { assignmentInfo: { title: "Final essay", description: "Argument and sources", totalPoints: 10 }, groups: [{ id: "g1", name: "Writing" }], criteria: essay.rubric.criteria },
    });
    expect(getLibraryRubric(essay.id)).not.toHaveProperty("category");
    expect(getLibraryRubric(lab.id)).toMatchObject({ name: "Lab", status: "draft", order: 2, category: "Labs", rubric: lab.rubric });
    expect(getRubricCategories()).toEqual(["Labs", "Essays"]);
    expect(storedLibrary().items.find((item) => item.id === essay.id)).toMatchObject({ name: "Final essay", order: 1 });
  });

  it("in a project writes the categories and order into the marker, keeping its other members, and renames the open rubric", async () => {
    const labFile = `${RUBRICS}\\Lab.json`;
    const essayFile = `${RUBRICS}\\Essay.json`;
    const host = await projectModeHost([labFile, essayFile]);
    const essay = addLibraryRubric(rubricNamed("Essay"), { sourcePath: essayFile, sourceModified: 1 });
    const lab = addLibraryRubric(rubricNamed("Lab"), { sourcePath: labFile, sourceModified: 1 });
    await showPage();
    await openInSession("Essay");
    await userEvent.click(screen.getByRole("button", { name: "Bulk edit" }));
    expect(screen.getByRole("heading", { name: "Bulk edit rubrics in Physics" })).toBeInTheDocument();

    await userEvent.type(bulkCell("Rubric", 2), " 2");
    await userEvent.selectOptions(bulkCell("Category", 2), "Labs");
    await userEvent.click(screen.getByRole("button", { name: "Move row 2 up" }));
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await act(settle);

    expect(argsOf(host, "set_project_categories")).toEqual([
      {
        project: PROJECT,
        categories: { assignments: ["Homework"], rubrics: ["Labs"], rubricFiles: { "old.json": "Labs", "essay.json": "Labs" }, rubricOrder: ["essay.json", "lab.json"] },
      },
    ]);
    expect(getLibraryRubric(essay.id)).toMatchObject({ name: "Essay 2", rubric: { assignmentInfo: { title: "Essay 2" } } });
    expect(getLibraryRubric(essay.id)).not.toHaveProperty("category");
    expect(getLibraryRubric(lab.id)).toMatchObject({ name: "Lab" });
    expect(session().sharedRubric).toMatchObject({ libraryId: essay.id, assignmentInfo: { title: "Essay 2" } });
    expect(argsOf(host, "write_project_file")).toEqual(expect.arrayContaining([expect.objectContaining({ path: essayFile })]));
  });

  it.each([
    { kind: "a number", description: 42 },
    { kind: "an object", description: { text: "Motion" } },
  ])("leaves a description that is $kind (a hand-written file) as it was when only another field changed", async ({ description }) => {
    await localHost();
    const notes = addLibraryRubric(rubricNamed("Notes", { assignmentInfo: { title: "Notes", description, totalPoints: 10 } as unknown as Rubric["assignmentInfo"] }));
    await showPage();
    await userEvent.click(screen.getByRole("button", { name: "Bulk edit" }));
    expect(bulkCell("Description", 1)).toHaveValue("");
    await userEvent.selectOptions(bulkCell("Status", 1), "ready");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await act(settle);

    expect(getLibraryRubric(notes.id)).toMatchObject({ status: "ready", rubric: notes.rubric });
  });

  it("tells of a failed save and keeps the table open with the edits", async () => {
    const file = `${RUBRICS}\\Lab.json`;
    const host = await projectModeHost([file]);
    host.fail("set_project_categories", "The project file is read-only.");
    addLibraryRubric(rubricNamed("Lab"), { sourcePath: file, sourceModified: 1 });
    await showPage();
    await userEvent.click(screen.getByRole("button", { name: "Bulk edit" }));
    await userEvent.selectOptions(bulkCell("Status", 1), "ready");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await act(settle);

    expect(argsOf(host, "show_message")).toEqual([{ message: "The changes could not all be saved.\n\nThe project file is read-only.", kind: "error" }]);
    expect(screen.getByRole("heading", { name: "Bulk edit rubrics in Physics" })).toBeInTheDocument();
    expect(bulkCell("Status", 1)).toHaveValue("ready");
    expect(screen.getByRole("button", { name: "Save" })).toBeEnabled();
  });

  it("will not save a blank name, and cancel leaves the library as it was", async () => {
    const host = await localHost();
    const lab = addLibraryRubric(rubricNamed("Lab"));
    await showPage();
    await userEvent.click(screen.getByRole("button", { name: "Bulk edit" }));
    await userEvent.clear(bulkCell("Rubric", 1));
    expect(screen.getByText("Rubric is needed on every row.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Save" })).toBeDisabled();
    await userEvent.type(bulkCell("Rubric", 1), " changed");
    await userEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await act(settle);
    expect(getLibraryRubric(lab.id)).toEqual(lab);
    expect(listedNames()).toEqual(["Lab"]);
    expect(host.invokedCommands()).not.toContain("set_project_categories");
  });
});
