import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import type { AssessmentStore } from "../../foundation/assessment/assessmentStore";
import { useAssessment, useAssessmentStore, type AssessmentState } from "../../foundation/assessment/useAssessment";
import type { FakeHostBridge } from "../../foundation/bridge/fakeHostBridge";
import type { ClassList } from "../../foundation/model/class-list/classListTypes";
import type { GradingData } from "../../foundation/model/grading-record/gradingRecordTypes";
import { settingsStore } from "../../foundation/persistence/settingsStore";
import { argsOf, hostWithSettings, settle } from "../../foundation/testing/hostScript";
import { writesDuring } from "../../foundation/testing/writesDuring";
import { labAndEssayBook } from "./gradebookFixture";
import { GradebookPage } from "./GradebookPage";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";

let host: FakeHostBridge;
let session: AssessmentState | null = null;
let store: AssessmentStore | null = null;

function Session({ book, classList }: { book: Gradebook | undefined; classList: ClassList | undefined }) {
  const state = useAssessment();
  const own = useAssessmentStore();
  const { setGradeBook, setClassList, setActiveTab } = state;
  useEffect(() => {
    session = state;
    store = own;
  });
  useEffect(() => {
    if (book !== undefined) setGradeBook(book);
    if (classList !== undefined) setClassList(classList);
    setActiveTab("gradebook");
  }, [book, classList, setGradeBook, setClassList, setActiveTab]);
  return null;
}

function Page() {
  const { workspaceReady, activeTab } = useAssessment();
  return workspaceReady && activeTab === "gradebook" ? <GradebookPage /> : null;
}

function renderPage(book?: Gradebook, classList?: ClassList) {
  render(
    <AssessmentProvider>
      <Session book={book} classList={classList} />
      <Page />
    </AssessmentProvider>,
  );
}

const messages = (): string[] => argsOf(host, "show_message").map((args) => String(args.message));
const sessionBook = (): Gradebook => session?.gradeBook as unknown as Gradebook;

const book = labAndEssayBook;

const cellOf = (studentId: string, itemIndex: number): HTMLElement => {
  const row = document.querySelector<HTMLElement>(`tr[data-student-id="${studentId}"]`);
  if (row === null) throw new Error(`no row ${studentId}`);
  return row.querySelectorAll<HTMLElement>("td.gradebook-cell")[itemIndex] as HTMLElement;
};
const finalOf = (studentId: string): string => document.querySelector(`tr[data-student-id="${studentId}"] .gradebook-final`)?.textContent ?? "";

beforeEach(async () => {
  session = null;
  store = null;
  vi.spyOn(console, "info").mockImplementation(() => {});
  host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
  host.answer("confirm_dialog", () => true);
});

describe("the Grade Book page", () => {
  it("records a typed mark, works out the course grade, and clears a mark with an empty field", async () => {
    const user = userEvent.setup();
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    expect(finalOf("s1")).toBe("80%A");

    await user.click(cellOf("s1", 0));
    await user.keyboard("23{Enter}");
    // The mark is written once the session guard has answered, after the key's own turn.
    await waitFor(() => expect(cellOf("s1", 0)).toHaveTextContent("23/4058% (F)"));
    expect(finalOf("s1")).toBe("69%C+");
    expect(sessionBook().grades.s1?.lab).toMatchObject({ rawScore: 23, percentage: 58, letterGrade: "F" });

    // An empty field never records a 0: it cancels on an empty cell ...
    await user.click(cellOf("s2", 0));
    await user.clear(screen.getByRole("spinbutton", { name: "Mark" }));
    await user.keyboard("{Enter}");
    expect(cellOf("s2", 0)).toHaveTextContent("-");
    expect(sessionBook().grades.s2?.lab).toBeNull();
    // ... and clears the mark of a marked one.
    await user.click(cellOf("s1", 1));
    await user.clear(screen.getByRole("spinbutton", { name: "Mark" }));
    await user.tab();
    await waitFor(() => expect(sessionBook().grades.s1?.essay).toBeNull());
    expect(finalOf("s1")).toBe("58%F");
    // Below the degree policy's pass mark of 60 the row is failing; a student without a final grade is not.
    await waitFor(() => expect(document.querySelector('tr[data-student-id="s1"]')).toHaveClass("is-failing"));
    expect(document.querySelector('tr[data-student-id="s2"]')).not.toHaveClass("is-failing");
  });

  it("draws a row below the policy's pass mark as failing from its first draw", async () => {
    const low = book();
    low.grades.s1 = { lab: null, essay: { rawScore: 55, percentage: 55, letterGrade: "" } };
    // A row drawn with the default pass mark of 50 first would change its class once the policy's 60 came.
    const changed: string[] = [];
    const watch = new MutationObserver((records) => {
      for (const record of records) if (record.target instanceof HTMLElement && record.target.matches("tr[data-student-id]")) changed.push(record.target.className);
    });
    watch.observe(document.body, { subtree: true, attributes: true, attributeFilter: ["class"] });
    renderPage(low);
    await screen.findByText("BIO101 – Biology");
    await settle();
    watch.disconnect();
    expect(document.querySelector('tr[data-student-id="s1"]')).toHaveClass("is-failing");
    expect(changed).toEqual([]);
  });

  it("works the percentages out again when the maximum changes in the header, and shows the class statistics", async () => {
    const user = userEvent.setup();
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    const header = document.querySelector<HTMLElement>('th[data-item-id="essay"]') as HTMLElement;
    await user.click(within(header).getByTitle("Click to edit the maximum"));
    await user.clear(within(header).getByRole("spinbutton", { name: "Maximum points" }));
    await user.keyboard("160{Enter}");
    expect(sessionBook().grades.s1?.essay).toMatchObject({ percentage: 50, penaltyCounted: true });
    expect(finalOf("s1")).toBe("50%F");
    const stats = document.querySelector(".gradebook-class-stats") as HTMLElement;
    expect(stats).toHaveTextContent("Class average50%Highest50%Lowest50%Passing0%");
  });

  it("searches, sorts and removes a student after asking", async () => {
    const user = userEvent.setup();
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    await user.type(screen.getByRole("searchbox", { name: "Search students" }), "ode");
    expect(document.querySelectorAll("tbody tr")).toHaveLength(1);
    await user.type(screen.getByRole("searchbox", { name: "Search students" }), "zz");
    // A search that finds no one leaves the table empty, and says no more than that.
    expect(document.querySelectorAll("tbody tr")).toHaveLength(0);
    expect(screen.queryByText(/No student matches/)).toBeNull();
    await user.clear(screen.getByRole("searchbox", { name: "Search students" }));
    await user.selectOptions(screen.getByRole("combobox", { name: "Sort students" }), "finalGrade");
    expect([...document.querySelectorAll("tbody tr")].map((row) => row.getAttribute("data-student-id"))).toEqual(["s2", "s1"]);

    await user.click(within(document.querySelector('tr[data-student-id="s2"]') as HTMLElement).getByRole("button", { name: /Remove/ }));
    const dialog = screen.getByRole("alertdialog", { name: "Remove Student?" });
    expect(dialog).toHaveTextContent("Are you sure you want to remove Ben Ode from this gradebook? This removes their grades for this class.");
    await user.click(within(dialog).getByRole("button", { name: "Remove" }));
    expect(sessionBook().students.map((student) => student.id)).toEqual(["s1"]);
    expect(Object.keys(sessionBook().grades)).toEqual(["s1"]);

    // Without students the empty view is back, and the grade book with its items stays in the session.
    await user.click(within(document.querySelector('tr[data-student-id="s1"]') as HTMLElement).getByRole("button", { name: /Remove/ }));
    await user.click(within(screen.getByRole("alertdialog", { name: "Remove Student?" })).getByRole("button", { name: "Remove" }));
    expect(screen.getByText("No Gradebook Loaded")).toBeInTheDocument();
    expect(sessionBook().students).toEqual([]);
    expect(sessionBook().projects.map((item) => item.id)).toEqual(["lab", "essay"]);
  });

  it("takes the Grading Tool's saved grades into a column, late penalty counted", async () => {
    const user = userEvent.setup();
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    const importInto = async (itemId: string): Promise<void> => {
      const header = document.querySelector<HTMLElement>(`th[data-item-id="${itemId}"]`) as HTMLElement;
      await user.click(within(header).getByRole("button", { name: "Project options" }));
      await user.click(screen.getByRole("menuitem", { name: "Import from Grading Tool" }));
    };
    await importInto("essay");
    await waitFor(() => expect(messages().at(-1)).toBe("No graded data available to import from the Grading Tool."));

    act(() => session?.saveFinalGrade("s2", { totalScore: { rawScore: 45, finalScore: 36, finalPercentage: 72, totalMaxPoints: 50 } } as unknown as GradingData));
    await importInto("essay");
    await waitFor(() => expect(messages().at(-1)).toBe("Successfully imported grades for 1 students."));
    expect(sessionBook().grades.s2?.essay).toMatchObject({ rawScore: 45, adjustedScore: 36, percentage: 72, letterGrade: "B", penaltyCounted: true });
    expect(cellOf("s2", 1)).toHaveTextContent("36/10072% (B)45 before late penalty");
    expect(sessionBook().grades.s1?.essay).toMatchObject({ rawScore: 80, percentage: 80 });
  });

  it("bulk edits the items: the weight total, the refusal of a maximum of 0, and marks worked out again", async () => {
    const user = userEvent.setup();
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    await user.click(screen.getByRole("button", { name: "Bulk edit items" }));
    const total = (): HTMLElement => document.querySelector(".gradebook-weight-total") as HTMLElement;
    expect(total()).toHaveTextContent("Total weight 100%");
    expect(total()).toHaveClass("is-ok");

    const field = (label: string): HTMLElement => screen.getByRole("spinbutton", { name: label });
    await user.clear(field("Weight, row 1"));
    await user.type(field("Weight, row 1"), "60");
    await user.clear(field("Weight, row 2"));
    await user.type(field("Weight, row 2"), "39.5");
    expect(total()).toHaveTextContent("Total weight 99.5%");
    expect(total()).toHaveClass("is-off");

    await user.clear(field("Max points, row 2"));
    await user.type(field("Max points, row 2"), "0");
    expect(screen.getByText("Max points must be more than 0.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Save" })).toBeDisabled();
    await user.clear(field("Max points, row 2"));
    await user.type(field("Max points, row 2"), "160");
    await user.click(screen.getByRole("button", { name: "Save" }));

    expect(sessionBook().projects.map((item) => [item.id, item.weight, item.maxPoints])).toEqual([
      ["lab", 60, 40],
      ["essay", 39.5, 160],
    ]);
    expect(sessionBook().grades.s1?.essay).toMatchObject({ rawScore: 80, percentage: 50, penaltyCounted: true });
    expect(cellOf("s1", 1)).toHaveTextContent("80/16050% (F)");
  });

  it("adds an item and a student, refusing a student without a name", async () => {
    const user = userEvent.setup();
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    await user.click(screen.getByRole("button", { name: "Add item" }));
    expect(sessionBook().projects.at(-1)).toMatchObject({ name: "Project 3", weight: 0, maxPoints: 100 });
    await waitFor(() => expect(messages().at(-1)).toBe('"Project 3" has been added successfully!\n\nMax Points: 100\nWeight: 0%\n\nYou can now enter grades for this project.'));

    await user.click(screen.getByRole("button", { name: "Add student" }));
    const dialog = screen.getByRole("dialog", { name: "Add Student" });
    expect(screen.getByPlaceholderText("Student name")).toHaveFocus();
    await user.click(within(dialog).getByRole("button", { name: "Add Student" }));
    await waitFor(() => expect(messages().at(-1)).toBe("Student name is required."));
    await user.type(screen.getByPlaceholderText("Student name"), "  Cy Park ");
    await user.type(screen.getByPlaceholderText("e.g., 12345678"), "77{Enter}");
    expect(screen.queryByRole("dialog", { name: "Add Student" })).toBeNull();
    expect(sessionBook().students.at(-1)).toMatchObject({ name: "Cy Park", studentNumber: "77", email: "" });
  });

  it("keeps the cell menu disabled outside the selected item and without a rubric", async () => {
    settingsStore.setItem("scoreharbour.selectedProjectId", "lab");
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    const menus = within(document.querySelector('tr[data-student-id="s1"]') as HTMLElement).getAllByRole("button", { name: "Grade cell menu" });
    expect(menus.map((menu) => (menu as HTMLButtonElement).disabled)).toEqual([true, true]);
    expect(menus[0]).toHaveAttribute("title", "Load this assignment's rubric to enable");
    const rubric = { assignmentInfo: { title: "Lab 1", description: "", totalPoints: 40 }, rubricLevels: [], criteria: [] };
    act(() => session?.setSharedRubric(rubric));
    expect(menus.map((menu) => (menu as HTMLButtonElement).disabled)).toEqual([false, true]);
    fireEvent.click(menus[0] as HTMLElement);
    expect(cellOf("s1", 0).querySelector("input")).toBeNull();
    fireEvent.click(screen.getByRole("menuitem", { name: "Open grading rubric" }));
    expect(session?.activeTab).toBe("grading-tool");
    expect(session?.currentStudent?.id).toBe("s1");
  });

  it.each<[string, string | null, Record<string, unknown> | null, boolean[]]>([
    ["named like the rubric's assignment, nothing chosen", null, null, [true, false]],
    ["named like the session's assignment, the rubric titled otherwise", null, { title: "Essay" }, [true, false]],
    ["chosen by the setting over the name", "lab", null, [false, true]],
    ["none under N/A, though one is named like the assignment", "na", null, [true, true]],
  ])("opens for grading the cells of the column Finalize writes into: %s", async (_case, stored, assignment, disabled) => {
    if (stored === "na") renderPage({ ...book(), metadata: { ...book().metadata, selectedProjectId: "na" } });
    else {
      if (stored !== null) settingsStore.setItem("scoreharbour.selectedProjectId", stored);
      renderPage(book());
    }
    await screen.findByText("BIO101 \u2013 Biology");
    const rubricTitle = assignment === null ? "Essay" : "Lab report";
    act(() => session?.setSharedRubric({ assignmentInfo: { title: rubricTitle, description: "", totalPoints: 100 }, rubricLevels: [], criteria: [] }));
    if (assignment !== null) act(() => session?.setSharedCourseDetails({ student: {}, course: {}, assignment }));
    const menus = within(document.querySelector('tr[data-student-id="s2"]') as HTMLElement).getAllByRole("button", { name: "Grade cell menu" });
    await waitFor(() => expect(menus.map((menu) => (menu as HTMLButtonElement).disabled)).toEqual(disabled));
    const open = disabled.indexOf(false);
    if (open < 0) return;
    expect(menus[open]).toHaveAttribute("title", "Grade cell options");
    fireEvent.click(menus[open] as HTMLElement);
    fireEvent.click(screen.getByRole("menuitem", { name: "Open grading rubric" }));
    expect(session?.activeTab).toBe("grading-tool");
    expect(session?.currentStudent?.id).toBe("s2");
  });

  it("starts empty and makes a grade book from the class list", async () => {
    const user = userEvent.setup();
    const classList = {
      students: [{ id: "c1", name: "Ana", email: "", program: "", level: "", campus: "", status: "", component: "" }],
      gradingProgress: [],
      courseMetadata: { courseCode: "CHEM2", courseName: "Chemistry", programType: "Diploma" },
    } as ClassList;
    renderPage(undefined, classList);
    await screen.findByText("No Gradebook Loaded");
    await user.click(screen.getByRole("button", { name: "Create from Class List" }));
    await screen.findByText("CHEM2 \u2013 Chemistry");
    expect(sessionBook().projects).toHaveLength(4);
    await waitFor(() => expect(messages().at(-1)).toBe("Gradebook initialized with 1 students and 4 default projects."));
  });

  it.each([
    ["with the session timer off, says nothing of clearing", false, ""],
    ["with the session timer on, warns that the data will be cleared", true, "\n\n\u26a0\ufe0f Data will be cleared after 1 hour or when application restarts."],
  ])("imports a grade book file, asking first when its marks would be lost; %s", async (_case, timerOn, note) => {
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    act(() => session?.setSessionExpirationEnabled(timerOn));
    const file = new File([JSON.stringify({ projects: [{ id: "q", name: "Quiz", maxPoints: 10, weight: 100 }], students: [{ id: "z", name: "Zoe" }], grades: {} })], "book.json");
    fireEvent.change(screen.getByTestId("gradebook-file"), { target: { files: [file] } });
    await waitFor(() => expect(sessionBook().students.map((student) => student.id)).toEqual(["z"]));
    expect(argsOf(host, "confirm_dialog")[0]?.message).toBe("Importing this file replaces the grade book and every mark in it. Replace the grade book?");
    expect(sessionBook().metadata.sessionOnly).toBe(true);
    await settle();
    expect(messages().at(-1)).toBe(`Gradebook imported successfully!\n1 students, 1 projects${note}`);
  });

  // A class list whose program type the grade book does not name yet: the act that writes the book takes it in the same write.
  const DIPLOMA_CLASS = {
    students: [{ id: "s1", name: "Ana Diaz", email: "", program: "", level: "", campus: "", status: "", component: "" }],
    gradingProgress: [],
    courseMetadata: { courseCode: "BIO101", courseName: "Biology", programType: "diploma" },
  } as ClassList;

  type User = ReturnType<typeof userEvent.setup>;
  const header = (itemId: string): HTMLElement => document.querySelector<HTMLElement>(`th[data-item-id="${itemId}"]`) as HTMLElement;
  const itemMenu = async (user: User, itemId: string, entry: string): Promise<void> => {
    await user.click(within(header(itemId)).getByRole("button", { name: "Project options" }));
    await user.click(screen.getByRole("menuitem", { name: entry }));
  };
  const headerEdit = async (user: User, title: string, field: string, typed: string): Promise<void> => {
    await user.click(within(header("essay")).getByTitle(title));
    const input = within(header("essay")).getByRole(field === "Item name" ? "textbox" : "spinbutton", { name: field });
    await user.clear(input);
    await user.type(input, `${typed}{Enter}`);
  };
  const columnFile = (): File =>
    new File([JSON.stringify({ projectTitle: "Essay", maxPoints: 100, studentGrades: [{ studentNumber: "1001", name: "Ana Diaz", grade: { rawScore: 90 } }] })], "essay.json");

  it.each<[string, (user: User) => Promise<void>, (book: Gradebook) => unknown, boolean]>([
    ["a typed mark", async (user) => {
      await user.click(cellOf("s1", 0));
      await user.keyboard("23{Enter}");
    }, (after) => after.grades.s1?.lab?.rawScore === 23, true],
    ["an item renamed", (user) => headerEdit(user, "Click to edit project name", "Item name", "Final essay"), (after) => after.projects[1]?.name === "Final essay", true],
    ["an item's weight", (user) => headerEdit(user, "Click to edit the weight", "Weight", "30"), (after) => after.projects[1]?.weight === 30, true],
    ["an item's maximum", (user) => headerEdit(user, "Click to edit the maximum", "Maximum points", "160"), (after) => after.grades.s1?.essay?.percentage === 50, true],
    ["an item added", (user) => user.click(screen.getByRole("button", { name: "Add item" })), (after) => after.projects.length === 3, true],
    ["an item removed", async (user) => {
      await itemMenu(user, "lab", "Remove Project");
      await user.click(within(screen.getByRole("alertdialog", { name: "Remove Project" })).getByRole("button", { name: "Remove" }));
    }, (after) => after.projects.map((item) => item.id).join() === "essay", true],
    ["a student added", async (user) => {
      await user.click(screen.getByRole("button", { name: "Add student" }));
      await user.type(screen.getByPlaceholderText("Student name"), "Cy Park{Enter}");
    }, (after) => after.students.length === 3, true],
    ["a student removed", async (user) => {
      await user.click(within(document.querySelector('tr[data-student-id="s2"]') as HTMLElement).getByRole("button", { name: /Remove/ }));
      await user.click(within(screen.getByRole("alertdialog", { name: "Remove Student?" })).getByRole("button", { name: "Remove" }));
    }, (after) => after.students.length === 1, true],
    ["a bulk edit", async (user) => {
      await user.click(screen.getByRole("button", { name: "Bulk edit items" }));
      await user.clear(screen.getByRole("spinbutton", { name: "Weight, row 1" }));
      await user.type(screen.getByRole("spinbutton", { name: "Weight, row 1" }), "60");
      await user.click(screen.getByRole("button", { name: "Save" }));
    }, (after) => after.projects[0]?.weight === 60, true],
    ["the Grading Tool's grades imported", async (user) => {
      await itemMenu(user, "essay", "Import from Grading Tool");
      await waitFor(() => expect(messages().at(-1)).toBe("Successfully imported grades for 1 students."));
    }, (after) => after.grades.s2?.essay?.rawScore === 45, true],
    ["an item's marks imported from a file", async (user) => {
      await itemMenu(user, "essay", "Import Grades");
      fireEvent.change(screen.getByTestId("column-file"), { target: { files: [columnFile()] } });
      await waitFor(() => expect(messages().at(-1)).toBe('Imported grades for 1 student(s) into "Essay".'));
    }, (after) => after.grades.s1?.essay?.rawScore === 90, true],
    ["a grade book file imported", async () => {
      const file = new File([JSON.stringify({ projects: [{ id: "q", name: "Quiz", maxPoints: 10, weight: 100 }], students: [{ id: "z", name: "Zoe" }], grades: {} })], "book.json");
      fireEvent.change(screen.getByTestId("gradebook-file"), { target: { files: [file] } });
      await waitFor(() => expect(messages().at(-1)).toMatch(/^Gradebook imported successfully!/));
    }, (after) => after.students[0]?.id === "z", false],
  ])("writes %s into the session once, with the class list's program type", async (_act, step, changed, stamped) => {
    const user = userEvent.setup();
    renderPage(book(), DIPLOMA_CLASS);
    await screen.findByText("BIO101 \u2013 Biology");
    act(() => session?.saveFinalGrade("s2", { totalScore: { rawScore: 45, finalScore: 45, finalPercentage: 90, totalMaxPoints: 50 } } as unknown as GradingData));
    const before = sessionBook();
    const writes = await writesDuring(store as AssessmentStore, async () => {
      await step(user);
      await settle();
    });
    expect(writes).toBe(1);
    expect(changed(sessionBook())).toBe(true);
    expect(sessionBook().metadata).toMatchObject({ programType: "Diploma", gradingPolicy: "Diploma" });
    // An edit stamps its time; a file keeps the time it carries.
    if (stamped) expect(sessionBook().metadata.lastModified).not.toBe(before.metadata.lastModified);
  });

  it.each<[string, (user: User) => Promise<void>]>([
    ["a marked cell opened and left as it was", async (user) => {
      await user.click(cellOf("s1", 1));
      await user.keyboard("{Enter}");
    }],
    ["an empty cell left empty", async (user) => {
      await user.click(cellOf("s2", 0));
      await user.tab();
    }],
    ["an item's name opened and left as it was", (user) => headerEdit(user, "Click to edit project name", "Item name", "Essay")],
    ["an item's maximum typed as it was", (user) => headerEdit(user, "Click to edit the maximum", "Maximum points", "100")],
    ["a student's removal cancelled", async (user) => {
      await user.click(within(document.querySelector('tr[data-student-id="s2"]') as HTMLElement).getByRole("button", { name: /Remove/ }));
      await user.click(within(screen.getByRole("alertdialog", { name: "Remove Student?" })).getByRole("button", { name: "Cancel" }));
    }],
    ["an item's removal cancelled", async (user) => {
      await itemMenu(user, "lab", "Remove Project");
      await user.click(within(screen.getByRole("alertdialog", { name: "Remove Project" })).getByRole("button", { name: "Cancel" }));
    }],
    ["a student without a name", async (user) => {
      await user.click(screen.getByRole("button", { name: "Add student" }));
      await user.click(within(screen.getByRole("dialog", { name: "Add Student" })).getByRole("button", { name: "Add Student" }));
      await waitFor(() => expect(messages().at(-1)).toBe("Student name is required."));
    }],
    ["a bulk edit cancelled", async (user) => {
      await user.click(screen.getByRole("button", { name: "Bulk edit items" }));
      await user.click(screen.getByRole("button", { name: "Cancel" }));
    }],
    ["the Grading Tool's grades without any", async (user) => {
      await itemMenu(user, "essay", "Import from Grading Tool");
      await waitFor(() => expect(messages().at(-1)).toBe("No graded data available to import from the Grading Tool."));
    }],
    ["a grade book file whose replacement is declined", async () => {
      host.answer("confirm_dialog", () => false);
      const file = new File([JSON.stringify({ projects: [], students: [{ id: "z", name: "Zoe" }], grades: {} })], "book.json");
      fireEvent.change(screen.getByTestId("gradebook-file"), { target: { files: [file] } });
      await waitFor(() => expect(argsOf(host, "confirm_dialog")).toHaveLength(1));
    }],
    ["an item's marks file whose replacement is declined", async (user) => {
      host.answer("confirm_dialog", () => false);
      await itemMenu(user, "essay", "Import Grades");
      fireEvent.change(screen.getByTestId("column-file"), { target: { files: [columnFile()] } });
      await waitFor(() => expect(argsOf(host, "confirm_dialog")).toHaveLength(1));
    }],
  ])("writes nothing for %s", async (_case, step) => {
    const user = userEvent.setup();
    renderPage(book());
    await screen.findByText("BIO101 \u2013 Biology");
    await settle();
    const before = session?.gradeBook;
    const writes = await writesDuring(store as AssessmentStore, async () => {
      await step(user);
      await settle();
    });
    expect(writes).toBe(0);
    expect(session?.gradeBook).toBe(before);
  });

  // Both answers of the title question take the marks; closing it keeps the title as the first answer does.
  it.each<[string, (user: User) => Promise<void>, string]>([
    ["Keep Current Title", (user) => user.click(screen.getByRole("button", { name: "Keep Current Title" })), "Essay"],
    ["Update Title", (user) => user.click(screen.getByRole("button", { name: "Update Title" })), "Essay draft"],
    ["the close box", (user) => user.click(within(screen.getByRole("dialog", { name: "Update Project Title?" })).getByRole("button", { name: "Close" })), "Essay"],
    ["Escape", (user) => user.keyboard("{Escape}"), "Essay"],
  ])("a column import whose title question is answered with %s takes the marks", async (_answer, answer, title) => {
    const user = userEvent.setup();
    renderPage(book(), DIPLOMA_CLASS);
    await screen.findByText("BIO101 \u2013 Biology");
    await itemMenu(user, "essay", "Import Grades");
    const file = new File([JSON.stringify({ projectTitle: "Essay draft", maxPoints: 100, studentGrades: [{ studentNumber: "1001", grade: { rawScore: 90 } }] })], "essay.json");
    fireEvent.change(screen.getByTestId("column-file"), { target: { files: [file] } });
    await screen.findByRole("dialog", { name: "Update Project Title?" });
    await answer(user);
    await waitFor(() => expect(messages().at(-1)).toBe(`Imported grades for 1 student(s) into "${title}".`));
    expect(screen.queryByRole("dialog", { name: "Update Project Title?" })).toBeNull();
    expect(sessionBook().grades.s1?.essay?.rawScore).toBe(90);
    expect(sessionBook().projects[1]?.name).toBe(title);
  });

  it("shows a grade book under the class list's program type without writing the session", async () => {
    const given = book();
    renderPage(given, DIPLOMA_CLASS);
    await screen.findByText("BIO101 \u2013 Biology");
    await settle();
    expect(session?.gradeBook).toBe(given);
    // 57% is a D on the Diploma scale, an F on the grade book's own Degree one.
    const user = userEvent.setup();
    await user.click(cellOf("s2", 1));
    await user.keyboard("57{Enter}");
    expect(cellOf("s2", 1)).toHaveTextContent("57/10057% (D)");
  });

  it("makes a grade book from the class list in one write, taking its program type", async () => {
    const user = userEvent.setup();
    renderPage(undefined, DIPLOMA_CLASS);
    await screen.findByText("No Gradebook Loaded");
    const writes = await writesDuring(store as AssessmentStore, async () => {
      await user.click(screen.getByRole("button", { name: "Create from Class List" }));
      await screen.findByText("BIO101 \u2013 Biology");
      await settle();
    });
    expect(writes).toBe(1);
    expect(sessionBook().students.map((student) => student.id)).toEqual(["s1"]);
    expect(sessionBook().metadata).toMatchObject({ programType: "Diploma", gradingPolicy: "Diploma" });
  });
});
