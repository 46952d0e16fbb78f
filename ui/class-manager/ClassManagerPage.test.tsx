import * as XLSX from "@e965/xlsx";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent, { type UserEvent } from "@testing-library/user-event";
import { useEffect } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import type { AssessmentStore } from "../foundation/assessment/assessmentStore";
import type { AssessmentWork } from "../foundation/assessment/sessionWork";
import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import type { FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { rowsOf } from "../foundation/model/class-list/workbook/workbookAnswer";
import { answerFor } from "../foundation/model/class-list/workbook/workbookRows";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import { bootstrapPolicies } from "../foundation/policies/gradingPolicyService";
import { rosterStudent } from "../foundation/testing/classFixtures";
import { argsOf, hostWithSettings } from "../foundation/testing/hostScript";
import { criterion, record, rubric } from "../foundation/testing/testRubric";
import { writesDuring } from "../foundation/testing/writesDuring";
import { ClassManagerPage } from "./ClassManagerPage";

// The workbook worker is not there under the test runner: the same checks and row reader answer in place.
vi.mock("../foundation/model/class-list/workbook/workbookClient", () => ({
  readWorkbookRows: (bytes: Uint8Array) => answerFor(bytes).then(rowsOf),
}));

const STUDENTS = [rosterStudent("s1", "Ana Diaz"), rosterStudent("s2", "Ben Ode")];
const CLASS: ClassList = {
  students: STUDENTS,
  gradingProgress: STUDENTS.map(() => ({ status: "pending", gradeType: null, lastModified: null })),
  courseMetadata: { courseCode: "ENG101", courseName: "English", programType: "Degree" },
};

function workbook(name: string, students: [string, string][]): File {
  const rows = [["ID", "Name", "Email", "Program"], ...students.map(([id, who]) => [id, who, `${id}@x.test`, ""])];
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "List");
  return new File([XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer], name);
}

let host: FakeHostBridge;
let store: AssessmentStore;

function Page() {
  const { workspaceReady, activeTab } = useAssessment();
  const own = useAssessmentStore();
  useEffect(() => {
    store = own;
  });
  return workspaceReady && activeTab === "class-manager" ? <ClassManagerPage /> : null;
}

async function renderEmpty(): Promise<void> {
  render(
    <QueryClientProvider client={new QueryClient()}>
      <AssessmentProvider>
        <Page />
      </AssessmentProvider>
    </QueryClientProvider>,
  );
  await waitFor(() => expect(store.get().workspaceReady).toBe(true));
}

/** The page over a class of two with a draft for Ana, the grading run started when `running`. */
async function renderPage(running: boolean): Promise<void> {
  await renderEmpty();
  const draft = { ...record({ student: { id: "s1", name: "Ana Diaz", email: "" } }), type: "draft" as const, savedAt: "2031-05-01T00:00:00.000Z" };
  act(() =>
    store.updateWork((work): AssessmentWork => ({
      ...work,
      classList: CLASS,
      sharedRubric: rubric([criterion("c1", 100)]),
      drafts: { s1: draft },
      gradingSession: running
        ? { active: true, classListData: CLASS, currentStudentIndex: 1, currentStudent: STUDENTS[1] ?? null, startedAt: "2031-05-01T00:00:00.000Z" }
        : work.gradingSession,
      activeTab: "class-manager",
    })),
  );
  await screen.findByText("Student Roster (2 students)");
}

const row = (id: string): HTMLElement => {
  const found = document.querySelector<HTMLElement>(`tr[data-student-id="${id}"]`);
  if (found === null) throw new Error(`no row ${id}`);
  return found;
};

const more = async (user: UserEvent, item: string): Promise<void> => {
  await user.click(screen.getByTitle("More commands"));
  await user.click(screen.getByRole("menuitem", { name: item }));
};

beforeEach(async () => {
  vi.spyOn(console, "info").mockImplementation(() => {});
  host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
});

describe("each act of the Class Manager is one write of the session", () => {
  it("the first import", async () => {
    const user = userEvent.setup();
    await renderEmpty();
    act(() => store.updateWork((work) => ({ ...work, activeTab: "class-manager" })));
    const writes = await writesDuring(store, async () => {
      await user.upload(await screen.findByTestId("class-list-file"), workbook("first.xlsx", [["s1", "Ana Diaz"], ["s2", "Ben Ode"]]));
      await screen.findByText("Student Roster (2 students)");
    });
    expect(writes).toBe(1);
  });

  it.each<[string, boolean]>([
    ["outside a grading run", false],
    ["during a grading run", true],
  ])("a roster Finalize, and a reload that adds a student, %s", async (_case, running) => {
    const user = userEvent.setup({ applyAccept: false });
    await renderPage(running);
    expect(await writesDuring(store, () => user.click(within(row("s1")).getByRole("button", { name: "Finalize" })))).toBe(1);
    expect(store.get().work.finalGrades.s1).toBeDefined();

    const writes = await writesDuring(store, async () => {
      await user.upload(screen.getByTestId("class-list-reload"), workbook("more.xlsx", [["s1", "Ana Diaz"], ["s2", "Ben Ode"], ["s3", "Cy New"]]));
      expect((await screen.findByTestId("reload-message")).textContent).toBe("Roster updated successfully.");
    });
    expect(writes).toBe(1);
    const work = store.get().work;
    expect(work.classList?.students.map((student) => student.id)).toEqual(["s1", "s2", "s3"]);
    expect(work.gradingSession.classListData?.students.length).toBe(running ? 3 : undefined);
    expect(work.classList?.gradingProgress[0]).toMatchObject({ status: "completed_final" });
  });

  it("Unlock, Start batch grading, Pause and Resume", async () => {
    const user = userEvent.setup();
    await renderPage(false);
    await user.click(within(row("s1")).getByRole("button", { name: "Finalize" }));
    expect(await writesDuring(store, () => user.click(within(row("s1")).getByRole("button", { name: "Unlock" })))).toBe(1);
    expect(store.get().work.drafts.s1).toBeDefined();

    expect(await writesDuring(store, () => user.click(screen.getByRole("button", { name: "Start batch grading" })))).toBe(1);
    let work = store.get().work;
    expect(work.gradingSession).toMatchObject({ active: true, currentStudentIndex: 0 });
    expect(work.currentStudent?.id).toBe("s1");
    expect(work.activeTab).toBe("grading-tool");
    expect(String(argsOf(host, "show_message")[0]?.message)).toContain("Batch Grading Started!");

    act(() => store.updateWork((current) => ({ ...current, gradingSession: { ...current.gradingSession, currentStudentIndex: 1 }, activeTab: "class-manager" })));
    expect(await writesDuring(store, () => user.click(screen.getByRole("button", { name: "Pause" })))).toBe(1);
    expect(store.get().work.gradingSession.active).toBe(false);
    expect(await writesDuring(store, () => user.click(screen.getByRole("button", { name: "Resume grading" })))).toBe(1);
    work = store.get().work;
    expect(work.gradingSession.active).toBe(true);
    expect(work.activeTab).toBe("grading-tool");
  });

  it("a start without a rubric is no write and says why", async () => {
    const user = userEvent.setup();
    await renderPage(false);
    act(() => store.updateWork((work) => ({ ...work, sharedRubric: null })));
    expect(screen.getByRole("button", { name: "Start batch grading" })).toBeDisabled();
    expect(screen.getByText("Load a rubric to begin")).toBeTruthy();
    expect(await writesDuring(store, () => user.click(screen.getByRole("button", { name: "Start batch grading" })))).toBe(0);
  });

  it("Reset, the what-if calculator and the policy card's link", async () => {
    bootstrapPolicies(gradingPolicyService);
    const user = userEvent.setup();
    await renderPage(true);
    const reset = await writesDuring(store, async () => {
      await more(user, "Reset grading status\u2026");
      await user.click(screen.getByRole("button", { name: "Confirm Reset" }));
    });
    expect(reset).toBe(1);
    expect(store.get().work.drafts).toEqual({});
    expect(store.get().work.gradingSession.active).toBe(false);

    expect(await writesDuring(store, () => user.click(screen.getByRole("button", { name: "What-if calculator" })))).toBe(1);
    expect(store.get().work.activeTab).toBe("calculators");
    expect(settingsStore.getItem(SETTING.calculatorView)).toBe("what-if");

    act(() => store.updateWork((work) => ({ ...work, activeTab: "class-manager" })));
    await user.click(await screen.findByRole("button", { name: "Show course details" }));
    const link = await screen.findByRole("button", { name: "View full policy in Policy Manager" });
    expect(await writesDuring(store, () => user.click(link))).toBe(1);
    expect(store.get().work.activeTab).toBe("policy-manager");
  });

  it("a key typed in a course field", async () => {
    settingsStore.setItem(SETTING.classOverviewOpen, "true");
    const user = userEvent.setup();
    await renderPage(false);
    expect(await writesDuring(store, () => user.type(screen.getByRole("textbox", { name: "Course Evaluator" }), "J"))).toBe(1);
    expect(store.get().work.gradingData.course.evaluator).toBe("J");
  });
});

describe("the exports", () => {
  const saves = (): number => host.calls.filter((call) => call.kind === "invokeRaw" && call.command === "save_download").length;

  it("run one at a time: a double click, or another export while a save dialog is up, saves nothing more", async () => {
    let answer: (path: string) => void = () => {};
    host.answerRaw("save_download", () => new Promise<string>((resolve) => (answer = resolve)));
    const user = userEvent.setup();
    await renderPage(false);
    await user.dblClick(within(row("s1")).getByRole("button", { name: "Export" }));
    await waitFor(() => expect(saves()).toBe(1));
    const menu = screen.getAllByRole("button", { name: "Export" }).find((button) => button.getAttribute("aria-haspopup") === "menu");
    await user.click(menu as HTMLElement);
    await user.click(screen.getByRole("menuitem", { name: "Class grades as CSV\u2026" }));
    await new Promise((resolve) => setTimeout(resolve, 150));
    expect(saves()).toBe(1);

    // Once the dialog has answered, the next press saves again.
    await act(() => {
      answer("/home/ada/report.html");
      return Promise.resolve();
    });
    await user.click(within(row("s1")).getByRole("button", { name: "Export" }));
    await waitFor(() => expect(saves()).toBe(2));
    await act(() => {
      answer("/home/ada/report.html");
      return Promise.resolve();
    });
  });
});
