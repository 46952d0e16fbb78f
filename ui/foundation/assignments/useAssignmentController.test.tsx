import { act } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { useAssessment, useAssessmentStore } from "../assessment/useAssessment";
import { plainDetails } from "../model/assignmentDetails";
import { useDocument } from "../document/useDocument";
import { SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";
import { getActiveAssignmentPath, setActiveAssignment } from "../project/projectSettings";
import { addLibraryRubric, getCurrentProjectRubrics } from "../rubric-library";
import { resetRubricLibraryForTests } from "../rubric-library/libraryState";
import { argsOf, settle } from "../testing/hostScript";
import { writesDuring } from "../testing/writesDuring";
import { ASSIGNMENTS, PROJECT, assignmentAt, assignmentHost, renderWithSession } from "../testing/assignmentTestSupport";
import { useAssignmentController } from "./useAssignmentController";
import { getWizardRequest, resetWizardStoreForTests } from "../tools/wizardStore";

const JUMP = assignmentAt("A3 Flour Sack Jump", {
  letter: "A",
  number: 3,
  name: "Flour Sack Jump",
  details: { app: "ScoreHarbour", letter: "A", number: 3, name: "Flour Sack Jump", assignmentTitle: "Flour Sack Jump", dueWeek: "6", version: "1" },
  sessions: [{ path: `${ASSIGNMENTS}\\A3 Flour Sack Jump\\Sessions\\A3 - Flour Sack Jump - v002.scoreharbour`, version: "002" }],
});
const EGG = assignmentAt("B1 Egg Drop", { letter: "B", number: 1, name: "Egg Drop" });

const rubric = (title: string) => ({
  assignmentInfo: { title, description: "", totalPoints: 10 },
  rubricLevels: [],
  criteria: [{ id: "c1", name: "Landing", maxPoints: 10, levels: {} }],
});

function useHarness() {
  return { controller: useAssignmentController(), session: useAssessment(), store: useAssessmentStore(), document: useDocument() };
}

type Harness = ReturnType<typeof useHarness>;

function giveMarks(current: Harness): void {
  act(() => current.store.updateWork((work) => ({ ...work, drafts: { s1: { ...work.gradingData, type: "draft" } } })));
}

beforeEach(() => {
  vi.spyOn(console, "info").mockImplementation(() => {});
});

afterEach(() => {
  resetRubricLibraryForTests();
  resetWizardStoreForTests();
});

describe("useAssignmentController", () => {
  it("activates an assignment: the session takes its code, details, grade item and library rubric", async () => {
    const host = await assignmentHost({ assignments: [JUMP, EGG] });
    const item = addLibraryRubric(rubric("A3: Flour Sack Jump"), { status: "ready" });
    const { result } = await renderWithSession(useHarness);
    act(() => {
      result.current.session.setGradeBook({ projects: [{ id: "g1", name: "Quiz", maxPoints: 100, weight: 10 }, { id: "g2", name: "A3 Flour Sack Jump", maxPoints: 100, weight: 20 }], students: [], grades: {}, metadata: {} });
      result.current.session.updateAssignmentPromptFormData("topic", "old topic");
    });

    let answer: boolean | undefined;
    await act(async () => {
      answer = await result.current.controller.activate(JUMP as never);
    });

    expect(answer).toBe(true);
    expect(getActiveAssignmentPath()).toBe(JUMP.path);
    expect(host.invokedCommands()).not.toContain("confirm_dialog");
    const session = result.current.session;
    expect(session.sessionMetadata).toMatchObject({ assignmentLetter: "A", assignmentNumber: 3, sessionName: "Flour Sack Jump" });
    expect(session.assignmentPromptFormData).toMatchObject({ topic: "", hyperlinks: [], assignmentTitle: "Flour Sack Jump", dueWeek: "6" });
    expect(session.assignmentPromptFormData).not.toHaveProperty("app");
    expect(session.assignmentPromptFormData).not.toHaveProperty("version");
    expect(settingsStore.getItem(SETTING.selectedProjectId)).toBe("g2");
    expect(session.gradeBook?.metadata?.selectedProjectId).toBe("g2");
    expect(session.sharedRubric).toEqual({ ...rubric("A3: Flour Sack Jump"), libraryId: item.id });
  });

  it("makes the whole activation one write of the session, and none when the session already is the assignment's", async () => {
    const withFile = { ...JUMP, rubric: `${ASSIGNMENTS}\\A3 Flour Sack Jump\\rubric.json` };
    const host = await assignmentHost({ assignments: [withFile] });
    host.answer("read_project_file", () => new TextEncoder().encode(JSON.stringify({ rubric: rubric("Flour Sack Jump") })).buffer);
    const { result } = await renderWithSession(useHarness);
    act(() => result.current.session.setGradeBook({ projects: [{ id: "g2", name: "A3 Flour Sack Jump", maxPoints: 100, weight: 20 }], students: [], grades: {}, metadata: {} }));
    const activate = () => act(async () => void (await result.current.controller.activate(withFile as never)));

    expect(await writesDuring(result.current.store, activate)).toBe(1);
    expect(result.current.session.sharedRubric).toEqual(rubric("Flour Sack Jump"));
    expect(result.current.session.gradeBook?.metadata.selectedProjectId).toBe("g2");
    expect(result.current.session.assignmentPromptFormData).toMatchObject({ assignmentTitle: "Flour Sack Jump", dueWeek: "6" });
    expect(await writesDuring(result.current.store, activate)).toBe(0);
  });

  it("takes a hand-made assignment.json into the form in the record's shape, so the details pages can read it", async () => {
    const handMade = assignmentAt("A4 Pendulum", {
      letter: "A",
      number: 4,
      name: "Pendulum",
      details: { assignmentTitle: "Pendulum", dueWeek: 7, weightPercentage: 15, clos: "CLO 1", hyperlinks: null, deliverables: [{ file: "report" }] },
    });
    await assignmentHost({ assignments: [handMade] });
    const { result } = await renderWithSession(useHarness);

    await act(async () => {
      await result.current.controller.activate(handMade as never);
    });

    expect(plainDetails(result.current.session.assignmentPromptFormData)).toMatchObject({
      assignmentTitle: "Pendulum",
      dueWeek: "7",
      weightPercentage: "15",
      clos: [],
      hyperlinks: [],
      deliverables: [{ file: "report" }],
    });
  });

  it("asks before switching a session that holds marks; no keeps it, and the rubric question can keep the current one", async () => {
    const host = await assignmentHost({ assignments: [JUMP, EGG] });
    addLibraryRubric(rubric("B1: Egg Drop"), { status: "ready" });
    const { result } = await renderWithSession(useHarness);
    act(() => {
      result.current.session.setSessionMetadata((metadata) => ({ ...metadata, assignmentLetter: "A", assignmentNumber: 3, sessionName: "Flour Sack Jump" }));
      result.current.session.setSharedRubric(rubric("My own rubric"));
    });
    giveMarks(result.current);
    host.answer("confirm_dialog", () => false);

    let answer: boolean | undefined;
    await act(async () => {
      answer = await result.current.controller.activate(EGG as never);
    });
    expect(answer).toBe(false);
    expect(getActiveAssignmentPath()).toBeNull();
    expect(argsOf(host, "confirm_dialog")).toEqual([
      {
        message:
          "The open session has marks for A3 Flour Sack Jump.\n\n" +
          "Make B1 Egg Drop the active assignment anyway? Its saves will go to that assignment's folder.\n\n" +
          "To grade it from scratch, start a new grading session first.",
        kind: "warning",
        okLabel: "Switch",
        cancelLabel: null,
      },
    ]);

    // Yes to the switch, "Keep current" to the rubric.
    const answers = [true, false];
    host.answer("confirm_dialog", () => answers.shift());
    await act(async () => {
      answer = await result.current.controller.activate(EGG as never);
    });
    expect(answer).toBe(true);
    expect(getActiveAssignmentPath()).toBe(EGG.path);
    expect(argsOf(host, "confirm_dialog").at(-1)).toEqual({
      message:
        "Use B1's rubric in this session?\n\n" +
        '"B1: Egg Drop" replaces "My own rubric". Marks already given are kept, but criteria that differ will not line up.',
      kind: "warning",
      okLabel: "Use its rubric",
      cancelLabel: "Keep current",
    });
    expect(result.current.session.sharedRubric).toEqual(rubric("My own rubric"));
  });

  it("keeps a session rubric the library lacks before taking the assignment's rubric file", async () => {
    const withFile = { ...EGG, rubric: `${ASSIGNMENTS}\\B1 Egg Drop\\rubric.json` };
    const host = await assignmentHost({ assignments: [withFile] });
    host.answer("read_project_file", () => new TextEncoder().encode(JSON.stringify({ rubric: rubric("Egg Drop") })).buffer);
    host.answer("write_project_file", (args) => args.path);
    const { result } = await renderWithSession(useHarness);
    act(() => result.current.session.setSharedRubric(rubric("Unsaved work")));

    await act(async () => {
      await result.current.controller.activate(withFile as never);
    });

    expect(result.current.session.sharedRubric).toEqual(rubric("Egg Drop"));
    expect(getCurrentProjectRubrics().map((entry) => entry.name)).toEqual(["Unsaved work"]);
  });

  it("renames A3 to A4: the folder moves and the active assignment, the document and the recent files follow", async () => {
    const from = JUMP.path as string;
    const to = `${ASSIGNMENTS}\\A4 Flour Sack Jump`;
    const documentPath = `${from}\\Sessions\\A3 - Flour Sack Jump - v002.scoreharbour`;
    const host = await assignmentHost(
      { assignments: [JUMP] },
      {
        [SETTING.currentDocument]: JSON.stringify({ path: documentPath, baseline: null }),
        [SETTING.recentFiles]: JSON.stringify([documentPath, "C:\\Elsewhere\\x.scoreharbour"]),
      },
    );
    host.answer("rename_assignment", () => to);
    host.answer("save_document", () => null);
    setActiveAssignment(from);
    const { result } = await renderWithSession(useHarness);
    const prompt = async (typed: string) => {
      await act(async () => {
        const done = result.current.controller.rename(JUMP as never);
        await settle();
        const input = document.querySelector<HTMLInputElement>(".win-dialog-input");
        expect(document.querySelector(".win-dialog-label")?.textContent).toBe(
          'New name for A3 (you can change the number too, e.g. "A3: Flour Sack Jump"). Its folder is renamed to match.',
        );
        expect(input?.value).toBe("A3: Flour Sack Jump");
        if (input !== null) input.value = typed;
        document.querySelector<HTMLButtonElement>('[data-action="ok"]')?.click();
        await done;
      });
    };

    await prompt("A4: Flour Sack Jump");

    expect(argsOf(host, "rename_assignment")).toEqual([
      { project: PROJECT, assignment: from, info: { letter: "A", number: 4, name: "Flour Sack Jump", description: "", category: "", order: 0 } },
    ]);
    expect(getActiveAssignmentPath()).toBe(to);
    expect(result.current.document?.path).toBe(`${to}\\Sessions\\A3 - Flour Sack Jump - v002.scoreharbour`);
    expect(JSON.parse(settingsStore.getItem(SETTING.recentFiles) ?? "[]")).toEqual([
      `${to}\\Sessions\\A3 - Flour Sack Jump - v002.scoreharbour`,
      "C:\\Elsewhere\\x.scoreharbour",
    ]);
    expect(result.current.session.sessionMetadata).toMatchObject({ assignmentLetter: "A", assignmentNumber: 4, sessionName: "Flour Sack Jump" });
  });

  it("creates an assignment from the wizard's answers: folder, details, rubric, then it is active", async () => {
    const folder = `${ASSIGNMENTS}\\C2 Bridge`;
    const host = await assignmentHost({ assignments: [] });
    host.answer("create_assignment", () => folder);
    host.answer("save_assignment_details", () => folder);
    host.answer("save_to_assignment", () => `${folder}\\rubric.json`);
    const { result } = await renderWithSession(useHarness);
    act(() => result.current.session.setSharedRubric({ ...rubric("Bridge"), libraryId: "lib-1" }));

    let created: unknown;
    const writes = await writesDuring(result.current.store, () =>
      act(async () => {
        created = await result.current.controller.createFromSetup({ letter: "C", number: 2, name: "Bridge", details: { dueWeek: "9" } });
      }),
    );
    expect(writes).toBe(1);

    expect(created).toEqual({ letter: "C", number: 2, name: "Bridge", description: "", category: "", order: 0, path: folder });
    expect(argsOf(host, "save_assignment_details")).toEqual([
      { project: PROJECT, assignment: folder, details: { dueWeek: "9", assignmentTitle: "Bridge", assignmentNumber: "C2" } },
    ]);
    expect(argsOf(host, "save_to_assignment")).toEqual([
      { project: PROJECT, assignment: folder, kind: "rubric", fileName: "", contents: JSON.stringify(rubric("Bridge"), null, 2) },
    ]);
    expect(getActiveAssignmentPath()).toBe(folder);
    expect(result.current.session.assignmentPromptFormData).toMatchObject({ assignmentTitle: "Bridge", assignmentNumber: "C2", dueWeek: "9" });
    const commands = host.invokedCommands();
    expect(commands.slice(commands.indexOf("save_to_assignment"))).toContain("scan_project_folder");
  });

  it("shows the host's text when an operation fails and leaves the session as it was", async () => {
    const host = await assignmentHost({ assignments: [] });
    host.fail("create_assignment", "Could not create C:\\Courses\\Physics\\Assignments\\C2 Bridge: Access is denied.");
    const { result } = await renderWithSession(useHarness);
    const before = result.current.session.sessionMetadata;

    let created: unknown;
    await act(async () => {
      created = await result.current.controller.createFromSetup({ letter: "C", number: 2, name: "Bridge" });
    });

    expect(created).toBeNull();
    expect(argsOf(host, "show_message")).toEqual([{ message: "Could not create C:\\Courses\\Physics\\Assignments\\C2 Bridge: Access is denied.", kind: "error" }]);
    expect(result.current.session.sessionMetadata).toBe(before);
  });

  it("saves details only with a title; without an active assignment the answered folder becomes active", async () => {
    const folder = `${ASSIGNMENTS}\\A1 Essay`;
    const host = await assignmentHost({ assignments: [] });
    host.answer("save_assignment_details", () => folder);
    const { result } = await renderWithSession(useHarness);

    await act(async () => {
      expect(await result.current.controller.saveDetails()).toBeNull();
    });
    expect(argsOf(host, "show_message")).toEqual([{ message: "Give the assignment a title first.", kind: "warning" }]);

    act(() => result.current.session.updateAssignmentPromptFormData("assignmentTitle", "Essay"));
    await act(async () => {
      expect(await result.current.controller.saveDetails()).toBe(folder);
    });
    expect(argsOf(host, "save_assignment_details")[0]).toMatchObject({ project: PROJECT, assignment: null, details: { assignmentTitle: "Essay" } });
    expect(getActiveAssignmentPath()).toBe(folder);
  });

  it("saves a version after the assignment's latest one, and words a failure", async () => {
    const host = await assignmentHost({ assignments: [JUMP] });
    host.fail("save_to_assignment", "Could not save A3 - Flour Sack Jump - v003.scoreharbour: Disk full");
    setActiveAssignment(JUMP.path as string);
    const { result } = await renderWithSession(useHarness);
    await act(settle);

    await act(async () => {
      await result.current.controller.saveVersion();
    });

    expect(argsOf(host, "save_to_assignment")[0]).toMatchObject({ assignment: JUMP.path, kind: "session", fileName: "A1 - Untitled - v003" });
    expect(argsOf(host, "show_message")).toEqual([
      { message: "The new version could not be saved.\n\nCould not save A3 - Flour Sack Jump - v003.scoreharbour: Disk full", kind: "error" },
    ]);
  });

  it("tidies after asking with the fetched plan's lines, then applies the merges and reports", async () => {
    const host = await assignmentHost({ assignments: [JUMP] });
    host.answer("tidy_plan", () => ({ loose: 3, duplicates: [], stray: 0, duplicateRubrics: 0, renames: [], total: 3 }));
    host.answer("tidy_project", () => ({ placed: [["a", "b"], ["c", "d"], ["e", "f"]], merged: [[`${ASSIGNMENTS}\\A3`, JUMP.path]] }));
    setActiveAssignment(`${ASSIGNMENTS}\\A3`);
    const { result } = await renderWithSession(useHarness);
    await act(settle);
    expect(result.current.controller.looseCount).toBe(3);

    await act(async () => {
      await result.current.controller.tidy();
    });

    expect(argsOf(host, "confirm_dialog")).toEqual([
      {
        message:
          "Tidy up Physics?\n\n\u2022 3 loose files in the project go into their folders.\n\n" +
          "Nothing is deleted: older and duplicate copies are kept in a .history folder.",
        kind: "info",
        okLabel: "Tidy up",
        cancelLabel: null,
      },
    ]);
    expect(getActiveAssignmentPath()).toBe(JUMP.path);
    expect(argsOf(host, "show_message")).toEqual([
      { message: "\u201cA3\u201d was merged into \u201cA3 Flour Sack Jump\u201d.\n3 files put in place.", kind: "info" },
    ]);
  });

  it("opens the New assignment wizard with the suggestion", async () => {
    await assignmentHost({ assignments: [] });
    const { result } = await renderWithSession(useHarness);
    void result.current.controller.createNew("A5");
    expect(getWizardRequest()).toMatchObject({ kind: "assignment", options: { suggestion: "A5" } });
  });
});
