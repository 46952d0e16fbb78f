// One student has one final score: the Grading Tool's Score Summary, Finalize
// (and the grade book it writes), the Grade Book page, the class's CSV and the
// student's report from the roster, for a record that is late only against
// the rubric's due date.

import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { ClassManagerPage } from "../class-manager/ClassManagerPage";
import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import { useAssessment, type AssessmentState } from "../foundation/assessment/useAssessment";
import type { FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import type { Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { rosterStudent } from "../foundation/testing/classFixtures";
import { stubEditorLayout } from "../foundation/testing/editorLayout";
import { hostWithSettings } from "../foundation/testing/hostScript";
import { criterion, record, rubric } from "../foundation/testing/testRubric";
import { GradebookPage } from "../grading/gradebook/GradebookPage";
import { GradingToolPage } from "../grading/tool/GradingToolPage";

type Shown = "grading-tool" | "gradebook" | "class-manager";

const RUBRIC = rubric([criterion("c1", 20)], {
  assignmentInfo: { title: "Essay 1", description: "", totalPoints: 20, passingThreshold: 60, weight: 10, dueDate: "2026-09-01" },
});
const PENDING = { status: "pending", gradeType: null, lastModified: null } as const;
const CLASS: ClassList = {
  students: [rosterStudent("s1", "Ana Diaz"), rosterStudent("s2", "Ben Ode")],
  gradingProgress: [PENDING, PENDING],
  courseMetadata: { courseCode: "ENG101", courseName: "English", programType: "Degree" },
};
const BOOK: Gradebook = {
  projects: [{ id: "p1", name: "Essay 1", weight: 100, maxPoints: 20 }],
  students: [{ id: "s1", name: "Ana Diaz" }, { id: "s2", name: "Ben Ode" }],
  grades: {},
  metadata: {},
};
// Full marks, handed in two days after the rubric's due date; no due date in the record or in Assignment Details.
const ANA = record({
  student: { id: "s1", name: "Ana Diaz", email: "s1@x.test" },
  course: { code: "ENG101", name: "English" },
  assignment: { name: "Essay 1", title: "Essay 1", dueDate: "", dueAt: "", maxPoints: 20, totalPoints: 20 },
  rubricGrading: { c1: { criterionId: "c1", selectedLevel: "exc", customComments: "", customPoints: 20 } },
  metadata: { submittedAt: "2026-09-03T10:00" },
});

let host: FakeHostBridge;
let session: AssessmentState | null = null;

function Session() {
  const state = useAssessment();
  useEffect(() => {
    session = state;
  });
  const { setSharedRubric, setClassList, setGradeBook, saveDraft, initializeGradingSession, setActiveTab } = state;
  useEffect(() => {
    setSharedRubric(RUBRIC);
    setClassList(CLASS);
    setGradeBook(BOOK);
    saveDraft("s1", ANA);
    initializeGradingSession(CLASS, RUBRIC);
    setActiveTab("grading-tool");
  }, [setSharedRubric, setClassList, setGradeBook, saveDraft, initializeGradingSession, setActiveTab]);
  return null;
}

function Page() {
  const { workspaceReady, activeTab, sharedRubric } = useAssessment();
  if (!workspaceReady || sharedRubric === null) return null;
  if (activeTab === "grading-tool") return <GradingToolPage />;
  if (activeTab === "gradebook") return <GradebookPage />;
  return activeTab === "class-manager" ? <ClassManagerPage /> : null;
}

const show = (page: Shown): void => act(() => session?.setActiveTab(page));
const row = (id: string): HTMLElement => {
  const found = document.querySelector<HTMLElement>(`tr[data-student-id="${id}"]`);
  if (found === null) throw new Error(`no row ${id}`);
  return found;
};

/** The text of the next file saved while `press` runs. */
async function savedText(press: () => Promise<void>): Promise<string> {
  const before = host.calls.length;
  await press();
  await waitFor(() => expect(host.calls.slice(before).some((call) => call.kind === "invokeRaw" && call.command === "save_download")).toBe(true));
  const saved = host.calls.slice(before).find((call) => call.kind === "invokeRaw" && call.command === "save_download");
  const body = saved?.kind === "invokeRaw" ? saved.body : null;
  return body instanceof Blob ? body.text() : "";
}

beforeAll(stubEditorLayout);

beforeEach(async () => {
  session = null;
  vi.spyOn(console, "info").mockImplementation(() => {});
  host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
  host.answerRaw("save_download", () => "/home/ada/saved");
  host.answer("show_message", () => null);
  settingsStore.removeItem(SETTING.selectedProjectId);
  window.scrollTo = vi.fn();
});

describe("a record late only against the rubric's due date", () => {
  it("has one final score in the Score Summary, Finalize, the Grade Book, the class CSV and the student's report", async () => {
    const user = userEvent.setup();
    render(
      <QueryClientProvider client={new QueryClient()}>
        <AssessmentProvider>
          <Session />
          <Page />
        </AssessmentProvider>
      </QueryClientProvider>,
    );
    await screen.findByRole("heading", { name: "Ana Diaz" });

    // The Score Summary, and the due time it counts from where the Grading Tool shows the due date.
    expect(screen.getByTestId("grading-final-score")).toHaveTextContent("12");
    const summary = screen.getByRole("region", { name: "Score Summary" });
    expect(within(summary).getByText("60%")).toBeInTheDocument();
    expect(within(summary).getByText("Letter Grade: C")).toBeInTheDocument();
    expect(within(summary).getByText("Late Penalty (40%)")).toBeInTheDocument();
    expect(screen.getByText(/Due 2026-09-01$/)).toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect(session?.finalGrades.s1?.totalScore).toMatchObject({ rawScore: 20, finalScore: 12, percentage: 60, penaltyApplied: true, daysLate: 2 });
    expect(session?.gradeBook?.grades.s1?.p1).toMatchObject({ rawScore: 20, adjustedScore: 12, percentage: 60, letterGrade: "C" });

    show("gradebook");
    await waitFor(() => expect(row("s1").querySelector(".gradebook-mark")?.textContent).toBe("12/20"));
    expect(row("s1").querySelector(".gradebook-mark-percent")?.textContent).toBe("60% (C)");

    show("class-manager");
    await waitFor(() => expect(within(row("s1")).getByText("Final")).toBeTruthy());
    const csv = await savedText(async () => {
      const menu = screen.getAllByRole("button", { name: "Export" }).find((button) => button.getAttribute("aria-haspopup") === "menu");
      await user.click(menu as HTMLElement);
      await user.click(screen.getByRole("menuitem", { name: "Class grades as CSV\u2026" }));
    });
    expect(csv.split("\r\n")[1]).toContain('"12/20","C","60%"');

    const report = await savedText(() => user.click(within(row("s1")).getByRole("button", { name: "Export" })));
    expect(report).toContain("12.0 / 20 (60.0%)");
    expect(report).toContain("📅 Late Submission Policy Applied");
    expect(report).toContain("Raw Score: 20.0/20 → Final Score: 12.0/20");
  });
});
