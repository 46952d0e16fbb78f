import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import type { AssessmentStore } from "../../foundation/assessment/assessmentStore";
import { useAssessment, useAssessmentStore, type AssessmentState } from "../../foundation/assessment/useAssessment";
import { writesDuring } from "../../foundation/testing/writesDuring";
import type { FakeHostBridge } from "../../foundation/bridge/fakeHostBridge";
import type { ClassList, Student } from "../../foundation/model/class-list/classListTypes";
import type { GradingData } from "../../foundation/model/grading-record/gradingRecordTypes";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { SETTING } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";
import { setProjectFolder } from "../../foundation/project/projectSettings";
import { snapshotDigest } from "../../foundation/session/snapshotDigest";
import { stubEditorLayout } from "../../foundation/testing/editorLayout";
import { argsOf, hostWithSettings } from "../../foundation/testing/hostScript";
import { gradingRubricFromText } from "./details/gradingRubricFile";
import { GradingToolPage } from "./GradingToolPage";
import type * as MediaBrowser from "./media/mediaBrowser";
import { criterion, rubric } from "../../foundation/testing/testRubric";
import { readGradingRecord } from "../../foundation/model/grading-record/readGradingRecord";

// A picture is read as the test says: `reading` holds it back until released.
const pictures = vi.hoisted(() => ({ reading: null as Promise<void> | null }));
vi.mock("./media/mediaBrowser", async (original) => ({
  ...(await original<typeof MediaBrowser>()),
  prepareFeedbackImage: async (file: File) => {
    await pictures.reading;
    return { id: `img-${file.name}`, name: file.name, dataUrl: "data:image/png;base64,AA==", width: 1, height: 1, size: 1 };
  },
}));

let host: FakeHostBridge;
let session: AssessmentState | null = null;

const RUBRIC = rubric([criterion("c1", 10), criterion("c2", 10)], { assignmentInfo: { title: "Essay 1", description: "", totalPoints: 100 } });
const student = (id: string, name: string) => ({ id, name, email: `${id}@college.example`, component: "", program: "", level: "", campus: "", status: "" });
const CLASS: ClassList = {
  students: [student("s1", "Ana Diaz"), student("s2", "Ben Ode")],
  gradingProgress: [
    { status: "pending", gradeType: null, lastModified: null },
    { status: "pending", gradeType: null, lastModified: null },
  ],
  courseMetadata: { courseCode: "ENG1", courseName: "English", programType: "Degree" },
};
const BOOK: Gradebook = {
  projects: [
    { id: "p1", name: "Essay 12", weight: 50, maxPoints: 20 },
    { id: "p2", name: "Essay 1", weight: 50, maxPoints: 20 },
  ],
  students: [{ id: "s1", name: "Ana Diaz" }, { id: "s2", name: "Ben Ode" }],
  grades: {},
  metadata: {},
};

let store: AssessmentStore | null = null;

function Session() {
  const state = useAssessment();
  const own = useAssessmentStore();
  useEffect(() => {
    session = state;
    store = own;
  });
  const { setSharedRubric, initializeGradingSession, setClassList, setGradeBook, setActiveTab } = state;
  useEffect(() => {
    setSharedRubric(RUBRIC);
    setClassList(CLASS);
    setGradeBook(BOOK);
    initializeGradingSession(CLASS, RUBRIC);
    setActiveTab("grading-tool");
  }, [setSharedRubric, initializeGradingSession, setClassList, setGradeBook, setActiveTab]);
  return null;
}

function Page() {
  const { workspaceReady, activeTab, sharedRubric } = useAssessment();
  return workspaceReady && activeTab === "grading-tool" && sharedRubric !== null ? <GradingToolPage /> : null;
}

async function renderPage() {
  render(
    <AssessmentProvider>
      <Session />
      <Page />
    </AssessmentProvider>,
  );
  await screen.findByRole("heading", { name: "Ana Diaz" });
}

// The Grading Tool stays mounted while another page shows, as in the window.
function KeptPage() {
  const { workspaceReady, sharedRubric, activeTab } = useAssessment();
  if (!workspaceReady || sharedRubric === null) return null;
  return (
    <>
      <div hidden={activeTab !== "grading-tool"}>
        <GradingToolPage />
      </div>
      {activeTab === "class-manager" && <button type="button">On the Class Manager</button>}
    </>
  );
}

async function renderKeptPage() {
  render(
    <AssessmentProvider>
      <Session />
      <KeptPage />
    </AssessmentProvider>,
  );
  await screen.findByRole("heading", { name: "Ana Diaz" });
}

const larger = (name: string): string => `Open ${name} in a larger editor`;

/** Opens the larger editor of `name` (a criterion's comment or an overall feedback section) and types into it. */
async function typeInLargerEditor(name: string, words: string): Promise<HTMLElement> {
  await userEvent.click(screen.getByRole("button", { name: larger(name) }));
  const dialog = screen.getByRole("dialog", { name });
  // The larger editor is named as its dialog.
  await userEvent.click(within(dialog).getByRole("textbox", { name }));
  await userEvent.keyboard(words);
  return dialog;
}

const messages = (): string[] => argsOf(host, "show_message").map((args) => String(args.message));
const card = (name: string): HTMLElement => screen.getByRole("region", { name });

beforeAll(stubEditorLayout);

beforeEach(async () => {
  session = null;
  vi.spyOn(console, "info").mockImplementation(() => {});
  host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
  host.answer("confirm_dialog", () => true);
  settingsStore.removeItem(SETTING.gradingCriteriaView);
  settingsStore.removeItem(SETTING.selectedProjectId);
  settingsStore.removeItem("scoreharbour_overall_feedback_sections");
  window.scrollTo = vi.fn();
});

describe("the Grading Tool page", () => {
  it("grades in the Grid view, finalises into the exactly named column and moves on", async () => {
    await renderPage();
    const first = card("Criterion c1");
    await userEvent.click(within(first).getByRole("radio", { name: /Excellent/ }));
    expect(within(first).getByRole("radio", { name: /Excellent/ })).toHaveAttribute("aria-checked", "true");
    await userEvent.click(within(card("Criterion c2")).getByRole("radio", { name: /Proficient/ }));
    expect(screen.getByText("2 of 2 graded")).toBeInTheDocument();
    expect(screen.getByTestId("grading-final-score")).toHaveTextContent("17");

    await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect(session?.getGradeStatus("s1")).toBe("final");
    expect((session?.gradeBook?.grades as Record<string, Record<string, unknown>>).s1?.p2).toMatchObject({ rawScore: 17, percentage: 85 });
    expect(screen.getByText("0 of 2 graded")).toBeInTheDocument();
  });

  it("a level pick is two writes (the draft, then the copy into the session); Finalize & Next is one, with the class's progress in it", async () => {
    await renderPage();
    const pick = await writesDuring(store as AssessmentStore, async () => {
      await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
      await act(async () => {
        await new Promise((resolve) => setTimeout(resolve, 1200));
      });
    });
    expect(pick).toBe(2);
    expect(session?.classList?.gradingProgress[0]).toMatchObject({ status: "completed_draft" });
    const finalize = await writesDuring(store as AssessmentStore, async () => {
      await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
      await screen.findByRole("heading", { name: "Ben Ode" });
    });
    expect(finalize).toBe(1);
    expect(session?.classList?.gradingProgress[0]).toMatchObject({ status: "completed_final", gradeType: "final" });
  });

  it("a column chosen in the selector and a comment added to a criterion's bank are one write each", async () => {
    await renderPage();
    const selector = screen.getByRole("combobox", { name: "Grade Book Project" });
    expect(await writesDuring(store as AssessmentStore, () => fireEvent.change(selector, { target: { value: "p1" } }))).toBe(1);
    expect(session?.gradeBook?.metadata.selectedProjectId).toBe("p1");
    expect(settingsStore.getItem(SETTING.selectedProjectId)).toBe("p1");
    const first = card("Criterion c1");
    await userEvent.click(within(first).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(within(first).getByRole("button", { name: /\+ Strengths \(0\)/ }));
    const field = within(first).getByRole("textbox", { name: "Add a new strengths comment" });
    await userEvent.type(field, "Clear thesis");
    // Only the bank's write, counted over the key alone: the comment it adds to the record is the draft's, 400 ms later.
    expect(await writesDuring(store as AssessmentStore, () => fireEvent.keyDown(field, { key: "Enter" }))).toBe(1);
    expect(session?.sharedRubric?.criteria[0]?.feedbackLibrary?.strengths).toEqual(["Clear thesis"]);
  });

  it("a rubric file loaded on the page without a rubric is one write, and grading starts on it", async () => {
    function Bare() {
      const state = useAssessment();
      const own = useAssessmentStore();
      useEffect(() => {
        session = state;
        store = own;
      });
      const { setActiveTab } = state;
      useEffect(() => setActiveTab("grading-tool"), [setActiveTab]);
      return state.workspaceReady && state.activeTab === "grading-tool" ? <GradingToolPage /> : null;
    }
    render(
      <AssessmentProvider>
        <Bare />
      </AssessmentProvider>,
    );
    await screen.findByRole("heading", { name: "No Rubric Loaded" });
    const file = new File([JSON.stringify(RUBRIC)], "essay.json", { type: "application/json" });
    const writes = await writesDuring(store as AssessmentStore, async () => {
      await userEvent.upload(screen.getByTestId("grading-rubric-input"), file);
      await screen.findByRole("region", { name: "Criterion c1" });
    });
    expect(writes).toBe(1);
    expect(session?.sharedRubric?.criteria.map((entry) => entry.id)).toEqual(["c1", "c2"]);
    expect(messages()).toContain('Rubric "Essay 1" loaded successfully!');
  });

  it("a column stored in the settings is shown and graded into without the page writing it into a saved session's grade book", async () => {
    settingsStore.setItem(SETTING.selectedProjectId, "p1");
    await renderPage();
    const selector = screen.getByRole("combobox", { name: "Grade Book Project" });
    expect(selector).toHaveValue("p1");
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 100));
    });
    expect(session?.gradeBook?.metadata.selectedProjectId ?? null).toBeNull();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect(Object.keys(session?.gradeBook?.grades.s1 ?? {})).toEqual(["p1"]);
  });

  it("the Grade Book Project selector shows the column Finalize writes into, and N/A writes none", async () => {
    await renderPage();
    const selector = screen.getByRole("combobox", { name: "Grade Book Project" });
    // Nothing chosen yet: the grade goes to the column named like the assignment, and the selector says so.
    expect(selector).toHaveValue("p2");
    fireEvent.change(selector, { target: { value: "na" } });
    expect(selector).toHaveValue("na");
    // Kept by the grade book itself, so it travels with the session (a restart, a document opened).
    expect(session?.gradeBook?.metadata.selectedProjectId).toBe("na");
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect(session?.getGradeStatus("s1")).toBe("final");
    expect(session?.gradeBook?.grades.s1?.p2 ?? null).toBeNull();
  });

  it("the next student's draft carries no score or finalising time of the student graded before", async () => {
    await renderPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    await userEvent.click(within(card("Criterion c2")).getByRole("radio", { name: /Developing/ }));
    await waitFor(() => expect(session?.loadDraft("s2")).not.toBeNull());
    expect(session?.loadDraft("s2")).not.toHaveProperty("totalScore");
    expect(session?.loadDraft("s2")).not.toHaveProperty("finalizedAt");
  });

  it("a hand-made rubric, from a file or a session file, whose level lists hold entries that are no levels grades with its real levels", async () => {
    await renderPage();
    const levels = [null, "x", ...RUBRIC.rubricLevels];
    const file = { ...RUBRIC, rubricLevels: levels, groups: [{ id: "g", name: "G", levels: [null, RUBRIC.rubricLevels[2]] }], criteria: [RUBRIC.criteria[0], { ...RUBRIC.criteria[1], groupId: "g" }] };
    const read = gradingRubricFromText(JSON.stringify(file));
    if (!("rubric" in read)) throw new Error(read.error);
    act(() => session?.setSharedRubric(read.rubric));
    act(() => session?.setSharedRubric(file as unknown as typeof RUBRIC));
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    expect(within(card("Criterion c1")).getAllByRole("radio")).toHaveLength(3);
    expect(within(card("Criterion c2")).getAllByRole("radio")).toHaveLength(1);
    expect(screen.getByText("1 of 2 graded")).toBeInTheDocument();
  });

  it("finalises into the grade book with a rubric from an older session file that has no assignment details", async () => {
    await renderPage();
    act(() => session?.setSharedRubric({ criteria: RUBRIC.criteria, rubricLevels: RUBRIC.rubricLevels } as unknown as typeof RUBRIC));
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect((session?.gradeBook?.grades as Record<string, Record<string, unknown>>).s1?.p2).toMatchObject({ rawScore: 9 });
    await userEvent.click(screen.getByRole("button", { name: /Student & assignment details/ }));
    expect(screen.getByRole("heading", { name: "Current Rubric: Untitled rubric" })).toBeInTheDocument();
  });

  it("Editor view: a criterion without level cells (an older session file) is graded by the levels' shares", async () => {
    settingsStore.setItem(SETTING.gradingCriteriaView, "editor");
    await renderPage();
    const bare = { ...criterion("c1", 10), levels: undefined } as unknown as (typeof RUBRIC.criteria)[number];
    act(() => session?.setSharedRubric({ ...RUBRIC, criteria: [bare] }));
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    expect(screen.getByTestId("grading-final-score")).toHaveTextContent("9");
  });

  it("adjusts points within the level's range and keeps them when the same level is pressed again", async () => {
    await renderPage();
    const first = card("Criterion c1");
    await userEvent.click(within(first).getByRole("radio", { name: /Developing/ }));
    expect(within(first).getByRole("spinbutton", { name: "Adjust points for Criterion c1" })).toHaveValue(7);
    expect(within(first).getByText("Valid range: 7\u20137")).toBeInTheDocument();
    await userEvent.click(within(first).getByRole("radio", { name: /Excellent/ }));
    expect(within(first).getByText("Valid range: 9\u201310")).toBeInTheDocument();
    fireEvent.change(within(first).getByRole("spinbutton"), { target: { value: "25" } });
    fireEvent.blur(within(first).getByRole("spinbutton"));
    expect(within(first).getByRole("spinbutton")).toHaveValue(10);
    await userEvent.click(within(first).getByRole("radio", { name: /Excellent/ }));
    expect(within(first).getByRole("spinbutton")).toHaveValue(10);
  });

  it("Adjust Points keeps what is typed and pulls it into the range when left or on Enter", async () => {
    const levelled = criterion("c1", 20, { levels: { dev: { description: "", pointRange: "14" }, pro: { description: "", pointRange: "16" }, exc: { description: "", pointRange: "18" } } });
    await renderPage();
    // c2 of 5 points: Developing (0.7) and Proficient (0.8) are both worth 4.
    act(() => session?.setSharedRubric({ ...RUBRIC, criteria: [levelled, criterion("c2", 5)] }));
    await userEvent.click(within(card("Criterion c2")).getByRole("radio", { name: /Developing/ }));
    expect(within(card("Criterion c2")).getByText("Valid range: 4\u20134")).toBeInTheDocument();
    const first = card("Criterion c1");
    await userEvent.click(within(first).getByRole("radio", { name: /Excellent/ }));
    expect(within(first).getByText("Valid range: 18\u201320")).toBeInTheDocument();
    const field = within(first).getByRole("spinbutton");
    // Typed key by key: "1" is below the range, yet the field keeps it until the grader is done.
    for (const [typed, finish, shown] of [
      ["19", "blur", 19],
      ["18.5", "Enter", 18.5],
      ["25", "blur", 20],
      ["3", "Enter", 18],
    ] as const) {
      await userEvent.clear(field);
      await userEvent.type(field, typed);
      expect(field).toHaveValue(Number(typed));
      if (finish === "blur") await userEvent.tab();
      else await userEvent.keyboard("{Enter}");
      expect(field).toHaveValue(shown);
      await waitFor(() => expect(session?.loadDraft("s1")?.rubricGrading.c1?.customPoints).toBe(shown));
    }
  });

  it("Quick view: the arrows step through the levels from the keyboard and the preview shows the pointed level", async () => {
    settingsStore.setItem(SETTING.gradingCriteriaView, "quick");
    await renderPage();
    const first = card("Criterion c1");
    expect(within(first).getByText("Not graded")).toBeInTheDocument();
    within(first).getByRole("button", { name: "Higher level for Criterion c1" }).focus();
    await userEvent.keyboard("{Enter}");
    expect(within(first).getByRole("radio", { name: "Developing" })).toHaveAttribute("aria-checked", "true");
    await userEvent.keyboard(" ");
    expect(within(first).getByRole("radio", { name: "Proficient" })).toHaveAttribute("aria-checked", "true");
    expect(within(first).getByRole("button", { name: "Lower level for Criterion c1" })).toBeEnabled();
    fireEvent.focus(within(first).getByRole("radio", { name: "Excellent" }));
    expect(within(first).getByText("Preview")).toBeInTheDocument();
    fireEvent.blur(within(first).getByRole("radio", { name: "Excellent" }));
    expect(within(first).queryByText("Preview")).toBeNull();
    await userEvent.click(within(first).getByRole("button", { name: "Add Feedback" }));
    expect(within(first).getByRole("textbox", { name: "Feedback for Criterion c1" })).toBeInTheDocument();
    expect(within(first).getByRole("button", { name: "Hide Feedback" })).toBeInTheDocument();
  });

  it("Editor view: one criterion at a time, level cards chosen from the keyboard, criterion navigation", async () => {
    settingsStore.setItem(SETTING.gradingCriteriaView, "editor");
    await renderPage();
    expect(screen.queryByRole("region", { name: "Criterion c2" })).toBeNull();
    const cards = within(card("Criterion c1")).getAllByRole("radio");
    cards[1]?.focus();
    await userEvent.keyboard("{Enter}");
    expect(cards[1]).toHaveAttribute("aria-checked", "true");
    const nav = screen.getByRole("tablist", { name: "Criteria" });
    expect(within(nav).getAllByRole("tab")[0]).toHaveAttribute("aria-selected", "true");
    const navigation = document.querySelector<HTMLElement>(".qz-criterion-nav");
    if (navigation === null) throw new Error("no criterion navigation");
    await userEvent.click(within(navigation).getByRole("button", { name: /^Next$/ }));
    expect(screen.getByRole("region", { name: "Criterion c2" })).toBeInTheDocument();
    expect(screen.getByText("2 of 2")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("tab", { name: /graded/ }));
    expect(screen.getByRole("region", { name: "Criterion c1" })).toBeInTheDocument();
    expect(settingsStore.getItem(SETTING.gradingCriteriaView)).toBe("editor");
  });

  it("saves a draft 400 ms after a change, and the late override and extension change the final score", async () => {
    await renderPage();
    // A student only looked at gets no draft.
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 500));
    });
    expect(session?.getGradeStatus("s1")).toBe("none");
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(within(card("Criterion c2")).getByRole("radio", { name: /Excellent/ }));
    await waitFor(() => expect(session?.getGradeStatus("s1")).toBe("draft"));
    await userEvent.click(screen.getByRole("radio", { name: "24 hours late (1 day) \u2014 20% penalty" }));
    expect(screen.getByTestId("grading-final-score")).toHaveTextContent("14");
    expect(screen.getByText("Late Penalty (20%)")).toBeInTheDocument();
    expect(screen.getByText("20% deduction")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("checkbox", { name: "Extension approved (≥24h before due)" }));
    expect(screen.getByTestId("grading-final-score")).toHaveTextContent("18");
    await waitFor(() => expect(session?.loadDraft("s1")?.metadata.hasApprovedExtension).toBe(true));
  });

  it("a changed due date in Assignment Details replaces the record's due time; an emptied due time gets it back", async () => {
    await renderPage();
    await userEvent.click(screen.getByRole("button", { name: /Student & assignment details/ }));
    const due = (): HTMLInputElement => screen.getByLabelText("Due date and time");
    act(() => session?.updateAssignmentPromptFormData("dueDateCustom", "2026-03-01"));
    await waitFor(() => expect(due()).toHaveValue("2026-03-01 23:59"));
    act(() => session?.updateAssignmentPromptFormData("dueDateCustom", "2026-03-05T10:00"));
    await waitFor(() => expect(due()).toHaveValue("2026-03-05 10:00"));
    fireEvent.change(due(), { target: { value: "" } });
    await waitFor(() => expect(due()).toHaveValue("2026-03-05 10:00"));
    fireEvent.change(due(), { target: { value: "2026-03-07T09:00" } });
    expect(due()).toHaveValue("2026-03-07 09:00");
    expect(screen.getByText(/Due 2026-03-07/)).toBeInTheDocument();
  });

  it("moving from a student with a late override to one with nothing saved shows On time and no extension", async () => {
    await renderPage();
    await userEvent.click(screen.getByRole("radio", { name: "48 hours late (2 days) \u2014 40% penalty" }));
    await userEvent.click(screen.getByRole("checkbox", { name: "Extension approved (≥24h before due)" }));
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect(screen.getByRole("radio", { name: "On time (use timestamps)" })).toBeChecked();
    expect(screen.getByRole("checkbox", { name: "Extension approved (≥24h before due)" })).not.toBeChecked();
    await waitFor(() => expect(session?.loadDraft("s1")?.metadata).toMatchObject({ lateOverrideDays: 2, hasApprovedExtension: true }));
  });

  it("the AI prompt is emptied when the current late policy changes", async () => {
    await renderPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(screen.getByRole("button", { name: "Generate AI Prompt" }));
    expect(screen.getByRole("textbox", { name: "AI feedback prompt" })).toBeInTheDocument();
    act(() => session?.setCurrentLatePolicy({ ...session.currentLatePolicy, id: "late-strict", name: "Strict" }));
    await waitFor(() => expect(screen.queryByRole("textbox", { name: "AI feedback prompt" })).toBeNull());
  });

  it("Finalize & Next on the last student completes the session", async () => {
    await renderPage();
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await waitFor(() => expect(messages()).toContain("Grading session completed! All students have been graded."));
    expect(session?.activeTab).toBe("class-manager");
    expect(session?.getGradeStatus("s2")).toBe("final");
  });

  it("the batch card moves no one while the batch is not running (paused or completed), as the header's buttons", async () => {
    await renderPage();
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    const batchCard = screen.getByRole("region", { name: "Batch Session Active" });
    expect(within(batchCard).getByRole("button", { name: "Previous" })).toBeEnabled();
    act(() => session?.setGradingSession((current) => ({ ...current, active: false })));
    expect(within(batchCard).getByRole("button", { name: "Previous" })).toBeDisabled();
    expect(within(batchCard).getByRole("button", { name: "Next" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Previous Student" })).toBeDisabled();
  });

  it("the Score Summary says a draft is saved only once there is one: a student only looked at has none", async () => {
    await renderPage();
    const summary = screen.getByRole("region", { name: /Score Summary/ });
    expect(within(summary).queryByText(/Draft Auto-saved/)).toBeNull();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    expect(await within(summary).findByText("\u2714 Draft Auto-saved")).toBeInTheDocument();
  });

  it("a finalised student shown again makes no draft; an edit makes one beside the final grade, which opens next time, marked", async () => {
    await renderPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    await userEvent.click(screen.getByRole("button", { name: "Previous Student" }));
    await screen.findByRole("heading", { name: "Ana Diaz" });
    expect(screen.getByText("\u2714 Final Grade Saved")).toBeInTheDocument();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 500));
    });
    expect(session?.loadDraft("s1")).toBeNull();
    await userEvent.click(within(card("Criterion c2")).getByRole("radio", { name: /Developing/ }));
    await waitFor(() => expect(session?.loadDraft("s1")).not.toBeNull());
    expect(session?.getGradeStatus("s1")).toBe("final");
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    await userEvent.click(screen.getByRole("button", { name: "Previous Student" }));
    await screen.findByRole("heading", { name: "Ana Diaz" });
    expect(within(card("Criterion c2")).getByRole("radio", { name: /Developing/ })).toHaveAttribute("aria-checked", "true");
    expect(screen.getByText(/Showing the draft saved after the final grade/)).toBeInTheDocument();
  });

  it("Finalize & Next without a student saves nothing and says so", async () => {
    await renderPage();
    act(() => session?.setCurrentStudent(null));
    await userEvent.click(screen.getByRole("button", { name: "Finalize & Next" }));
    await waitFor(() => expect(messages()).toContain("No student selected for finalizing."));
    expect(session?.finalGrades).toEqual({});
    expect(session?.activeTab).toBe("grading-tool");
  });

  it("the larger editor saves the comment, Cancel and Escape leave it", async () => {
    await renderPage();
    const first = card("Criterion c1");
    await userEvent.click(within(first).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(within(first).getByRole("button", { name: "Open Feedback for Criterion c1 in a larger editor" }));
    const dialog = screen.getByRole("dialog", { name: "Feedback for Criterion c1" });
    await userEvent.click(within(dialog).getByRole("textbox", { name: "Feedback for Criterion c1" }));
    await userEvent.keyboard("Praise");
    await userEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(within(first).getByRole("textbox", { name: "Feedback for Criterion c1" })).toHaveTextContent(/^$/);
    await userEvent.click(within(first).getByRole("button", { name: "Open Feedback for Criterion c1 in a larger editor" }));
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    await userEvent.click(within(first).getByRole("button", { name: "Open Feedback for Criterion c1 in a larger editor" }));
    await userEvent.click(screen.getByRole("dialog").querySelector(".ProseMirror") as HTMLElement);
    await userEvent.keyboard("Praise");
    await userEvent.click(screen.getByRole("button", { name: "Save & Close" }));
    expect(within(first).getByRole("textbox", { name: "Feedback for Criterion c1" })).toHaveTextContent("Praise");
  });

  it("a page shown from the window's menu while the larger editor is open can be used, and the editor comes back with what was typed", async () => {
    await renderKeptPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(within(card("Criterion c1")).getByRole("button", { name: "Open Feedback for Criterion c1 in a larger editor" }));
    await userEvent.click(screen.getByRole("dialog").querySelector(".ProseMirror") as HTMLElement);
    await userEvent.keyboard("Half written");
    act(() => session?.setActiveTab("class-manager"));
    const other = await screen.findByRole("button", { name: "On the Class Manager" });
    expect(other.closest("[inert]")).toBeNull();
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => session?.setActiveTab("grading-tool"));
    const dialog = await screen.findByRole("dialog", { name: "Feedback for Criterion c1" });
    expect(dialog.querySelector(".ProseMirror")).toHaveTextContent("Half written");
  });

  it("the larger editor's Image box goes with the editor when another page is shown; given while the editor is there, the picture is in it", async () => {
    await renderKeptPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    const dialog = await typeInLargerEditor("Feedback for Criterion c1", "Arc");
    const askImage = async (): Promise<HTMLInputElement> => {
      await userEvent.click(within(screen.getByRole("dialog", { name: "Feedback for Criterion c1" })).getByRole("button", { name: "Add Image" }));
      const box = await screen.findByRole("dialog", { name: "ScoreHarbour" });
      const input = within(box).getByRole<HTMLInputElement>("textbox");
      await userEvent.type(input, "https://example.edu/arc.png");
      return input;
    };
    await askImage();
    expect(dialog).toBeInTheDocument();
    act(() => session?.setActiveTab("class-manager"));
    const other = await screen.findByRole("button", { name: "On the Class Manager" });
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "ScoreHarbour" })).toBeNull());
    expect(other.closest("[inert]")).toBeNull();

    act(() => session?.setActiveTab("grading-tool"));
    const back = await screen.findByRole("dialog", { name: "Feedback for Criterion c1" });
    expect(back.querySelector("img")).toBeNull();
    await askImage();
    await userEvent.keyboard("{Enter}");
    await waitFor(() => expect(back.querySelector("img")).toHaveAttribute("src", "https://example.edu/arc.png"));
    await userEvent.click(within(back).getByRole("button", { name: "Save & Close" }));
    await waitFor(() => expect(session?.loadDraft("s1")?.rubricGrading.c1?.customComments).toContain('<img src="https://example.edu/arc.png">'));
  });

  it("a criterion's comments file of an older record whose frame notes have no ids comes back into those notes", async () => {
    settingsStore.setItem(SETTING.gradingCriteriaView, "editor");
    await renderPage();
    const older = { criterionId: "c1", selectedLevel: "exc", customComments: "", frameNotes: [{ frame: "12", note: "Arc dips" }] };
    act(() => session?.saveDraft("s2", { ...session.gradingData, student: student("s2", "Ben Ode"), rubricGrading: { c1: older } }));
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    let saved: unknown = null;
    host.answerRaw("save_download", async (body) => {
      saved = JSON.parse(new TextDecoder().decode(body instanceof Blob ? await body.arrayBuffer() : body));
      return "/exports/criterion-comments-criterion-c1.json";
    });
    const first = card("Criterion c1");
    await userEvent.click(within(first).getByRole("button", { name: "Export comments for Criterion c1" }));
    await waitFor(() => expect(saved).not.toBeNull());
    const file = saved as { frameNotes: { id: string; frame: string; note: string }[] };
    expect(file.frameNotes).toMatchObject([{ frame: "12", note: "Arc dips" }]);
    const returned = { ...file, frameNotes: file.frameNotes.map((note) => ({ ...note, note: "Your arc dips at frame 12." })) };
    await userEvent.click(within(first).getByRole("button", { name: "Import comments for Criterion c1" }));
    fireEvent.change(within(first).getByRole("textbox", { name: "Pasted comments JSON for Criterion c1" }), { target: { value: JSON.stringify(returned) } });
    await userEvent.click(within(first).getByRole("button", { name: "Import pasted JSON" }));
    expect(within(first).getByText("Updated 1 frame note.")).toBeInTheDocument();
    await waitFor(() => expect(session?.loadDraft("s2")?.rubricGrading.c1?.frameNotes).toMatchObject([{ id: file.frameNotes[0]?.id, frame: "12", note: "Your arc dips at frame 12." }]));
  });

  it("the AI feedback card comes before the overall feedback, and both before the video links", async () => {
    await renderPage();
    const headings = screen.getAllByRole("heading").map((h) => h.textContent ?? "");
    const at = (label: string) => headings.findIndex((t) => t.includes(label));
    expect(at("AI Feedback Generator")).toBeGreaterThanOrEqual(0);
    expect(at("AI Feedback Generator")).toBeLessThan(at("Overall Feedback"));
    expect(at("Overall Feedback")).toBeLessThan(at("Video Links"));
  });

  it("a switched-off overall feedback section keeps its text, is stored off and shows the text again when switched on", async () => {
    await renderPage();
    act(() => session?.saveDraft("s2", { ...session.gradingData, student: student("s2", "Ben Ode"), feedback: { general: "", strengths: "<p>Clear arcs</p>", improvements: "" } }));
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect(screen.getByRole("textbox", { name: "Key strengths" })).toHaveTextContent("Clear arcs");
    const include = screen.getByRole("checkbox", { name: "Include Key strengths" });
    await userEvent.click(include);
    expect(screen.getByText("Key strengths — turned off (not included in the report or AI prompt)")).toBeInTheDocument();
    expect(screen.queryByRole("textbox", { name: "Key strengths" })).toBeNull();
    expect(JSON.parse(settingsStore.getItem("scoreharbour_overall_feedback_sections") ?? "{}")).toEqual({ general: true, strengths: false, improvements: true });
    await userEvent.click(include);
    expect(screen.getByRole("textbox", { name: "Key strengths" })).toHaveTextContent("Clear arcs");
  });

  it("video links of a hand-made session file with a title or date that is no text are listed, and one added without a title is a Video Link", async () => {
    await renderPage();
    const odd = [
      { id: 1, url: "https://video.example/a", title: { text: "x" }, addedDate: ["2026"] },
      { url: "video.example/b", title: 7 },
      { url: "video.example/d", title: "No id either" },
      { id: 1, url: "video.example/e", title: "Same id" },
      "not a link",
    ];
    const errors = vi.spyOn(console, "error");
    // As the file comes in: read once, where it is opened.
    const { videoLinks } = readGradingRecord({ videoLinks: odd });
    act(() => session?.saveDraft("s2", { ...session.gradingData, student: student("s2", "Ben Ode"), videoLinks }));
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    const links = within(card("Video Links"));
    expect(links.getByRole("link", { name: "https://video.example/a" })).toBeInTheDocument();
    expect(links.getByText("7")).toBeInTheDocument();
    await userEvent.type(links.getByRole("textbox", { name: "Video address" }), "https://video.example/c");
    await userEvent.click(links.getByRole("button", { name: "Add Link" }));
    expect(links.getByText("Video Link")).toBeInTheDocument();
    expect(links.getAllByRole("listitem")).toHaveLength(5);
    // Links without an id, or sharing one, are still rows of their own.
    expect(errors.mock.calls.filter(([message]) => String(message).includes("unique \"key\""))).toEqual([]);
  });

  it("a bank comment is added to the comment as a bullet and to the rubric's list", async () => {
    await renderPage();
    const first = card("Criterion c1");
    await userEvent.click(within(first).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(within(first).getByRole("button", { name: /\+ Strengths \(0\)/ }));
    await userEvent.type(within(first).getByRole("textbox", { name: "Add a new strengths comment" }), "Clear thesis{Enter}");
    await waitFor(() => expect(session?.sharedRubric?.criteria[0]?.feedbackLibrary?.strengths).toEqual(["Clear thesis"]));
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    await waitFor(() => expect(within(first).getByRole("textbox", { name: "Feedback for Criterion c1" })).toHaveTextContent("Clear thesis"));
  });
  it("a feedback file still being sent when the grader moves on stays with the student it was dropped for", async () => {
    setProjectFolder("/courses/eng1");
    let release = (): void => {};
    const sent = new Promise<void>((resolve) => {
      release = resolve;
    });
    host.answerRaw("add_feedback_file", async (_body, headers) => {
      await sent;
      return { path: `/courses/eng1/Feedback Files/${headers["x-student"]}/${headers["x-filename"]}`, fileName: headers["x-filename"], size: 1 };
    });
    await renderPage();
    fireEvent.drop(screen.getByRole("region", { name: "Feedback files" }), {
      dataTransfer: { types: ["Files"], files: [new File(["v"], "essay.mp4", { type: "video/mp4" })] },
    });
    await waitFor(() => expect(host.calls.some((call) => call.kind === "invokeRaw" && call.command === "add_feedback_file")).toBe(true));
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    await act(async () => {
      release();
      await sent;
    });
    await waitFor(() => expect(session?.loadDraft("s1")?.attachments).toEqual([expect.objectContaining({ name: "essay.mp4" })]));
    expect(within(screen.getByRole("region", { name: "Feedback files" })).queryByText("essay.mp4")).toBeNull();
    setProjectFolder("");
  });
});

describe("every change lands on the student it was given for", () => {
  const finalizeButton = (): HTMLElement => screen.getByRole("button", { name: "Finalize & Next" });

  it.each<[string, () => Promise<void>, string]>([
    ["a double click on Finalize & Next finalises the student shown, once", () => userEvent.dblClick(finalizeButton()), "Ben Ode"],
    // Start batch grading opens this page under the pointer: its second press lands on Finalize & Next.
    ["the second press of a double click that opened the page does nothing", () => Promise.resolve(void fireEvent.click(finalizeButton(), { detail: 2 })), "Ana Diaz"],
  ])("%s", async (_case, press, shownAfter) => {
    await renderPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await press();
    await screen.findByRole("heading", { name: shownAfter });
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 500));
    });
    expect(session?.getGradeStatus("s2")).toBe("none");
    expect(Object.keys(session?.finalGrades ?? {})).toEqual(shownAfter === "Ben Ode" ? ["s1"] : []);
    expect(session?.gradingSession.currentStudentIndex).toBe(shownAfter === "Ben Ode" ? 1 : 0);
  });

  it("Finalize & Next scrolls to the top once the next student is shown", async () => {
    await renderPage();
    const shownAtScroll: string[] = [];
    const scroll = vi.fn<(options?: ScrollToOptions) => void>(() => void shownAtScroll.push(screen.getByRole("heading", { level: 1 }).textContent ?? ""));
    window.scrollTo = scroll;
    await userEvent.click(finalizeButton());
    await screen.findByRole("heading", { name: "Ben Ode" });
    await waitFor(() => expect(shownAtScroll).toEqual(["Ben Ode"]));
    expect(scroll).toHaveBeenCalledWith({ top: 0, behavior: "smooth" });
  });

  async function importComment(words: string): Promise<void> {
    const row = card("Criterion c1");
    await userEvent.click(within(row).getByRole("button", { name: "Import comments for Criterion c1" }));
    const file = { type: "scoreharbour-criterion-comments", version: 1, criterion: { id: "c1" }, comments: `<p>${words}</p>`, frameNotes: [] };
    fireEvent.change(within(row).getByRole("textbox", { name: "Pasted comments JSON for Criterion c1" }), { target: { value: JSON.stringify(file) } });
    await userEvent.click(within(row).getByRole("button", { name: "Import pasted JSON" }));
    await userEvent.click(within(row).getByRole("button", { name: "Import anyway" }));
    await within(row).findByText("Updated the comment.");
  }

  it("the comments-file row starts clean for the next student, and Ana's import stays Ana's", async () => {
    const ben = { criterionId: "c1", selectedLevel: "pro", customComments: "<p>Ben's own words</p>" };
    await renderPage();
    act(() => session?.saveDraft("s2", { ...session.gradingData, student: student("s2", "Ben Ode"), rubricGrading: { c1: ben } }));
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await importComment("Ana's polished words");
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    const row = card("Criterion c1");
    expect(within(row).queryByText("Updated the comment.")).toBeNull();
    expect(within(row).queryByRole("button", { name: "Undo import" })).toBeNull();
    expect(within(row).getByRole("textbox", { name: "Feedback for Criterion c1" })).toHaveTextContent("Ben's own words");
    await waitFor(() => expect(session?.loadDraft("s1")?.rubricGrading.c1?.customComments).toBe("<p>Ana's polished words</p>"));
  });

  it.each([
    ["a comment that is no text and notes that are no list", { type: "scoreharbour-criterion-comments", criterion: { id: "c1" }, comments: 5, frameNotes: "Your arc dips" }, "The file has no comments or frame notes in it."],
    ["another program's file", { type: "notes", comments: "<p>Polished</p>" }, "That is not a criterion comments file exported from the Grading Tool."],
    ["a file cut off", '{"type": "scoreharbour-criterion-comments", "comments": "<p>Polished', "That does not look like a criterion comments file (no JSON found)."],
  ])("a malformed comments file (%s) is refused on its row with a clear message and changes nothing", async (_case, file, message) => {
    await renderPage();
    const row = card("Criterion c1");
    await userEvent.click(within(row).getByRole("radio", { name: /Excellent/ }));
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 1200));
    });
    const draft = session?.loadDraft("s1");
    const writes = await writesDuring(store as AssessmentStore, async () => {
      await userEvent.click(within(row).getByRole("button", { name: "Import comments for Criterion c1" }));
      fireEvent.change(within(row).getByRole("textbox", { name: "Pasted comments JSON for Criterion c1" }), { target: { value: typeof file === "string" ? file : JSON.stringify(file) } });
      await userEvent.click(within(row).getByRole("button", { name: "Import pasted JSON" }));
      expect(within(row).getByText(message)).toBeInTheDocument();
      await act(async () => {
        await new Promise((resolve) => setTimeout(resolve, 1200));
      });
    });
    expect(writes).toBe(0);
    expect(session?.loadDraft("s1")).toBe(draft);
    expect(within(row).queryByRole("button", { name: "Undo import" })).toBeNull();
    expect(within(row).getByRole("textbox", { name: "Feedback for Criterion c1" })).not.toHaveTextContent("Polished");
  });

  describe("the larger editor belongs to the student it was opened for", () => {
    const ben = (): Student => CLASS.students[1] as Student;
    const away = (page: "class-manager" | "gradebook", move: () => void) => () => {
      act(() => session?.setActiveTab(page));
      act(move);
      act(() => session?.setActiveTab("grading-tool"));
    };
    const criterionComment = (record: GradingData | null | undefined): string => record?.rubricGrading.c1?.customComments ?? "";
    const overall = (record: GradingData | null | undefined): string => record?.feedback.general ?? "";

    it.each<[string, string, (record: GradingData | null | undefined) => string, () => void]>([
      // The page behind the editor is inert to a person; a move can still come while it is shown.
      ["Finalize & Next while the page is shown", "Feedback for Criterion c1", criterionComment, () => void fireEvent.click(finalizeButton())],
      ["the Class Manager's Edit of another student", "Feedback for Criterion c1", criterionComment, away("class-manager", () => session?.openStudentForGrading(ben(), { assignmentFromRubric: true }))],
      ["a Grade Book cell of another student", "Feedback for Criterion c1", criterionComment, away("gradebook", () => session?.openStudentForGrading(ben(), { assignmentFromRubric: false }))],
      ["the batch's Next from another page", "Feedback for Criterion c1", criterionComment, away("class-manager", () => void session?.nextStudentInSession())],
      ["the Class Manager's Edit of another student, for Overall feedback", "Overall feedback", overall, away("class-manager", () => session?.openStudentForGrading(ben(), { assignmentFromRubric: true }))],
    ])("%s: the words typed go to that student and the editor closes; the next student's editor is their own", async (_case, name, wordsOf, move) => {
      await renderKeptPage();
      await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
      await typeInLargerEditor(name, "For Ana");
      move();
      await screen.findByRole("heading", { name: "Ben Ode" });
      expect(screen.queryByRole("dialog")).toBeNull();
      await waitFor(() => expect(wordsOf(session?.loadDraft("s1"))).toBe("<p>For Ana</p>"));
      expect(wordsOf(session?.loadFinalGrade("s1"))).toBe("");

      await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
      expect(screen.getByRole("textbox", { name })).toHaveTextContent(/^$/);
      const dialog = await typeInLargerEditor(name, "For Ben");
      expect(dialog.querySelector(".ProseMirror")).toHaveTextContent(/^For Ben$/);
      await userEvent.click(within(dialog).getByRole("button", { name: "Save & Close" }));
      expect(screen.getByRole("textbox", { name })).toHaveTextContent(/^For Ben$/);
      await waitFor(() => expect(wordsOf(session?.loadDraft("s2"))).toBe("<p>For Ben</p>"));
      expect(wordsOf(session?.loadDraft("s1"))).toBe("<p>For Ana</p>");
    });

    it("an editor only looked at closes with the student and writes nothing for them", async () => {
      await renderKeptPage();
      await userEvent.click(screen.getByRole("button", { name: larger("Overall feedback") }));
      away("class-manager", () => session?.openStudentForGrading(ben(), { assignmentFromRubric: true }))();
      await screen.findByRole("heading", { name: "Ben Ode" });
      expect(screen.queryByRole("dialog")).toBeNull();
      expect(session?.loadDraft("s1")).toBeNull();
    });

    it("grading started over while it is open: the editor closes and keeps nothing of the round that went", async () => {
      await renderKeptPage();
      await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
      await typeInLargerEditor("Feedback for Criterion c1", "For Ana");
      away("class-manager", () => session?.resetGradingState())();
      await screen.findByRole("heading", { name: "No student selected" });
      expect(screen.queryByRole("dialog")).toBeNull();
      await act(async () => {
        await new Promise((resolve) => setTimeout(resolve, 500));
      });
      expect(session?.drafts).toEqual({});
      expect(session?.finalGrades).toEqual({});
    });
  });

  it("a picture still being read when the grader moves on goes to the student it was dropped for", async () => {
    let release = (): void => {};
    pictures.reading = new Promise<void>((resolve) => {
      release = resolve;
    });
    try {
      await renderPage();
      await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
      fireEvent.drop(within(card("Criterion c1")).getByRole("group", { name: "Add images for Criterion c1" }), {
        dataTransfer: { types: ["Files"], items: [], files: [new File(["p"], "arc.png", { type: "image/png" })] },
      });
      await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
      await screen.findByRole("heading", { name: "Ben Ode" });
      await act(async () => {
        release();
        await pictures.reading;
      });
      await waitFor(() => expect(session?.loadDraft("s1")?.rubricGrading.c1?.images).toEqual([expect.objectContaining({ name: "arc.png" })]));
      await act(async () => {
        await new Promise((resolve) => setTimeout(resolve, 500));
      });
      expect(session?.loadDraft("s2")).toBeNull();
      expect(screen.queryByRole("img", { name: /Attachment 1/ })).toBeNull();
    } finally {
      pictures.reading = null;
    }
  });

  it("a level given a moment before the Class Manager or the Grade Book picks another student is kept as the draft of the student it was given for", async () => {
    await renderPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    act(() => session?.goToStudentInSession(session.gradingSession.classListData?.students[1]));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect(session?.loadDraft("s1")?.rubricGrading.c1?.selectedLevel).toBe("exc");
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 1200));
    });
    expect(session?.loadDraft("s2")).toBeNull();
    expect(session?.gradingData.student.id).toBe("s2");
    expect(session?.gradingData.rubricGrading.c1).toBeUndefined();
  });

  it("a level given a moment before grading starts over is not brought back into the new round", async () => {
    await renderPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    act(() => session?.resetGradingState());
    await screen.findByRole("heading", { name: "No student selected" });
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 1200));
    });
    expect(session?.drafts).toEqual({});
    expect(session?.gradingData.rubricGrading.c1?.selectedLevel ?? null).toBeNull();
  });

  it("a video address typed but not added stays with its student: the next student's fields are empty and Add Link adds nothing there", async () => {
    await renderPage();
    await userEvent.type(screen.getByRole("textbox", { name: "Video address" }), "https://video.example/ana");
    await userEvent.click(screen.getByRole("button", { name: "Next Student" }));
    await screen.findByRole("heading", { name: "Ben Ode" });
    expect(screen.getByRole("textbox", { name: "Video address" })).toHaveValue("");
    expect(screen.getByRole("button", { name: "Add Link" })).toBeDisabled();
  });

  it("what waits is written at once when asked (a save, a close), and nothing is written on its own after it", async () => {
    await renderPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    act(() => session?.flushHeldWork());
    expect(session?.loadDraft("s1")?.rubricGrading.c1?.selectedLevel).toBe("exc");
    expect(session?.gradingData.rubricGrading.c1?.selectedLevel).toBe("exc");
    expect(session?.sharedCourseDetails?.assignment).toMatchObject({ title: "Essay 1" });
    const saved = snapshotDigest(session?.getSessionSnapshot() ?? {});
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 1200));
    });
    expect(snapshotDigest(session?.getSessionSnapshot() ?? {})).toBe(saved);
  });

  it("a saved session opened again makes no drafts and changes nothing in the session", async () => {
    await renderPage();
    await userEvent.click(within(card("Criterion c1")).getByRole("radio", { name: /Excellent/ }));
    await userEvent.click(finalizeButton());
    await screen.findByRole("heading", { name: "Ben Ode" });
    await userEvent.click(screen.getByRole("button", { name: "Previous Student" }));
    await screen.findByRole("heading", { name: "Ana Diaz" });
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 1200));
    });
    const saved = JSON.stringify(session?.getSessionSnapshot());
    act(() => {
      session?.clearAllData();
      session?.importSession(JSON.parse(saved));
    });
    const opened = snapshotDigest(session?.getSessionSnapshot() ?? {});
    await screen.findByRole("heading", { name: "Ana Diaz" });
    expect(screen.getByText("\u2714 Final Grade Saved")).toBeInTheDocument();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 1200));
    });
    expect(session?.drafts).toEqual({});
    expect(snapshotDigest(session?.getSessionSnapshot() ?? {})).toBe(opened);
  });
});

describe("the timed session's warning", () => {
  // The page as the application root holds it: made again for a new session, also without a rubric.
  function AnyPage() {
    const { workspaceReady, activeTab, sessionGeneration } = useAssessment();
    return workspaceReady && activeTab === "grading-tool" ? <GradingToolPage key={sessionGeneration} /> : null;
  }

  it("shows again after Continue, and the expiry screen shows when the hour is over", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true, now: new Date("2031-01-06T09:00:00.000Z") });
    window.alert = vi.fn();
    try {
      render(
        <AssessmentProvider>
          <Session />
          <AnyPage />
        </AssessmentProvider>,
      );
      await screen.findByRole("heading", { name: "Ana Diaz" });
      act(() => session?.setSessionExpirationEnabled(true));
      const warning = () => screen.queryByRole("alertdialog", { name: "Session Warning" });
      await act(() => vi.advanceTimersByTimeAsync(56 * 60_000));
      await waitFor(() => expect(warning()).not.toBeNull());
      fireEvent.click(within(warning() as HTMLElement).getByRole("button", { name: "Continue" }));
      expect(warning()).toBeNull();
      await act(() => vi.advanceTimersByTimeAsync(60_000));
      await waitFor(() => expect(warning()).toHaveTextContent(/Your session will expire in/));
      fireEvent.click(within(warning() as HTMLElement).getByRole("button", { name: "Continue" }));
      await act(() => vi.advanceTimersByTimeAsync(4 * 60_000));
      await waitFor(() => expect(warning()).toHaveTextContent("Your session has expired for privacy protection."));
    } finally {
      vi.useRealTimers();
    }
  });
});
