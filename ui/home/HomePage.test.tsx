import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import { closeWizard, getWizardRequest, resetWizardStoreForTests } from "../foundation/tools/wizardStore";
import type { AssessmentStore } from "../foundation/assessment/assessmentStore";
import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import type { FakeHostBridge, RecordedCall } from "../foundation/bridge/fakeHostBridge";
import { DocumentContext } from "../foundation/document/useDocument";
import type { Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import { readGradebook } from "../foundation/model/gradebook/readGradebook";
import type { Rubric } from "../foundation/model/rubric";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { setActiveAssignment, setProjectFolder } from "../foundation/project/projectSettings";
import { refreshProjectScan } from "../foundation/project/scanStore";
import { resetRubricLibraryForTests } from "../foundation/rubric-library/libraryState";
import { addLibraryRubric } from "../foundation/rubric-library/libraryStore";
import { fakeDocument } from "../foundation/testing/documentFixtures";
import { argsOf, hostWithSettings, settle } from "../foundation/testing/hostScript";
import { writesDuring } from "../foundation/testing/writesDuring";
import { HomePage } from "./HomePage";

const PROJECT = "/courses/Art";
const TAKEN = `${PROJECT}/Gradebooks/ART101 Fall 2026.json`;

const BOOK: Gradebook = {
  projects: [{ id: "p1", name: "A1: Still life", maxPoints: 100, weight: 100 }],
  students: [{ id: "1", name: "" }, { id: "2", name: "" }],
  grades: {},
  metadata: { courseCode: "ART101", term: "Fall 2026" },
};

let host: FakeHostBridge;

const document = fakeDocument();
const seen: { session: ReturnType<typeof useAssessment> | null; store: AssessmentStore | null } = { session: null, store: null };

function WithGradebook({ book, rubric }: { book: Gradebook | null; rubric?: Rubric | undefined }) {
  const session = useAssessment();
  const store = useAssessmentStore();
  const { setGradeBook, setSharedRubric } = session;
  useEffect(() => {
    seen.session = session;
    seen.store = store;
  }, [session, store]);
  useEffect(() => setGradeBook(book), [book, setGradeBook]);
  useEffect(() => {
    if (rubric !== undefined) setSharedRubric(rubric);
  }, [rubric, setSharedRubric]);
  return <HomePage />;
}

async function showHome(book: Gradebook | null, rubric?: Rubric) {
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <AssessmentProvider>
        <DocumentContext.Provider value={document}>
          <WithGradebook book={book} rubric={rubric} />
        </DocumentContext.Provider>
      </AssessmentProvider>
    </QueryClientProvider>,
  );
  await act(settle);
}

beforeEach(async () => {
  resetRubricLibraryForTests();
  resetWizardStoreForTests();
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  host = await hostWithSettings();
  for (const command of ["write_settings", "show_message", "set_recent_files"]) host.answer(command, () => null);
  host.answerRaw("write_workspace", () => null);
  host.answer("scan_project_folder", (args) => ({
    path: args.path,
    name: "Art",
    isProject: true,
    gradebooks: [{ path: TAKEN, name: "ART101 Fall 2026", fileName: "ART101 Fall 2026.json", folder: "Gradebooks", modified: 1 }],
  }));
  host.answer("tidy_plan", () => ({ loose: 0, duplicates: [], stray: 0, duplicateRubrics: 0, renames: [], total: 0 }));
  host.answer("confirm_dialog", () => true);
  host.answer("keep_project_file_version", () => `${PROJECT}/Gradebooks/.history/old.json`);
  host.answer("save_to_project", () => TAKEN);
  host.answer("write_project_file", (args) => args.path);
  host.answerRaw("save_download", (_body, headers) => `${PROJECT}/Exports/${headers["x-filename"] ?? ""}`);
  setProjectFolder(PROJECT);
  await refreshProjectScan();
});

describe("Home", () => {
  it("names the files in Class Lists that are not class lists beside the count that leaves them out", async () => {
    const entry = (fileName: string, folder: string) => ({ path: `${PROJECT}/${folder}/${fileName}`, name: fileName.replace(/\.[^.]*$/, ""), fileName, folder, modified: 1 });
    host.answer("scan_project_folder", (args) => ({
      path: args.path,
      name: "Art",
      isProject: true,
      classLists: [entry("ART101.xlsx", "Class Lists")],
      others: [entry("ART101 roster.ods", "Class Lists"), entry("ART102.csv", "Class Lists/Older"), entry("notes.txt", "Rubrics")],
    }));
    await refreshProjectScan();
    await showHome(null);
    const card = screen.getByRole("region", { name: "Project folder" });
    expect(within(card).getByText(/^0 rubrics · 0 sessions · 1 class list · 0 gradebooks/)).toBeTruthy();
    expect(
      within(card).getByText(
        "Not counted as class lists: ART101 roster.ods, ART102.csv in Class Lists are not Excel workbooks (.xls or .xlsx). Save them as .xlsx to use them.",
      ),
    ).toBeTruthy();
  });

  it("counts the grade book's students and asks before a saved gradebook replaces one of the same name, keeping the old one first", async () => {
    await showHome(BOOK);
    expect(screen.getByTestId("home-student-count").textContent).toBe("2");
    fireEvent.click(screen.getByRole("button", { name: "Save gradebook" }));
    await act(settle);
    expect(argsOf(host, "confirm_dialog")[0]).toMatchObject({ message: '"ART101 Fall 2026" is already in the project folder. Replace it?', okLabel: "Replace" });
    expect(argsOf(host, "keep_project_file_version")).toEqual([{ project: PROJECT, path: TAKEN }]);
    expect(argsOf(host, "save_to_project")).toMatchObject([{ project: PROJECT, kind: "gradebooks", fileName: "ART101 Fall 2026" }]);
    const commands = host.invokedCommands();
    expect(commands.indexOf("keep_project_file_version")).toBeLessThan(commands.indexOf("save_to_project"));
  });

  it("writes a gradebook loaded from the project back to its own file, asking nothing", async () => {
    await showHome({ ...BOOK, metadata: { ...BOOK.metadata, sourcePath: TAKEN.toUpperCase() } });
    fireEvent.click(screen.getByRole("button", { name: "Save gradebook" }));
    await act(settle);
    expect(argsOf(host, "confirm_dialog")).toEqual([]);
    expect(argsOf(host, "write_project_file")).toMatchObject([{ project: PROJECT, path: TAKEN }]);
    expect(argsOf(host, "show_message")).toEqual([{ message: `Saved the gradebook to ${TAKEN}.`, kind: "info" }]);
  });

  it.each([
    ["an untitled rubric takes the name the rubric card shows", "", "Untitled rubric.json"],
    ["a title loses the characters file names cannot hold", ' Lab: "Safety" ', "Lab Safety.json"],
  ])("exports the session's rubric as JSON without its library link: %s", async (_case, title, fileName) => {
    const rubric = {
      assignmentInfo: { title, description: "", totalPoints: 10 },
      rubricLevels: [],
      criteria: [{ id: "c1", name: "Goggles", maxPoints: 10, levels: {} }],
      libraryId: "lib-1",
    } as unknown as Rubric;
    await showHome(null, rubric);
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Rubric as JSON\u2026" }));
    await act(settle);
    const saved = host.calls.flatMap((call: RecordedCall) => (call.kind === "invokeRaw" && call.command === "save_download" ? [call] : []));
    expect(saved.map((call) => call.headers["x-filename"])).toEqual([fileName]);
    const text = await (saved[0]?.body as Blob).text();
    expect(text).toContain('\n  "assignmentInfo"');
    expect(JSON.parse(text)).not.toHaveProperty("libraryId");
  });

  it.each([
    [1, "1 criterion \u00b7 0 levels \u00b7 10 points \u00b7 1 group"],
    [2, "1 criterion \u00b7 0 levels \u00b7 10 points \u00b7 2 groups"],
  ])("counts %i group(s) on the rubric card in the right number", async (count, line) => {
    const groups = Array.from({ length: count }, (_, index) => ({ id: `g${index}`, name: `Part ${index}` }));
    const rubric = { assignmentInfo: { title: "Lab", description: "" }, rubricLevels: [], groups, criteria: [{ id: "c1", groupId: "g0", name: "Goggles", maxPoints: 10, levels: {} }] } as unknown as Rubric;
    await showHome(null, rubric);
    expect(window.document.querySelector(".qz-home-current-meta")?.textContent).toBe(line);
  });

  it("lists a hand-made gradebook's columns as read where it came in, and links one by its id as text", async () => {
    const handMade = { ...BOOK, projects: [null, "Quiz", { projectId: 7, name: "A1: Still life", weight: 40 }] };
    const book = readGradebook(handMade);
    await showHome(book);
    const column = screen.getByRole("combobox", { name: "Gradebook column" });
    expect([...column.querySelectorAll("option")].map((option) => option.textContent)).toEqual(["Not linked", "A1: Still life \u00b7 40%"]);
    fireEvent.change(column, { target: { value: "7" } });
    await act(settle);
    expect(settingsStore.getItem(SETTING.selectedProjectId)).toBe("7");
    expect(seen.session?.gradeBook?.projects).toEqual(book.projects);
    expect(seen.session?.gradeBook?.metadata.selectedProjectId).toBe("7");
  });

  it.each([
    ["a session without a name is offered neither", "", null],
    ["a session named like a column links it", "Still life", "Link to \u201cA1: Still life\u201d"],
    ["a session named like no column adds one", "Portrait", "Add to gradebook"],
  ])("links the gradebook column: %s", async (_case, sessionName, offer) => {
    await showHome(BOOK);
    act(() => seen.session?.setSessionMetadata((metadata) => ({ ...metadata, assignmentLetter: "A", assignmentNumber: 1, sessionName })));
    const offers = screen.queryAllByRole("button", { name: /^(Link to|Add to gradebook|Use \u201c)/ }).map((button) => button.textContent);
    expect(offers).toEqual(offer === null ? [] : [offer]);
    if (offer === null) return;
    fireEvent.click(screen.getByRole("button", { name: offer }));
    await act(settle);
    const book = seen.session?.gradeBook;
    const linked = book?.projects.find((item) => item.id === book.metadata?.selectedProjectId);
    expect(linked).toMatchObject(offer === "Add to gradebook" ? { name: "A1: Portrait", weight: 0, maxPoints: 100 } : { id: "p1" });
    expect(settingsStore.getItem(SETTING.selectedProjectId)).toBe(linked?.id);
  });

  it("a column for a new assignment joins the gradebook as it is when the wizard answers", async () => {
    await showHome(BOOK);
    fireEvent.click(screen.getByRole("button", { name: "New assignment\u2026" }));
    await act(settle);
    expect(getWizardRequest()?.options).toEqual({ suggestion: "A2: " });
    // Meanwhile the session's gradebook was replaced (a load in the background).
    const loaded: Gradebook = { ...BOOK, projects: [{ id: "q1", name: "Quiz", maxPoints: 100, weight: 30 }], metadata: { courseCode: "ART102" } };
    act(() => seen.session?.setGradeBook(loaded));
    await act(async () => {
      closeWizard({ letter: "A", number: 2, name: "Portrait", path: `${PROJECT}/Assignments/A2 Portrait` });
      await settle();
    });
    const book = seen.session?.gradeBook;
    expect(book?.projects).toMatchObject([{ id: "q1", name: "Quiz", weight: 30 }, { name: "A2: Portrait", weight: 70 }]);
    expect(book?.metadata).toMatchObject({ courseCode: "ART102", selectedProjectId: book?.projects[1]?.id });
  });

  it.each([
    ["", 1],
    ["0", 1],
    ["-3", 1],
    ["12", 12],
  ])("outside a set-up project the number field stores %j as %j", async (typed, stored) => {
    host.answer("scan_project_folder", (args) => ({ path: args.path, name: "Art", isProject: false }));
    await refreshProjectScan();
    await showHome(BOOK);
    expect(screen.getByLabelText("Letter")).toBeInTheDocument();
    expect(screen.getByLabelText("Project name")).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText("Number"), { target: { value: typed } });
    expect(seen.session?.sessionMetadata.assignmentNumber).toBe(stored);
  });

  it("in a folder that is not set up, \"Gradebook to project\" opens the Grade Book instead of saving", async () => {
    host.answer("scan_project_folder", (args) => ({ path: args.path, name: "Art", isProject: false }));
    await refreshProjectScan();
    await showHome(BOOK);
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Gradebook to project" }));
    await act(settle);
    expect(seen.session?.activeTab).toBe("gradebook");
    expect(argsOf(host, "save_to_project")).toEqual([]);
  });

  it.each([
    ["excel-import-test", "Continue to Class Manager", "class-manager"],
    ["gradebook", "Continue to Grade Book", "gradebook"],
  ])("with the last page %j the primary button reads %j", async (lastPage, label, opens) => {
    settingsStore.setItem(SETTING.lastPage, lastPage);
    await showHome(null);
    fireEvent.click(screen.getByRole("button", { name: label }));
    expect(seen.session?.activeTab).toBe(opens);
  });

  it("lists four of an assignment's six saved versions and a link to show all six", async () => {
    const folder = `${PROJECT}/Assignments/A1 Still life`;
    const sessions = [6, 5, 4, 3, 2, 1].map((n) => ({ path: `${folder}/Sessions/A1 - Still life - v00${n}.scoreharbour`, name: `v00${n}`, version: `00${n}`, modified: n }));
    host.answer("scan_project_folder", (args) => ({
      path: args.path,
      name: "Art",
      isProject: true,
      assignments: [{ path: folder, folder: "A1 Still life", letter: "A", number: 1, name: "Still life", sessions }],
    }));
    setActiveAssignment(folder);
    await refreshProjectScan();
    await showHome(null);
    const saved = screen.getByRole("region", { name: "Saved sessions" });
    const versions = () => [...saved.querySelectorAll(".qz-home-recent-name")].map((label) => label.firstChild?.textContent?.trim());
    expect(versions()).toEqual(["v006", "v005", "v004", "v003"]);
    fireEvent.click(within(saved).getByRole("button", { name: "Show all 6 versions" }));
    expect(versions()).toEqual(["v006", "v005", "v004", "v003", "v002", "v001"]);
    expect(within(saved).getByRole("button", { name: "Show fewer" })).toBeInTheDocument();
  });

  it.each([
    ["a rubric new to the library", false],
    ["a rubric the library already holds", true],
  ])("the rubric card's Upload JSON takes in and opens %s", async (_case, known) => {
    const rubric = {
      assignmentInfo: { title: "Lab Safety", description: "", totalPoints: 10 },
      rubricLevels: [],
      criteria: [{ id: "c1", name: "Goggles", maxPoints: 10, levels: {} }],
    } as unknown as Rubric;
    const held = known ? addLibraryRubric(rubric) : null;
    await showHome(null);
    expect(screen.getByText("No rubric in this session yet.")).toBeInTheDocument();
    const file = new File([JSON.stringify(rubric)], "Lab Safety.json", { type: "application/json" });
    fireEvent.change(screen.getByTestId("home-rubric-file"), { target: { files: [file] } });
    await act(settle);
    expect(screen.queryByText("No rubric in this session yet.")).toBeNull();
    expect(screen.getByText("1 criterion \u00b7 0 levels \u00b7 10 points")).toBeInTheDocument();
    const open = seen.session?.sharedRubric;
    expect(open?.assignmentInfo.title).toBe("Lab Safety");
    if (held !== null) expect(open?.libraryId).toBe(held.id);
    else expect(argsOf(host, "write_project_file").map((args) => String(args.path))).toEqual([expect.stringMatching(/Rubrics[\\/]Lab Safety\.json$/)]);
    expect(seen.session?.activeTab).toBe("home");
    expect(argsOf(host, "show_message")).toEqual([]);
  });

  const outsideProject = async (): Promise<void> => {
    host.answer("scan_project_folder", (args) => ({ path: args.path, name: "Art", isProject: false }));
    await refreshProjectScan();
  };
  const named = (sessionName: string): void =>
    act(() => seen.session?.setSessionMetadata((metadata) => ({ ...metadata, assignmentLetter: "A", assignmentNumber: 1, sessionName })));
  const answerPrompt = async (text: string): Promise<void> => {
    const dialog = await screen.findByRole("dialog");
    const input = within(dialog).getByRole("textbox");
    await userEvent.clear(input);
    await userEvent.type(input, text);
    await userEvent.click(within(dialog).getByRole("button", { name: "OK" }));
  };
  const column = (): HTMLElement => screen.getByRole("combobox", { name: "Gradebook column" });

  it.each<[string, Gradebook | null, string, () => unknown, { linked: string | null; code: string }]>([
    ["a column chosen", BOOK, "", () => fireEvent.change(column(), { target: { value: "p1" } }), { linked: "p1", code: "A1 Still life" }],
    ["Not linked", { ...BOOK, metadata: { ...BOOK.metadata, selectedProjectId: "p1" } }, "", () => fireEvent.change(column(), { target: { value: "" } }), { linked: null, code: "B2 Clay" }],
    ["the suggested column linked", BOOK, "Still life", () => fireEvent.click(screen.getByRole("button", { name: "Link to \u201cA1: Still life\u201d" })), { linked: "p1", code: "A1 Still life" }],
    ["a column added for the session", BOOK, "Portrait", () => fireEvent.click(screen.getByRole("button", { name: "Add to gradebook" })), { linked: "new", code: "A1 Portrait" }],
    ["a new project named with a gradebook", BOOK, "", async () => {
      fireEvent.click(screen.getByRole("button", { name: "New project\u2026" }));
      await answerPrompt("C3: Figure");
    }, { linked: "new", code: "C3 Figure" }],
    ["a new project named without a gradebook", null, "", async () => {
      fireEvent.click(screen.getByRole("button", { name: "New project\u2026" }));
      await answerPrompt("C3: Figure");
    }, { linked: null, code: "C3 Figure" }],
  ])("%s is one write of the grade book, its link and the session's assignment code", async (_act, book, sessionName, step, expected) => {
    await outsideProject();
    await showHome(book);
    act(() => seen.session?.setSessionMetadata((metadata) => ({ ...metadata, assignmentLetter: "B", assignmentNumber: 2, sessionName: "Clay" })));
    if (sessionName !== "") named(sessionName);
    const before = seen.session?.gradeBook?.projects.length ?? 0;
    const writes = await writesDuring(seen.store as AssessmentStore, async () => {
      await step();
      await act(settle);
    });
    expect(writes).toBe(1);
    const { gradeBook, sessionMetadata } = seen.session ?? {};
    expect(`${sessionMetadata?.assignmentLetter}${sessionMetadata?.assignmentNumber} ${sessionMetadata?.sessionName}`).toBe(expected.code);
    const linkedId = gradeBook?.metadata.selectedProjectId ?? null;
    if (expected.linked === "new") {
      expect(gradeBook?.projects).toHaveLength(before + 1);
      expect(linkedId).toBe(gradeBook?.projects.at(-1)?.id);
    } else expect(linkedId).toBe(book === null ? null : expected.linked);
    expect(settingsStore.getItem(SETTING.selectedProjectId)).toBe(book === null ? null : linkedId);
  });

  it.each<[string, () => void, Record<string, unknown>]>([
    ["the letter", () => fireEvent.change(screen.getByLabelText("Letter"), { target: { value: "C" } }), { assignmentLetter: "C" }],
    ["the number", () => fireEvent.change(screen.getByLabelText("Number"), { target: { value: "7" } }), { assignmentNumber: 7 }],
    ["the project name", () => fireEvent.change(screen.getByLabelText("Project name"), { target: { value: "Clay" } }), { sessionName: "Clay" }],
  ])("an edit of %s is one write of the session details", async (_field, step, changed) => {
    await outsideProject();
    await showHome(BOOK);
    const book = seen.session?.gradeBook;
    expect(await writesDuring(seen.store as AssessmentStore, step)).toBe(1);
    expect(seen.session?.sessionMetadata).toMatchObject(changed);
    expect(seen.session?.gradeBook).toBe(book);
  });

  it("marks each set-up step as set or as the step still to do, in words a screen reader reads", async () => {
    await showHome(BOOK);
    const mark = (card: string) => within(screen.getByRole("region", { name: card })).getByRole("img");
    expect(mark("Class and gradebook")).toHaveAccessibleName("Set");
    expect(mark("Rubric")).toHaveAccessibleName(/^Step \d, not set$/);
  });

  it("without a grade book offers to set one up and disables the gradebook exports", async () => {
    await showHome(null);
    expect(screen.getByRole("button", { name: "Set up gradebook\u2026" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Save gradebook" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    expect(screen.getByRole("menuitem", { name: "Gradebook to project" })).toBeDisabled();
    expect(screen.getByRole("menuitem", { name: "Grade book as Excel or HTML\u2026" })).toBeDisabled();
  });
});
