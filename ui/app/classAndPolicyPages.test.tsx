import * as XLSX from "@e965/xlsx";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { CalculatorsPage } from "../calculators/CalculatorsPage";
import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import type { AssessmentStore } from "../foundation/assessment/assessmentStore";
import { useAssessment, useAssessmentStore, type AssessmentState } from "../foundation/assessment/useAssessment";
import type { Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import { NO_SYNC } from "../foundation/model/grading-record/gradeBookSync";
import { writesDuring } from "../foundation/testing/writesDuring";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import { bootstrapPolicies } from "../foundation/policies/gradingPolicyService";
import { argsOf, hostWithSettings } from "../foundation/testing/hostScript";
import { criterion, record, rubric } from "../foundation/testing/testRubric";
import { PolicyManagerPage } from "../policy-manager/PolicyManagerPage";
import { rowsOf } from "../foundation/model/class-list/workbook/workbookAnswer";
import { answerFor } from "../foundation/model/class-list/workbook/workbookRows";
import { headerNotFoundText } from "../foundation/model/class-list/classListReader";
import { CENTRAL_NAMES, encodedText, handWrittenWorkbook, rosterCsv, rosterWithUnstoredEmails } from "../foundation/testing/classListFiles";
import { reportPolicy } from "../foundation/downloads/reportPolicy";
import { ClassManagerPage } from "../class-manager/ClassManagerPage";
import { ESTIMATED_ROW_HEIGHT, WINDOW_FROM_ROWS } from "../foundation/controls/useRowWindow";

// The workbook worker is not there under the test runner: the same checks and row reader answer in place.
vi.mock("../foundation/model/class-list/workbook/workbookClient", () => ({
  readWorkbookRows: (bytes: Uint8Array) => answerFor(bytes).then(rowsOf),
}));

function roster(name: string, students: [string, string, string][]): File {
  const rows = [["ENG101 - English Section 1 - North"], ["Component", "ID", "Name", "Program", "Email"], ...students.map(([id, who, email]) => ["", id, who, "BA", email])];
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "List");
  return new File([XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer], name);
}

const ANA: [string, string, string] = ["s1", "Ana Diaz", "ana@college.example"];
const BEN: [string, string, string] = ["s2", "Ben Ode", "ben@college.example"];

let session: AssessmentState | null = null;

const CLASS: ClassList = {
  students: [
    { component: "", id: "s1", name: "Ana Diaz", email: "ana@college.example", program: "BA", level: "", campus: "", status: "" },
    { component: "", id: "s2", name: "Ben Ode", email: "ben@college.example", program: "BA", level: "", campus: "", status: "" },
  ],
  gradingProgress: [
    { status: "pending", gradeType: null, lastModified: null },
    { status: "pending", gradeType: null, lastModified: null },
  ],
  courseMetadata: { courseCode: "ENG101", courseName: "English", programType: "Degree" },
};

let store: AssessmentStore | null = null;

function Session({ page, classList }: { page: "class-manager" | "calculators" | "policy-manager"; classList: ClassList | null }) {
  const state = useAssessment();
  const own = useAssessmentStore();
  const { setClassList, setSharedRubric, saveDraft, setActiveTab } = state;
  useEffect(() => {
    session = state;
    store = own;
  });
  useEffect(() => {
    setSharedRubric(rubric([criterion("c1", 100)]));
    setClassList(classList);
    const draft = record({ rubricGrading: { c1: { criterionId: "c1", selectedLevel: "exc", customComments: "", customPoints: 70 } }, assignment: { name: "Essay 1" } });
    saveDraft("s1", draft);
    setActiveTab(page);
  }, [page, classList, setClassList, setSharedRubric, saveDraft, setActiveTab]);
  return null;
}

function Page({ page }: { page: "class-manager" | "calculators" | "policy-manager" }) {
  const { workspaceReady, activeTab } = useAssessment();
  if (!workspaceReady || activeTab !== page) return null;
  return page === "class-manager" ? <ClassManagerPage /> : page === "calculators" ? <CalculatorsPage /> : <PolicyManagerPage />;
}

function renderPage(page: "class-manager" | "calculators" | "policy-manager", classList: ClassList | null = CLASS) {
  render(
    <QueryClientProvider client={new QueryClient()}>
      <AssessmentProvider>
        <Session page={page} classList={classList} />
        <Page page={page} />
      </AssessmentProvider>
    </QueryClientProvider>,
  );
}

const row = (id: string): HTMLElement => {
  const found = document.querySelector<HTMLElement>(`tr[data-student-id="${id}"]`);
  if (found === null) throw new Error(`no row ${id}`);
  return found;
};

beforeEach(async () => {
  session = null;
  vi.spyOn(console, "info").mockImplementation(() => {});
  const host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
  hostRef = host;
});

let hostRef: Awaited<ReturnType<typeof hostWithSettings>> | null = null;

describe("the Class Manager page", () => {
  it("finalises a draft with its total score, unlocks it back to a draft, and resets the class", async () => {
    const user = userEvent.setup();
    renderPage("class-manager");
    await waitFor(() => expect(within(row("s1")).getByText("Draft")).toBeTruthy());
    expect(screen.getByText("Student Roster (2 students)")).toBeTruthy();

    await user.click(within(row("s1")).getByRole("button", { name: "Finalize" }));
    await waitFor(() => expect(within(row("s1")).getByText("Final")).toBeTruthy());
    expect(session?.finalGrades.s1?.totalScore).toMatchObject({ finalScore: 70, percentage: 70 });
    expect(session?.classList?.gradingProgress[0]).toMatchObject({ status: "completed_final", gradeType: "final" });

    await user.click(within(row("s1")).getByRole("button", { name: "Unlock" }));
    await waitFor(() => expect(within(row("s1")).getByText("Draft")).toBeTruthy());
    expect(session?.classList?.gradingProgress[0]).toMatchObject({ status: "completed_draft", gradeType: "draft" });

    await user.click(screen.getByTitle("More commands"));
    await user.click(screen.getByRole("menuitem", { name: "Reset grading status\u2026" }));
    await user.click(screen.getByRole("button", { name: "Confirm Reset" }));
    await waitFor(() => expect(within(row("s1")).getByText("Not Started")).toBeTruthy());
    expect(session?.drafts).toEqual({});
    expect(screen.getByText("Ready to grade")).toBeTruthy();
  });

  it.each<[string, string | null, string | null]>([
    ["N/A kept by the grade book writes into no column, though one is named like the assignment", NO_SYNC, null],
    ["a column chosen takes the grade", "p2", "p2"],
    ["nothing chosen: the column named like the assignment", null, "p1"],
  ])("Finalize on a row, in one write: %s", async (_case, selected, column) => {
    const user = userEvent.setup();
    renderPage("class-manager");
    await waitFor(() => expect(within(row("s1")).getByText("Draft")).toBeTruthy());
    const book: Gradebook = {
      projects: [{ id: "p1", name: "Essay 1", weight: 50, maxPoints: 100 }, { id: "p2", name: "Lab", weight: 50, maxPoints: 100 }],
      students: [{ id: "s1", name: "Ana Diaz" }, { id: "s2", name: "Ben Ode" }],
      grades: {},
      metadata: { selectedProjectId: selected },
    };
    act(() => session?.setGradeBook(book));
    const writes = await writesDuring(store as AssessmentStore, () => user.click(within(row("s1")).getByRole("button", { name: "Finalize" })));
    expect(writes).toBe(1);
    expect(session?.getGradeStatus("s1")).toBe("final");
    expect(session?.classList?.gradingProgress[0]).toMatchObject({ status: "completed_final" });
    expect(Object.keys(session?.gradeBook?.grades.s1 ?? {})).toEqual(column === null ? [] : [column]);
  });

  it("the page's program type is one write into the class list; a class list whose progress lags is in step in the write that stores it, and an export writes nothing", async () => {
    // The built-in policies, so the selector offers the program types they are made for.
    bootstrapPolicies(gradingPolicyService);
    const user = userEvent.setup();
    renderPage("class-manager");
    await waitFor(() => expect(within(row("s1")).getByText("Draft")).toBeTruthy());
    await user.click(screen.getByRole("button", { name: "Show course details" }));
    const chooser = screen.getByRole("combobox", { name: "Program Type:" });
    await waitFor(() => expect(chooser.querySelector('option[value="Diploma"]')).not.toBeNull());
    expect(await writesDuring(store as AssessmentStore, () => user.selectOptions(chooser, "Diploma"))).toBe(1);
    expect(session?.classList?.courseMetadata?.programType).toBe("Diploma");
    expect(settingsStore.getItem(SETTING.currentProgramTypeSelection)).toBe("Diploma");

    // A class list whose progress has not counted the draft (a session file of an older build).
    const lagging = { ...(session?.classList as ClassList), gradingProgress: CLASS.gradingProgress };
    expect(lagging.gradingProgress[0]).not.toMatchObject({ status: "completed_draft" });
    expect(await writesDuring(store as AssessmentStore, () => act(() => session?.setClassList(lagging)))).toBe(1);
    expect(session?.classList?.gradingProgress[0]).toMatchObject({ status: "completed_draft", gradeType: "draft" });
    hostRef?.answerRaw("save_download", () => "/home/ada/grades.csv");
    const exportCsv = async (): Promise<void> => {
      const before = hostRef?.calls.length ?? 0;
      const menu = screen.getAllByRole("button", { name: "Export" }).find((button) => button.getAttribute("aria-haspopup") === "menu");
      await user.click(menu as HTMLElement);
      await user.click(screen.getByRole("menuitem", { name: "Class grades as CSV\u2026" }));
      await waitFor(() => expect(hostRef?.calls.slice(before).some((call) => call.kind === "invokeRaw" && call.command === "save_download")).toBe(true));
    };
    expect(await writesDuring(store as AssessmentStore, exportCsv)).toBe(0);
    expect(session?.classList?.gradingProgress[0]).toMatchObject({ status: "completed_draft", gradeType: "draft" });
  });

  it("Edit hands the rubric's title and total to the grading record", async () => {
    const user = userEvent.setup();
    renderPage("class-manager");
    await waitFor(() => expect(within(row("s2")).getByText("Not Started")).toBeTruthy());
    act(() => session?.setSharedRubric(rubric([criterion("c1", 40)], { assignmentInfo: { title: "Quiz 2", description: "", totalPoints: 40 } })));
    const writes = await writesDuring(store as AssessmentStore, () => user.click(within(row("s2")).getByRole("button", { name: "Edit" })));
    expect(writes).toBe(1);
    expect(session?.currentStudent?.id).toBe("s2");
    expect(session?.gradingData.assignment).toMatchObject({ name: "Quiz 2", maxPoints: 40 });
    expect(session?.activeTab).toBe("grading-tool");
  });

  it("exports a student's report for a rubric without assignment details", async () => {
    const user = userEvent.setup();
    hostRef?.answerRaw("save_download", () => "/home/ada/report.html");
    renderPage("class-manager");
    await waitFor(() => expect(within(row("s1")).getByText("Draft")).toBeTruthy());
    const bare = { ...rubric([criterion("c1", 100)]) } as Partial<ReturnType<typeof rubric>>;
    delete bare.assignmentInfo;
    act(() => session?.setSharedRubric(bare as ReturnType<typeof rubric>));
    await user.click(within(row("s1")).getByRole("button", { name: "Export" }));
    await waitFor(() => expect(hostRef?.calls.some((call) => call.kind === "invokeRaw" && call.command === "save_download")).toBe(true));
    const saved = hostRef?.calls.find((call) => call.kind === "invokeRaw" && call.command === "save_download");
    expect(saved?.kind === "invokeRaw" ? saved.headers["x-filename"] : null).toBe("grade_report_Ana_Diaz_assignment.html");
    // Opened in a browser, the file fetches nothing; only its own picture viewer runs.
    const body = saved?.kind === "invokeRaw" ? saved.body : null;
    const doc = new DOMParser().parseFromString(body instanceof Blob ? await body.text() : "", "text/html");
    const policy = doc.head.firstElementChild;
    expect(policy?.getAttribute("http-equiv")).toBe("Content-Security-Policy");
    const nonce = doc.querySelector("script")?.getAttribute("nonce") ?? "";
    expect(nonce).toMatch(/^[0-9a-f]{32}$/);
    expect(policy?.getAttribute("content")).toBe(reportPolicy(nonce));
  });

  it("shows a spinner with the line under the policy card while the grading policies load", async () => {
    settingsStore.setItem(SETTING.classOverviewOpen, "true");
    renderPage("class-manager");
    const line = await screen.findByText("Loading grading policies...");
    expect(line.querySelector("svg")).toHaveClass("qz-spin");
    await waitFor(() => expect(screen.queryByText("Loading grading policies...")).toBeNull());
  });

  it("shows every row of a roster that lists one id twice", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    renderPage("class-manager");
    await waitFor(() => expect(within(row("s1")).getByText("Draft")).toBeTruthy());
    const twice: ClassList = {
      ...CLASS,
      students: [...CLASS.students, { ...CLASS.students[1]!, name: "Ben Ode (again)" }],
      gradingProgress: [...CLASS.gradingProgress, { status: "pending", gradeType: null, lastModified: null }],
    };
    act(() => session?.setClassList(twice));
    await waitFor(() => expect(screen.getByText("Student Roster (3 students)")).toBeTruthy());
    act(() => session?.setClassList({ ...twice, students: twice.students.map((entry) => ({ ...entry, email: `new.${entry.email}` })) }));
    await waitFor(() => expect(screen.getByText("new.ana@college.example")).toBeTruthy());
    expect([...document.querySelectorAll("tr[data-student-id]")].map((tr) => tr.children[3]?.textContent)).toEqual(["Ana Diaz", "Ben Ode", "Ben Ode (again)"]);
    expect(errors.mock.calls.flat().join(" ")).not.toContain("same key");
  });

  it("draws a long roster's rows near the window, follows the scrolling, and opens the student whose row was pressed", async () => {
    const user = userEvent.setup();
    const students = Array.from({ length: 300 }, (_, i) => ({ component: "", id: `m${i + 1}`, name: `Student ${i + 1}`, email: `m${i + 1}@college.example`, program: "BA", level: "", campus: "", status: "" }));
    renderPage("class-manager", { ...CLASS, students, gradingProgress: students.map(() => ({ status: "pending", gradeType: null, lastModified: null })) });
    await waitFor(() => expect(screen.getByText("Student Roster (300 students)")).toBeTruthy());
    const drawn = (): string[] => [...document.querySelectorAll(".cm-roster tbody tr[data-student-id]")].map((tr) => tr.getAttribute("data-student-id") ?? "");
    expect(document.querySelector(".cm-roster")?.getAttribute("aria-rowcount")).toBe("301");
    expect(drawn()[0]).toBe("m1");
    expect(drawn().length).toBeLessThan(WINDOW_FROM_ROWS);

    // Scrolled so that row 200 is at the top of the window.
    const body = document.querySelector(".cm-roster tbody") as HTMLElement;
    vi.spyOn(body, "getBoundingClientRect").mockReturnValue({ top: -200 * ESTIMATED_ROW_HEIGHT } as DOMRect);
    await act(async () => {
      fireEvent.scroll(window);
      await new Promise((resolve) => requestAnimationFrame(resolve));
    });
    expect(drawn()).toContain("m201");
    expect(drawn()).not.toContain("m1");
    expect(row("m201").children[0]?.textContent).toBe("201");

    await user.click(within(row("m201")).getByRole("button", { name: "Edit" }));
    expect(session?.currentStudent?.id).toBe("m201");
    expect(session?.activeTab).toBe("grading-tool");
  });
});

describe("the first import", () => {
  const IMPORT_FAILED = "\u2717 Error importing Excel file. Please check format and try again.";
  const picture = new File([new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13])], "photo.xlsx");
  const noTable = (): File => {
    const book = XLSX.utils.book_new();
    XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([["Marks"], ["Ana", 3]]), "List");
    return new File([XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer], "marks.xlsx");
  };

  it.each<[string, () => File, string]>([
    ["a picture renamed .xlsx", () => picture, '"photo.xlsx": The file is not an Excel workbook: it is a PNG picture.'],
    ["a sheet without the student table", noTable, `"marks.xlsx": ${headerNotFoundText(2)}`],
    ["a CSV file", () => new File(["ID,Name"], "roster.csv"), '"roster.csv": Only Excel workbooks (.xls or .xlsx) are read.'],
  ])("says what was wrong with %s, and keeps saying it", async (_name, file, reason) => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      vi.spyOn(console, "error").mockImplementation(() => undefined);
      const user = userEvent.setup({ applyAccept: false, advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
      renderPage("class-manager", null);
      await user.upload(await screen.findByTestId("class-list-file"), file());
      const line = await screen.findByRole("alert");
      expect(line.textContent).toBe(IMPORT_FAILED + reason);
      act(() => {
        vi.advanceTimersByTime(10_000);
      });
      expect(screen.getByRole("alert").textContent).toBe(IMPORT_FAILED + reason);
      await user.upload(screen.getByTestId("class-list-file"), roster("good.xlsx", [ANA]));
      await waitFor(() => expect(session?.classList?.students).toHaveLength(1));
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("the first import of text named as a workbook, and of formulas without a stored value", () => {
  const UNSTORED_NOTE = "The column \u201cEmail\u201d has 2 cells that hold formulas without a stored value, read as missing.";

  it.each<[string, () => File, readonly string[], string, string | null]>([
    ["a UTF-8 CSV named .xls keeps its names as written", () => new File([encodedText(rosterCsv(CENTRAL_NAMES), "utf-8")], "roster.xls"), CENTRAL_NAMES, "100%", null],
    [
      "e-mails that are formulas without a stored value are named by their column, short of full marks",
      () => new File([rosterWithUnstoredEmails(["Lindqvist, Ana", "Okafor, Ben"])], "scripted.xlsx"),
      ["Lindqvist, Ana", "Okafor, Ben"],
      "0%",
      UNSTORED_NOTE,
    ],
  ])("%s", async (_name, file, names, quality, note) => {
    const user = userEvent.setup({ applyAccept: false });
    renderPage("class-manager", null);
    await user.upload(await screen.findByTestId("class-list-file"), file());
    await waitFor(() => expect(session?.classList?.students.map((student) => student.name)).toEqual(names));
    const summary = await screen.findByLabelText("Import Summary");
    expect(within(summary).getByText("Data Quality").parentElement?.textContent).toContain(quality);
    if (note === null) expect(summary.querySelector(".cm-note")).toBeNull();
    else expect(within(summary).getByText(note)).toBeTruthy();
    for (const name of names) expect(within(screen.getByRole("table")).getAllByText(name).length).toBeGreaterThan(0);
  });
});

describe("reloading the roster", () => {
  it.each<[string, File, string, string[], number, number]>([
    ["the same roster changes nothing", roster("same.xlsx", [ANA, BEN]), "No changes detected. The uploaded roster matches the current class list.", [], 2, 0],
    ["a roster without a student keeps them with their grade", roster("short.xlsx", [ANA]), "Roster updated successfully.", ["Students not in updated file (1):", "Ben Ode"], 2, 1],
    ["a new student joins at the end", roster("more.xlsx", [ANA, BEN, ["s3", "Cy New", "cy@college.example"]]), "Roster updated successfully.", ["New Students Added:", "Cy New"], 3, 1],
    ["a file that is not a workbook is refused", new File(["x"], "roster.csv"), "Please upload a valid Excel file (.xls or .xlsx).", [], 2, 0],
    [
      "e-mails that are formulas without a stored value are kept as they were, and the column is named",
      new File([handWrittenWorkbook([["Component", "ID", "Name", "Program", "Email"], ...[ANA, BEN].map(([id, who]) => ["", id, who, "BA", { formula: "LOWER(C2)" }])])], "scripted.xlsx"),
      "No changes detected. The uploaded roster matches the current class list.",
      ["The column \u201cEmail\u201d has 2 cells that hold formulas without a stored value, read as missing."],
      2,
      0,
    ],
  ])("%s", async (_name, file, message, listed, count, history) => {
    const user = userEvent.setup({ applyAccept: false });
    renderPage("class-manager");
    await waitFor(() => expect(within(row("s1")).getByText("Draft")).toBeTruthy());
    // A reload that changes the roster is one write of the session; one that changes nothing, none.
    const writes = await writesDuring(store as AssessmentStore, async () => {
      await user.upload(screen.getByTestId("class-list-reload"), file);
      expect((await screen.findByTestId("reload-message")).textContent).toBe(message);
    });
    expect(writes).toBe(history);
    const dialog = screen.getByRole("dialog");
    for (const text of listed) expect(within(dialog).getByText(text)).toBeTruthy();
    expect(session?.classList?.students).toHaveLength(count);
    expect(session?.classList?.gradingProgress).toHaveLength(count);
    expect(session?.classList?.reloadHistory ?? []).toHaveLength(history);
    expect(session?.drafts.s1).toBeTruthy();
  });
});

describe("the Calculators page", () => {
  it("opens an unknown stored view on the grade lookup and grades 42 out of 50", async () => {
    settingsStore.setItem(SETTING.calculatorView, "abacus");
    const user = userEvent.setup();
    renderPage("calculators");
    await waitFor(() => expect(screen.getByRole("tab", { name: "Grade lookup" }).getAttribute("aria-selected")).toBe("true"));
    expect(screen.getByText("Type a score to see its grade.")).toBeTruthy();
    await user.type(screen.getByPlaceholderText("e.g. 42"), "4a2");
    await user.clear(screen.getByPlaceholderText("100"));
    await user.type(screen.getByPlaceholderText("100"), "50");
    expect(screen.getByPlaceholderText<HTMLInputElement>("e.g. 42").value).toBe("42");
    const result = document.querySelector<HTMLElement>(".calc-result");
    expect(result?.textContent).toBe("APercentage84%Grade points3.75ResultPass");
    expect(document.querySelector(".calc-current")?.textContent).toBe("A80\u201389%3.75");
    await user.type(screen.getByPlaceholderText("e.g. 42"), "0000000000000000000000000000000");
    expect(result?.textContent).toBe("Out of range: use numbers below 1,000,000,000,000,000.");
  });
});

describe("the Policy Manager's late policies", () => {
  it("a new late policy with every day removed keeps the default days, says so, and becomes the session's", async () => {
    settingsStore.setItem(SETTING.policyManagerTab, "late");
    const user = userEvent.setup();
    renderPage("policy-manager");
    await user.click(await screen.findByRole("button", { name: "New late policy" }));
    const dialog = screen.getByRole("dialog", { name: "New late policy" });
    await user.type(within(dialog).getByPlaceholderText("e.g., Studio Late Policy"), "Studio");
    for (const remove of within(dialog).getAllByRole("button", { name: "Remove" })) await user.click(remove);
    await user.click(within(dialog).getByRole("button", { name: "Save late policy" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(session?.currentLatePolicy).toMatchObject({ name: "Studio", penaltiesByDay: { 1: 0.2, 2: 0.4, 3: 1 } });
    await waitFor(() => expect((hostRef === null ? [] : argsOf(hostRef, "show_message")).map((args) => args.message)).toContain("No day had a penalty above 0, so the default days (20 %, 40 %, 100 %) were saved."));
  });
});
