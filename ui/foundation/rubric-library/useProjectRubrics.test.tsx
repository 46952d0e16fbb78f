import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { closeWizard, getWizardRequest } from "../tools/wizardStore";
import { AssessmentProvider } from "../assessment/AssessmentProvider";
import { useAssessment } from "../assessment/useAssessment";
import type { FakeHostBridge } from "../bridge/fakeHostBridge";
import type { Rubric } from "../model/rubric";
import { argsOf, settle } from "../testing/hostScript";
import { getCurrentProjectRubrics, resetRubricLibraryForTests } from "./libraryState";
import { addLibraryRubric, getLibraryRubric } from "./libraryStore";
import { PROJECT, RUBRICS, projectHost, rubricNamed } from "../testing/libraryTestSupport";
import { useProjectRubrics } from "./useProjectRubrics";

const wrapper = ({ children }: { children: ReactNode }) => <AssessmentProvider>{children}</AssessmentProvider>;

beforeEach(() => {
  resetRubricLibraryForTests();
  vi.spyOn(console, "info").mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

/** A project host whose confirmations are answered in turn from `answers` (then yes). */
async function setUp(answers: boolean[] = []) {
  const { host } = await projectHost();
  host.answerRaw("write_workspace", () => null);
  host.answer("confirm_dialog", () => answers.shift() ?? true);
  const view = renderHook(() => ({ session: useAssessment(), library: useProjectRubrics() }), { wrapper });
  await act(settle);
  return { host, result: view.result };
}

const questions = (host: FakeHostBridge) => argsOf(host, "confirm_dialog");
const messages = (host: FakeHostBridge) => argsOf(host, "show_message");
const jsonFile = (name: string, value: unknown) => ({ name, text: () => Promise.resolve(JSON.stringify(value)) });

describe("opening a library rubric", () => {
  it("opens a deep copy linked to its item and shows the Rubric Builder unless asked to stay", async () => {
    const { host, result } = await setUp();
    const essay = addLibraryRubric(rubricNamed("Essay"));
    await act(async () => {
      expect(await result.current.library.openRubric(essay.id, { stay: true })).toBe(true);
    });
    expect(result.current.session.sharedRubric).toEqual({ ...rubricNamed("Essay"), libraryId: essay.id });
    expect(result.current.session.sharedRubric?.criteria).not.toBe(getLibraryRubric(essay.id)?.rubric.criteria);
    expect(result.current.session.activeTab).toBe("home");
    expect(result.current.library.openId).toBe(essay.id);
    expect(result.current.library.sessionRubricUnsaved).toBe(false);

    await act(async () => {
      await result.current.library.openRubric(essay.id);
    });
    expect(result.current.session.activeTab).toBe("rubric-creator");
    expect(questions(host)).toEqual([]);
    await act(async () => {
      expect(await result.current.library.openRubric("missing")).toBe(false);
    });
  });

  it("asks before replacing a rubric students were graded with; no keeps everything", async () => {
    const { host, result } = await setUp([false]);
    const essay = addLibraryRubric(rubricNamed("Essay"));
    const lab = addLibraryRubric(rubricNamed("Lab"));
    await act(async () => {
      await result.current.library.openRubric(essay.id, { stay: true });
    });
    act(() => result.current.session.saveDraft("s1", result.current.session.gradingData));
    await act(async () => {
      expect(await result.current.library.openRubric(lab.id)).toBe(false);
    });
    expect(questions(host)).toEqual([
      {
        message:
          'Students in this session have already been graded with "Essay".\n\nOpening "Lab" makes it the rubric for this session. Grades are kept, but criteria that differ will not line up.',
        kind: "warning",
        okLabel: "Open anyway",
        cancelLabel: null,
      },
    ]);
    expect(result.current.session.sharedRubric?.libraryId).toBe(essay.id);
    expect(result.current.session.activeTab).toBe("home");
  });

  it("offers to save an unsaved open rubric first, and saves it on yes", async () => {
    const { host, result } = await setUp([true]);
    const lab = addLibraryRubric(rubricNamed("Lab"));
    act(() => result.current.session.setSharedRubric(rubricNamed("Poster")));
    expect(result.current.library.sessionRubricUnsaved).toBe(true);
    await act(async () => {
      expect(await result.current.library.openRubric(lab.id)).toBe(true);
    });
    expect(questions(host)[0]).toMatchObject({
      message: 'The rubric in this session ("Poster") is not in your library yet.\n\nSave it to the library, then open the other rubric?',
      okLabel: "Save and open",
      kind: "info",
    });
    expect(getCurrentProjectRubrics().map((item) => item.name)).toEqual(["Poster", "Lab"]);
    expect(result.current.session.sharedRubric?.libraryId).toBe(lab.id);
    expect(result.current.session.activeTab).toBe("rubric-creator");
  });

  it("does not ask to save an open rubric whose title the library already knows", async () => {
    const { host, result } = await setUp();
    const lab = addLibraryRubric(rubricNamed("Lab"));
    addLibraryRubric(rubricNamed("A2 Poster"));
    act(() => result.current.session.setSharedRubric(rubricNamed("Poster", { scoringMode: "custom" })));
    await act(async () => {
      await result.current.library.openRubric(lab.id, { stay: true });
    });
    expect(questions(host)).toEqual([]);
  });
});

describe("creating rubrics", () => {
  it("makes a new rubric from the set-up with the default assignment information and opens it", async () => {
    const { host, result } = await setUp();
    let created: Awaited<ReturnType<typeof result.current.library.createRubricFromSetup>> = null;
    await act(async () => {
      created = await result.current.library.createRubricFromSetup({ name: "  " });
    });
    expect(created).toMatchObject({ name: "Untitled rubric", status: "draft", project: PROJECT });
    expect(result.current.session.sharedRubric?.assignmentInfo).toEqual({
      title: "Untitled rubric",
      description: "",
      weight: 25,
      passingThreshold: 60,
      totalPoints: 100,
    });
    expect(result.current.session.sharedRubric?.rubricLevels).toHaveLength(7);
    expect(result.current.session.activeTab).toBe("rubric-creator");
    await act(settle);
    expect(argsOf(host, "write_project_file").map((args) => args.path)).toEqual([`${RUBRICS}\\Untitled rubric.json`]);
  });

  it("opens the New rubric wizard with plain options only, not with a click event", async () => {
    const { result } = await setUp();
    const seen: unknown[] = [];
    for (const options of [{ suggestion: "Lab" }, new MouseEvent("click"), undefined]) {
      const finished = result.current.library.createRubric(options);
      seen.push([getWizardRequest()?.kind, getWizardRequest()?.options]);
      act(() => closeWizard("done"));
      await expect(finished).resolves.toBe("done");
    }
    expect(seen).toEqual([
      ["rubric", { suggestion: "Lab" }],
      ["rubric", {}],
      ["rubric", {}],
    ]);
  });
});

describe("importing rubric files", () => {
  it("says so when a file is already in the library, and refuses files without a rubric, in one message an import", async () => {
    const { host, result } = await setUp();
    const file = jsonFile("Essay.json", rubricNamed("Essay"));
    await act(async () => {
      await result.current.library.importRubricFiles([file]);
      await result.current.library.importRubricFiles([jsonFile("notes.json", { notes: [] }), file, jsonFile("list.json", [])]);
    });
    expect(getCurrentProjectRubrics().map((item) => item.name)).toEqual(["Essay"]);
    expect(messages(host)).toEqual([
      {
        message: '"notes.json" is not a rubric JSON file, so it was not imported.\n\n"list.json" is not a rubric JSON file, so it was not imported.\n\nThat rubric is already in the library, so it was not added again.',
        kind: "error",
      },
    ]);
  });

  it("counts several files already there", async () => {
    const { host, result } = await setUp();
    addLibraryRubric(rubricNamed("Essay"));
    addLibraryRubric(rubricNamed("Lab"));
    await act(async () => {
      await result.current.library.importRubricFiles([jsonFile("a.json", rubricNamed("Essay")), jsonFile("b.json", { rubric: rubricNamed("Lab") })]);
    });
    expect(messages(host)).toEqual([{ message: "2 of these rubrics are already in the library, so they were not added again.", kind: "info" }]);
  });

  it("adds a different version beside the library rubric on Keep both", async () => {
    const { host, result } = await setUp([false]);
    addLibraryRubric(rubricNamed("Essay"));
    await act(async () => {
      await result.current.library.importRubricFiles([jsonFile("essay-v2.json", rubricNamed("Essay", { scoringMode: "custom" }))]);
    });
    expect(questions(host)).toEqual([
      {
        message:
          '"Essay" is already in the rubric library, and essay-v2.json is a different version of it.\n\nUpdate the library rubric with this file? The version it replaces is kept in the Rubrics folder\u2019s .history.',
        kind: "info",
        okLabel: "Update it",
        cancelLabel: "Keep both",
      },
    ]);
    expect(getCurrentProjectRubrics().map((item) => item.name)).toEqual(["Essay (imported)", "Essay"]);
  });

  it("on Update it keeps the old file, replaces the library rubric and the open session's copy", async () => {
    const { host, result } = await setUp([true]);
    const essay = addLibraryRubric(rubricNamed("A1 Essay"));
    await act(settle);
    await act(async () => {
      await result.current.library.openRubric(essay.id, { stay: true });
    });
    const untitled: Rubric = { ...rubricNamed(""), scoringMode: "custom" };
    await act(async () => {
      await result.current.library.importRubricFiles([jsonFile("Essay.JSON", untitled)]);
      await settle();
    });
    expect(String(questions(host)[0]?.message)).toContain(
      "\n\nIt is the rubric open in this session, so the session uses the new version too. Marks already given are kept.",
    );
    const kept = host.invokedCommands().indexOf("keep_project_file_version");
    const rewritten = host.invokedCommands().lastIndexOf("write_project_file");
    expect(argsOf(host, "keep_project_file_version")).toEqual([{ project: PROJECT, path: `${RUBRICS}\\A1 Essay.json` }]);
    expect(kept).toBeLessThan(rewritten);
    expect(getLibraryRubric(essay.id)?.rubric).toEqual({ ...untitled, assignmentInfo: { ...untitled.assignmentInfo, title: "A1 Essay" } });
    expect(result.current.session.sharedRubric).toEqual({ ...getLibraryRubric(essay.id)?.rubric, libraryId: essay.id });
    expect(getCurrentProjectRubrics()).toHaveLength(1);
  });

  it("goes on when the old version cannot be kept, and opens the first import when asked", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { host, result } = await setUp([true]);
    host.fail("keep_project_file_version", "Could not copy the file.");
    const essay = addLibraryRubric(rubricNamed("Essay"));
    await act(settle);
    await act(async () => {
      await result.current.library.importRubricFiles([jsonFile("Essay.json", rubricNamed("Essay", { scoringMode: "custom" }))], { openFirst: true });
    });
    expect(warn).toHaveBeenCalledWith("The old rubric version could not be kept:", "Could not copy the file.");
    expect(getLibraryRubric(essay.id)?.rubric.scoringMode).toBe("custom");
    expect(result.current.session.sharedRubric?.libraryId).toBe(essay.id);
    expect(result.current.session.activeTab).toBe("home");
  });
});
