import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../assessment/AssessmentProvider";
import { useAssessment, useAssessmentStore } from "../assessment/useAssessment";
import type { FakeHostBridge } from "../bridge/fakeHostBridge";
import { promptText } from "../controls/promptText";
import { settingsStore } from "../persistence/settingsStore";
import { loadWorkspace } from "../session/workspace";
import { documentText } from "../session/sessionDocument";
import { snapshotDigest } from "../session/snapshotDigest";
import { argsOf, hostWithSettings, rawTextsOf, settle } from "../testing/hostScript";
import { initialSessionWork, snapshotOfWork, type AssessmentWork } from "../assessment/sessionWork";
import type { SessionMetadata } from "../session/sessionCode";
import { BACKGROUND_LOAD, createProjectLoaders, type LoadOptions } from "../project/projectLoaders";
import { resetAutosaveForTests, getAutosaveStatus, setAutosaveSettings } from "./autosaveSettings";
import type { ProjectFolderLoader } from "./documentController";
import { DocumentProvider } from "./DocumentProvider";
import { pageLeaving, setPageReloadForTests } from "./freshPage";
import { useDocument } from "./useDocument";

// A class list's "workbook" here is its rows as JSON text: the sheet reader is not what these tests are about.
vi.mock("../model/class-list/workbook/workbookClient", () => ({
  readWorkbookRows: (bytes: Uint8Array) => Promise.resolve({ rows: JSON.parse(String.fromCharCode(...bytes)) as unknown, unstored: [] }),
}));

const START = Date.UTC(2031, 8, 1, 10, 0, 0);

/** A snapshot as the session itself writes it, so that restoring it gives back the same digest. */
function sampleSnapshot(work: Partial<AssessmentWork> = {}, metadata: Partial<SessionMetadata> = {}) {
  const start = initialSessionWork();
  return snapshotOfWork({ ...start, ...work, sessionMetadata: { ...start.sessionMetadata, ...metadata } });
}
const PROJECT = "/home/ada/Courses/MUS 1402";
const ASSIGNMENT = `${PROJECT}/Assignments/A1 Essay`;
const SESSIONS = `${ASSIGNMENT}/Sessions`;
const DOC = `${SESSIONS}/A1 - Essay - v002.scoreharbour`;

beforeEach(() => {
  vi.useFakeTimers({ now: START });
  vi.spyOn(console, "info").mockImplementation(() => {});
  sessionStorage.clear();
});

afterEach(() => {
  vi.useRealTimers();
  resetAutosaveForTests();
});

interface Setup {
  settings?: Record<string, string>;
  workspace?: object | null;
  launch?: string | null;
  files?: Record<string, string>;
  loadProjectFolderModule?: ProjectFolderLoader;
}

/** A fake host with the document commands; files read by path; answers to the dialogs set per test. */
async function documentHost({ settings = {}, workspace = null, launch = null, files = {} }: Setup = {}): Promise<FakeHostBridge> {
  const host = await hostWithSettings(settings);
  host.answer("read_workspace", () => (workspace === null ? null : JSON.stringify(workspace)));
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
  host.answer("set_recent_files", () => null);
  host.answer("take_launch_file", () => launch);
  host.answer("save_document", () => null);
  host.answer("read_document", (args) => {
    const contents = files[String(args.path)];
    if (contents === undefined) throw new Error(`Could not open ${String(args.path)}: No such file or directory`);
    return { path: args.path, contents };
  });
  await loadWorkspace();
  return host;
}

async function mountDocument(setup: Pick<Setup, "loadProjectFolderModule"> = {}) {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <AssessmentProvider>
      <DocumentProvider {...setup}>{children}</DocumentProvider>
    </AssessmentProvider>
  );
  const view = renderHook(
    () => {
      const document = useDocument();
      if (document === null) throw new Error("no document controller");
      return { session: useAssessment(), store: useAssessmentStore(), document };
    },
    { wrapper },
  );
  await act(() => settle());
  return view;
}

type Mounted = Awaited<ReturnType<typeof mountDocument>>["result"];

/** Waits past the dirty check and the grace time. */
const quiet = () => act(() => vi.advanceTimersByTimeAsync(2500));

const commands = (host: FakeHostBridge, ...names: string[]) => host.invokedCommands().filter((name) => names.includes(name));
const savedSession = (args: Record<string, unknown>) => (JSON.parse(String(args.contents)) as { session: Record<string, unknown> }).session;
const stored = (key: string): unknown => JSON.parse(settingsStore.getItem(key) ?? "null");

function withProject(settings: Record<string, string> = {}): Record<string, string> {
  return {
    "scoreharbour.projectFolder": PROJECT,
    "scoreharbour.activeAssignment": JSON.stringify({ project: PROJECT, path: ASSIGNMENT }),
    ...settings,
  };
}

/** Settings that remember a saved document of `snapshot` (unchanged since). */
function rememberedDocument(snapshot: object, path = DOC): Record<string, string> {
  return {
    "scoreharbour.currentDocument": JSON.stringify({ path, baseline: snapshotDigest(snapshot) }),
    "scoreharbour.recentFiles": JSON.stringify([path]),
  };
}

/** Names the session "Essay" and saves it as DOC, so that it is the current, clean document. */
async function saveAsDocument(host: FakeHostBridge, result: Mounted) {
  host.answer("save_document_as", () => DOC);
  act(() => result.current.session.setSessionMetadata((details) => ({ ...details, sessionName: "Essay", version: "002" })));
  await act(() => result.current.document.save());
}

async function change(result: Mounted, code = "MUS 1402") {
  act(() => result.current.session.updateCourseInfo("code", code));
  await act(() => vi.advanceTimersByTimeAsync(500));
}

describe("saving", () => {
  it("a session without a document asks where, in the active assignment's Sessions, and a cancel changes nothing", async () => {
    const host = await documentHost({ settings: withProject() });
    host.answer("save_document_as", () => null);
    const { result } = await mountDocument();
    await quiet();
    await change(result);
    expect(result.current.document.dirty).toBe(true);

    await act(async () => {
      expect(await result.current.document.save()).toBe(false);
    });
    const [args] = argsOf(host, "save_document_as");
    expect(args).toMatchObject({ suggestedName: "A1 - Untitled - v001", directory: SESSIONS });
    expect(savedSession(args ?? {})).toMatchObject({ exportDisplayName: "A1 - Untitled - v001", gradingData: { course: { code: "MUS 1402" } } });
    expect(result.current.document).toMatchObject({ path: null, dirty: true });
    expect(host.state.title).toBe("*Untitled - ScoreHarbour");
  });

  it("an unnamed session saved as B2 - Lab report - v003 takes those details and is written a second time with them", async () => {
    const path = `${SESSIONS}/B2 - Lab report - v003.scoreharbour`;
    const host = await documentHost({ settings: withProject() });
    host.answer("save_document_as", () => path);
    const { result } = await mountDocument();
    await act(() => result.current.document.save());

    expect(result.current.session.sessionMetadata).toEqual({ assignmentLetter: "B", assignmentNumber: 2, sessionName: "Lab report", version: "003" });
    const [again] = argsOf(host, "save_document");
    expect(again?.path).toBe(path);
    expect(savedSession(again ?? {})).toMatchObject({ assignmentLetter: "B", assignmentNumber: 2, sessionName: "Lab report", sessionVersion: "003", exportDisplayName: "B2 - Lab report - v003" });
    expect(result.current.document).toMatchObject({ path, name: "B2 - Lab report - v003", dirty: false, recentFiles: [path] });
    expect(stored("scoreharbour.currentDocument")).toEqual({ path, baseline: snapshotDigest(savedSession(again ?? {})) });
    expect(host.state.title).toBe("B2 - Lab report - v003 - ScoreHarbour");
    expect(argsOf(host, "set_recent_files").at(-1)).toEqual({ paths: [path] });

    // The saved state stays clean once the session settles.
    await quiet();
    expect(result.current.document.dirty).toBe(false);
  });

  it("a named session keeps its details whatever the file is called, and is written once", async () => {
    const host = await documentHost();
    host.answer("save_document_as", () => "/home/ada/C3 - Other - v009.scoreharbour");
    const { result } = await mountDocument();
    act(() => result.current.session.setSessionMetadata((details) => ({ ...details, sessionName: "Essay" })));
    await act(() => result.current.document.saveAs());
    expect(argsOf(host, "save_document_as")[0]).toMatchObject({ suggestedName: "A1 - Essay - v001", directory: null });
    expect(result.current.session.sessionMetadata.sessionName).toBe("Essay");
    expect(commands(host, "save_document")).toEqual([]);
  });

  it("marks the document dirty 500 ms after a change, but never for a change of page; save writes in place", async () => {
    const host = await documentHost();
    host.answer("save_document_as", () => DOC);
    const { result } = await mountDocument();
    await act(() => result.current.document.save());
    act(() => result.current.session.setActiveTab("gradebook"));
    await quiet();
    expect(result.current.document.dirty).toBe(false);

    act(() => result.current.session.updateCourseInfo("code", "MUS 1402"));
    await act(() => vi.advanceTimersByTimeAsync(499));
    expect(result.current.document.dirty).toBe(false);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(result.current.document.dirty).toBe(true);
    expect(host.state.title).toBe("*A1 - Essay - v002 - ScoreHarbour");

    await act(() => result.current.document.save());
    expect(argsOf(host, "save_document").at(-1)?.path).toBe(DOC);
    expect(result.current.document.dirty).toBe(false);
    expect(host.state.title).toBe("A1 - Essay - v002 - ScoreHarbour");
  });

  it("work a page still holds back (a draft due in a moment) is written into the session before the save, and the save holds it", async () => {
    const host = await documentHost();
    host.answer("save_document_as", () => DOC);
    const { result } = await mountDocument();
    await quiet();
    const release = result.current.session.holdWork(() => result.current.session.updateCourseInfo("code", "MUS 1402"));
    await act(() => result.current.document.save());
    expect((savedSession(argsOf(host, "save_document_as")[0] ?? {}).gradingData as { course: { code: string } }).course.code).toBe("MUS 1402");
    release();
    await quiet();
    expect(result.current.document.dirty).toBe(false);
  });

  it.each(["Save As", "Save", "the autosave"])("a change made while %s writes the file stays unsaved once it is written", async (route) => {
    const host = await documentHost({ settings: { "scoreharbour.autosave": '{"enabled":true,"minutes":1}' } });
    const { result } = await mountDocument();
    if (route === "Save As") act(() => result.current.session.setSessionMetadata((details) => ({ ...details, sessionName: "Essay" })));
    else await saveAsDocument(host, result);
    await quiet();
    await change(result, "before");
    let finish: () => void = () => {};
    const written = new Promise((resolve) => (finish = () => resolve(route === "Save As" ? DOC : null)));
    host.answer(route === "Save As" ? "save_document_as" : "save_document", () => written);
    let action: Promise<unknown> = Promise.resolve();
    if (route === "the autosave") await act(() => vi.advanceTimersByTimeAsync(60_000));
    else act(() => void (action = result.current.document.save()));
    await act(() => settle());

    await change(result, "while writing");
    finish();
    await act(() => action);
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(result.current.document).toMatchObject({ path: DOC, dirty: true });
    expect(host.state.title).toBe("*A1 - Essay - v002 - ScoreHarbour");
  });

  it("a failed save says so, counts as not saved and leaves the document dirty", async () => {
    const host = await documentHost();
    const { result } = await mountDocument();
    await saveAsDocument(host, result);
    host.fail("save_document", `Could not save ${DOC}: Disk full`);
    await change(result);
    await act(async () => {
      expect(await result.current.document.save()).toBe(false);
    });
    expect(argsOf(host, "show_message").at(-1)).toEqual({
      message: `The document could not be saved.\n\nCould not save ${DOC}: Disk full`,
      kind: "error",
    });
    expect(result.current.document.dirty).toBe(true);
  });
});

describe("opening", () => {
  const essay = sampleSnapshot({ activeTab: "grading-tool" }, { sessionName: "Essay", version: "002" });

  it("File > Open on an unchanged session opens without asking, from the project's folders, as the current document", async () => {
    const host = await documentHost({ settings: withProject() });
    host.answer("open_document_dialog", () => ({ path: DOC, contents: documentText(essay) }));
    const { result } = await mountDocument();
    await quiet();
    await act(() => result.current.document.open());

    expect(commands(host, "ask_unsaved_changes")).toEqual([]);
    expect(argsOf(host, "open_document_dialog")).toEqual([{ directories: [SESSIONS, `${PROJECT}/Assignments`, PROJECT] }]);
    expect(result.current.session).toMatchObject({ activeTab: "grading-tool", sessionMetadata: { sessionName: "Essay", version: "002" }, sessionGeneration: 1 });
    expect(result.current.document).toMatchObject({ path: DOC, dirty: false, recentFiles: [DOC] });
    await quiet();
    expect(result.current.document.dirty).toBe(false);
    expect(stored("scoreharbour.currentDocument")).toMatchObject({ path: DOC, baseline: expect.any(String) as string });
  });

  it.each([
    ["cancel keeps everything", "cancel", false],
    ["don't save opens", "discard", true],
  ])("with unsaved changes asks first: %s", async (_case, answer, opens) => {
    const host = await documentHost();
    host.answer("ask_unsaved_changes", () => answer);
    host.answer("open_document_dialog", () => ({ path: DOC, contents: documentText(essay) }));
    const { result } = await mountDocument();
    await quiet();
    await change(result);
    await act(() => result.current.document.open());
    expect(argsOf(host, "ask_unsaved_changes")).toEqual([{ name: "Untitled", action: "opening another file" }]);
    expect(result.current.document.path).toBe(opens ? DOC : null);
    expect(result.current.session.gradingData.course.code).toBe(opens ? "" : "MUS 1402");
  });

  it.each([
    ["File > Open", (result: Mounted) => result.current.document.open()],
    ["Open Recent", (result: Mounted) => result.current.document.openPath(DOC)],
  ])("%s: the file's state is the baseline at once, so changes given right after it that go on past the grace count as unsaved", async (_case, open) => {
    const host = await documentHost({ files: { [DOC]: documentText(essay) } });
    host.answer("open_document_dialog", () => ({ path: DOC, contents: documentText(essay) }));
    const { result } = await mountDocument();
    await quiet();
    await act(() => open(result));
    expect(stored("scoreharbour.currentDocument")).toEqual({ path: DOC, baseline: snapshotDigest(result.current.session.getSessionSnapshot()) });
    // Marks typed one after another: no check runs before the grace is over.
    for (let mark = 1; mark <= 8; mark++) {
      act(() => result.current.session.updateCourseInfo("code", `MUS ${mark}`));
      await act(() => vi.advanceTimersByTimeAsync(300));
    }
    await quiet();
    expect(result.current.document).toMatchObject({ path: DOC, dirty: true });
    expect(host.state.title).toBe("*A1 - Essay - v002 - ScoreHarbour");
  });

  it.each([
    // The page kept, as when the new session cannot be written: otherwise it loads again and every box goes with it.
    ["File > New", (result: Mounted) => result.current.document.newSession()],
    ["File > Open", (result: Mounted) => result.current.document.open()],
    ["Open Recent", (result: Mounted) => result.current.document.openPath(DOC)],
  ])("%s closes every box the old session opened: none stands over the new session", async (_case, replace) => {
    const host = await documentHost({ files: { [DOC]: documentText(essay) } });
    host.answer("open_document_dialog", () => ({ path: DOC, contents: documentText(essay) }));
    const reloads = vi.fn();
    setPageReloadForTests(reloads);
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { result } = await mountDocument();
    await quiet();
    host.answerRaw("write_workspace", () => {
      throw new Error("The disk is full.");
    });
    // Asked in the old session; the window's menu still works while it is open.
    const image = promptText("Image address (URL):");
    const rename = promptText("Rename rubric", "Essay");
    await act(async () => {
      await replace(result);
    });
    expect(result.current.session.sessionGeneration).toBe(1);
    await expect(Promise.all([image, rename])).resolves.toEqual([null, null]);
    expect(document.querySelector(".win-dialog-overlay")).toBeNull();
    expect(document.querySelector("[inert]")).toBeNull();
    expect(reloads).not.toHaveBeenCalled();
  });

  it("the column chosen for the session before goes with it: the opened document grades where its own grade book says", async () => {
    await documentHost({ settings: { "scoreharbour.selectedProjectId": "quiz" }, files: { [DOC]: documentText(essay) } });
    const { result } = await mountDocument();
    await quiet();
    await act(() => result.current.document.openPath(DOC));
    expect(settingsStore.getItem("scoreharbour.selectedProjectId")).toBeNull();
  });

  it.each(["pointerdown", "keydown", "change"])("what settles before the user's first key or press after an open counts as saved; a change given after it (%s) counts, inside the grace too", async (given) => {
    const host = await documentHost({ files: { [DOC]: documentText(essay) } });
    const { result } = await mountDocument();
    await quiet();
    await act(() => result.current.document.openPath(DOC));
    // A page settling on the opened session, before the user does anything.
    act(() => result.current.session.setRubricFormData((form) => ({ ...form, settled: true })));
    await act(() => vi.advanceTimersByTimeAsync(100));
    act(() => void window.dispatchEvent(new Event(given)));
    act(() => result.current.session.updateCourseInfo("code", "MUS 1"));
    await act(() => vi.advanceTimersByTimeAsync(600));
    expect(result.current.document).toMatchObject({ path: DOC, dirty: true });
    expect(host.state.title).toBe("*A1 - Essay - v002 - ScoreHarbour");
    act(() => result.current.session.updateCourseInfo("code", ""));
    await act(() => vi.advanceTimersByTimeAsync(600));
    // Back to what the file holds plus what settled: clean.
    expect(result.current.document.dirty).toBe(false);
  });

  it("a file whose class progress lags its grades (an older build's) opens in step and clean, however soon the user acts", async () => {
    const pending = { status: "pending" as const, gradeType: null, lastModified: null };
    const students = [{ component: "", id: "s1", name: "Ana Diaz", email: "", program: "", level: "", campus: "", status: "" }];
    const draft = { ...initialSessionWork().gradingData, savedAt: "2031-08-30T10:00:00.000Z", type: "draft" as const };
    const lagging = sampleSnapshot({ classList: { students, gradingProgress: [pending] }, drafts: { s1: draft } }, { sessionName: "Essay", version: "002" });
    const host = await documentHost({ files: { [DOC]: documentText(lagging) } });
    const { result } = await mountDocument();
    await quiet();
    await act(() => result.current.document.openPath(DOC));
    // The user's first key ends the grace at once: only what the open itself wrote counts as saved.
    act(() => void window.dispatchEvent(new Event("keydown")));
    expect(result.current.session.classList?.gradingProgress[0]).toMatchObject({ status: "completed_draft", gradeType: "draft" });
    act(() => result.current.session.setActiveTab("class-manager"));
    await quiet();
    expect(result.current.document).toMatchObject({ path: DOC, dirty: false });
    expect(host.state.title).toBe("A1 - Essay - v002 - ScoreHarbour");
  });

  it("\"save\" saves the changes before opening, and a cancelled or failed save stops the open", async () => {
    const host = await documentHost();
    host.answer("ask_unsaved_changes", () => "save");
    host.answer("save_document_as", () => null);
    host.answer("open_document_dialog", () => ({ path: DOC, contents: documentText(essay) }));
    const { result } = await mountDocument();
    await quiet();
    await change(result);
    await act(() => result.current.document.open());
    expect(commands(host, "save_document_as", "open_document_dialog")).toEqual(["save_document_as"]);
    host.answer("save_document_as", () => "/home/ada/Mine.scoreharbour");
    await act(() => result.current.document.open());
    expect(commands(host, "save_document_as", "open_document_dialog")).toEqual(["save_document_as", "save_document_as", "open_document_dialog"]);
    expect(result.current.document.recentFiles).toEqual([DOC, "/home/ada/Mine.scoreharbour"]);

    // A save that fails is no save: the open stops and the changes stay.
    await quiet();
    await change(result);
    host.fail("save_document", `Could not save ${DOC}: Disk full`);
    await act(() => result.current.document.open());
    expect(commands(host, "open_document_dialog")).toHaveLength(1);
    expect(argsOf(host, "show_message").at(-1)?.message).toBe(`The document could not be saved.\n\nCould not save ${DOC}: Disk full`);
    expect(result.current.document).toMatchObject({ path: DOC, dirty: true });
    expect(result.current.session.gradingData.course.code).toBe("MUS 1402");
  });

  it("a bare session JSON comes in as the next version without a document", async () => {
    const host = await documentHost({ settings: rememberedDocument(essay), workspace: essay });
    host.answer("open_document_dialog", () => ({ path: "/home/ada/export.json", contents: JSON.stringify(essay) }));
    const { result } = await mountDocument();
    await act(() => result.current.document.open());
    expect(result.current.session.sessionMetadata.version).toBe("003");
    expect(result.current.document).toMatchObject({ path: null, name: "Untitled" });
    expect(host.state.title).toBe("Untitled - ScoreHarbour");
  });

  it("a gradebook asks before replacing one with students, then shows the Grade Book; the document stays", async () => {
    const present = { projects: [{ id: "p1", name: "Essay", maxPoints: 100, weight: 100 }], students: [{ id: "s1", name: "Ana" }, { id: "s2", name: "Ben" }], grades: {}, metadata: {} };
    const host = await documentHost({ workspace: sampleSnapshot({ gradeBook: present }) });
    const incoming = { projects: [], students: [{ id: "s9", name: "Cy" }], grades: {}, metadata: { courseCode: "MUS 1402" } };
    host.answer("open_document_dialog", () => ({ path: `${PROJECT}/Gradebooks/MUS 1402.json`, contents: JSON.stringify(incoming) }));
    host.answer("confirm_dialog", () => false);
    const { result } = await mountDocument();
    await saveAsDocument(host, result);
    await act(() => result.current.document.open());
    expect(argsOf(host, "confirm_dialog")).toEqual([
      { message: "Replace this session's gradebook (2 students, 1 items) with MUS 1402?", kind: "warning", okLabel: "Replace", cancelLabel: null },
    ]);
    expect(result.current.session.gradeBook).toEqual(present);

    host.answer("confirm_dialog", () => true);
    await act(() => result.current.document.open());
    expect(result.current.session.gradeBook).toEqual({ ...incoming, metadata: { courseCode: "MUS 1402", importedAt: new Date(START).toISOString() } });
    expect(result.current.session.activeTab).toBe("gradebook");
    expect(argsOf(host, "show_message").at(-1)).toEqual({ message: "Gradebook imported: 1 students, 0 items.", kind: "info" });
    expect(result.current.document.path).toBe(DOC);
  });

  it.each([
    ["not JSON", "{", "This file is not a ScoreHarbour document or session file."],
    ["an object with no session member", '{"hello": 1}', "This file is not a ScoreHarbour document or session file."],
    ["a newer document", JSON.stringify({ format: "ScoreHarbour", formatVersion: 2, session: {} }), "This document was saved by a newer version of ScoreHarbour. Please update ScoreHarbour to open it."],
  ])("a file that is %s is refused and the session is untouched", async (_case, contents, reason) => {
    const host = await documentHost();
    host.answer("open_document_dialog", () => ({ path: "/home/ada/odd.json", contents }));
    const { result } = await mountDocument();
    await act(() => result.current.document.open());
    expect(argsOf(host, "show_message").at(-1)).toEqual({ message: `odd could not be opened.\n\n${reason}`, kind: "error" });
    expect(result.current.session.sessionGeneration).toBe(0);
  });

  it("a recent file that cannot be read is dropped from the list", async () => {
    const host = await documentHost({ settings: { "scoreharbour.recentFiles": JSON.stringify(["/gone.scoreharbour", DOC]) } });
    const { result } = await mountDocument();
    await act(() => result.current.document.openPath("/gone.scoreharbour"));
    expect(argsOf(host, "show_message").at(-1)).toEqual({
      message: "gone could not be opened.\n\nCould not open /gone.scoreharbour: No such file or directory",
      kind: "error",
    });
    expect(result.current.document.recentFiles).toEqual([DOC]);
  });

  it("File > Import takes a session into the current one without clearing it or changing the document", async () => {
    const host = await documentHost();
    const other = sampleSnapshot({ classList: null, activeTab: "calculators" }, { sessionName: "Quiz", version: "004" });
    host.answer("open_document_dialog", () => ({ path: "/home/ada/q.scoreharbour", contents: documentText({ ...other, rubric: null }) }));
    const { result } = await mountDocument();
    await saveAsDocument(host, result);
    await act(() => result.current.document.importJson());
    expect(commands(host, "ask_unsaved_changes")).toEqual([]);
    expect(result.current.session).toMatchObject({ activeTab: "calculators", sessionMetadata: { sessionName: "Quiz", version: "005" }, sessionGeneration: 0 });
    expect(result.current.document.path).toBe(DOC);
    host.answer("open_document_dialog", () => ({ path: "/x.json", contents: "42" }));
    await act(() => result.current.document.importJson());
    expect(argsOf(host, "show_message").at(-1)).toEqual({
      message: "The file could not be imported.\n\nThis file is not a ScoreHarbour document or session file.",
      kind: "error",
    });
  });
});

describe("start-up", () => {
  const saved = sampleSnapshot({ activeTab: "gradebook" }, { sessionName: "Essay", version: "002" });

  it("after a save and no change begins with an empty session and no document", async () => {
    const host = await documentHost({ settings: rememberedDocument(saved), workspace: saved });
    const { result } = await mountDocument();
    await quiet();
    expect(result.current.session).toMatchObject({ sessionMetadata: { sessionName: "" }, sessionGeneration: 1, activeTab: "gradebook" });
    expect(result.current.document).toMatchObject({ path: null, dirty: false, recentFiles: [DOC] });
    expect(host.state.title).toBe("Untitled - ScoreHarbour");
    await change(result);
    expect(result.current.document.dirty).toBe(true);
  });

  it("after a save and no change begins empty at the first start and at the second: the cleared session is what the workspace keeps", async () => {
    let host = await documentHost({ settings: rememberedDocument(saved), workspace: saved });
    const first = await mountDocument();
    await quiet();
    expect(first.result.current.document).toMatchObject({ path: null, dirty: false });
    const kept = JSON.parse(rawTextsOf(host, "write_workspace").at(-1) ?? "null") as Record<string, unknown> | null;
    expect(kept).toMatchObject({ sessionName: "", activeTab: "gradebook" });
    first.unmount();

    // The second start finds what the first one left in the settings and the workspace.
    const left = (key: string) => ({ [key]: settingsStore.getItem(key) ?? "" });
    host = await documentHost({ settings: { ...left("scoreharbour.currentDocument"), ...left("scoreharbour.recentFiles") }, workspace: kept });
    const second = await mountDocument();
    await quiet();
    expect(second.result.current.document).toMatchObject({ path: null, dirty: false, recentFiles: [DOC] });
    expect(host.state.title).toBe("Untitled - ScoreHarbour");
  });

  it("after a save and no change begins empty also when the restored record lists its members in another order than the one saved", async () => {
    // As the grader's changes built it, and as the reader gives it back from the workspace.
    const graded = sampleSnapshot({ gradingData: { ...saved.gradingData, student: { id: "s1", name: "Ana Diaz", email: "ana@college.example" } } });
    const restored = { ...graded, gradingData: { ...graded.gradingData, student: { name: "Ana Diaz", id: "s1", email: "ana@college.example" } } };
    const host = await documentHost({ settings: rememberedDocument(graded), workspace: restored });
    const { result } = await mountDocument();
    await quiet();
    expect(result.current.document).toMatchObject({ path: null, dirty: false });
    expect(host.state.title).toBe("Untitled - ScoreHarbour");
  });

  it("after unsaved changes keeps the changed session and marks the document dirty", async () => {
    const changed = { ...saved, gradingResetToken: 99 };
    const host = await documentHost({ settings: rememberedDocument(saved), workspace: changed });
    const { result } = await mountDocument();
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(result.current.session.gradingResetToken).toBe(99);
    expect(result.current.document).toMatchObject({ path: DOC, dirty: true });
    expect(host.state.title).toBe("*A1 - Essay - v002 - ScoreHarbour");
  });

  it("without a remembered baseline a restored session with content counts as unsaved, so New asks first", async () => {
    const host = await documentHost({ workspace: sampleSnapshot({ gradingResetToken: 5 }, { sessionName: "Draft work" }) });
    host.answer("ask_unsaved_changes", () => "cancel");
    const { result } = await mountDocument();
    await quiet();
    expect(result.current.document).toMatchObject({ path: null, dirty: true });
    await act(async () => {
      expect(await result.current.document.newSession()).toBe(false);
    });
    expect(argsOf(host, "ask_unsaved_changes")).toEqual([{ name: "Untitled", action: "starting a new grading session" }]);
    expect(result.current.session.sessionMetadata.sessionName).toBe("Draft work");
  });

  it("a remembered document without a baseline (the program ended just after opening it) starts clean, and later changes count", async () => {
    const host = await documentHost({ settings: { "scoreharbour.currentDocument": JSON.stringify({ path: DOC, baseline: null }) }, workspace: saved });
    const { result } = await mountDocument();
    await quiet();
    expect(result.current.document).toMatchObject({ path: DOC, dirty: false });
    expect(host.state.title).toBe("A1 - Essay - v002 - ScoreHarbour");
    await change(result);
    expect(result.current.document.dirty).toBe(true);
  });

  it("an empty start is clean, and drops a rubric without content", async () => {
    const blank = { assignmentInfo: { title: "", description: "", totalPoints: 100 }, rubricLevels: [], criteria: [] };
    await documentHost({ workspace: sampleSnapshot({ sharedRubric: blank }) });
    const { result } = await mountDocument();
    await quiet();
    expect(result.current.session.sharedRubric).toBeNull();
    expect(result.current.document.dirty).toBe(false);
  });

  it("opens the launch file, asking first about unsaved changes", async () => {
    const changed = { ...saved, gradingResetToken: 99 };
    const launch = "/home/ada/Downloads/B1 - Lab - v001.scoreharbour";
    const host = await documentHost({ settings: rememberedDocument(saved), workspace: changed, launch, files: { [launch]: documentText(sampleSnapshot()) } });
    host.answer("ask_unsaved_changes", () => "discard");
    const { result } = await mountDocument();
    await act(() => settle());
    expect(argsOf(host, "ask_unsaved_changes")).toEqual([{ name: "A1 - Essay - v002", action: "opening another file" }]);
    expect(result.current.document.path).toBe(launch);
    expect(result.current.session.sessionMetadata).toMatchObject({ assignmentLetter: "B", assignmentNumber: 1, sessionName: "Lab" });
    expect(result.current.document.recentFiles).toEqual([launch, DOC]);
  });

  it("with a project, sends only its recent files to Open Recent, again when the project changes", async () => {
    const outside = "/home/ada/Other/x.scoreharbour";
    const host = await documentHost({ settings: withProject({ "scoreharbour.recentFiles": JSON.stringify([outside, DOC]) }) });
    await mountDocument();
    expect(argsOf(host, "set_recent_files")).toEqual([{ paths: [DOC] }]);
    const { setProjectFolder } = await import("../project/projectSettings");
    act(() => setProjectFolder(null));
    expect(argsOf(host, "set_recent_files").at(-1)).toEqual({ paths: [outside, DOC] });
  });
});

describe("what the program loads by itself", () => {
  const CLASS_FILE = { name: "Harbour Studies", path: `${PROJECT}/Class Lists/Harbour Studies.xlsx` };
  const BOOK_FILE = { name: "Harbour Studies", path: `${PROJECT}/Gradebooks/Harbour Studies.json` };
  const BOOK = { projects: [{ id: "essay-1", name: "Essay 1", maxPoints: 20 }], students: [{ id: "s1", name: "Ana Lindqvist" }], grades: {}, metadata: {} };

  const CLASS_ROWS = [
    ["Fall 2031"],
    ["HBR101 - Harbour Studies Section 1 - North"],
    ["Component", "ID", "Name", "Program", "Level", "Campus", "Status", "Email"],
    ["LEC", "s1", "Ana Lindqvist", "P", "1", "North", "Active", "ana@college.example"],
  ];

  /** The project's class list and grade book taken into the session, as the program does it by itself unless told otherwise. */
  async function loadProjectData(result: Mounted, options: LoadOptions = BACKGROUND_LOAD) {
    const bytes = Uint8Array.from(JSON.stringify(CLASS_ROWS), (letter) => letter.charCodeAt(0));
    const host = {
      readProjectFile: () => Promise.resolve(bytes),
      readProjectText: () => Promise.resolve(JSON.stringify(BOOK)),
      confirmDialog: () => Promise.resolve(true),
      showMessage: () => Promise.resolve(),
    };
    const { store, session } = result.current;
    const loaders = createProjectLoaders({ store, setGradeBook: session.setGradeBook }, host);
    await act(async () => {
      expect(await loaders.loadGradebook(BOOK_FILE, options)).toBe(true);
      expect(await loaders.loadClassList(CLASS_FILE, options)).toBe(true);
    });
    expect(result.current.session.classList?.students).toHaveLength(1);
  }

  /** Whether File > New asks first (answered Cancel, so the session stays); without a question the page would load again. */
  async function newAsks(host: FakeHostBridge, result: Mounted): Promise<boolean> {
    host.answer("ask_unsaved_changes", () => "cancel");
    setPageReloadForTests(() => {});
    const asked = commands(host, "ask_unsaved_changes").length;
    void result.current.document.newSession();
    await act(() => settle());
    document.documentElement.inert = false;
    return commands(host, "ask_unsaved_changes").length > asked;
  }

  // What File > New leaves for the page loaded again: the cleared session, remembered as saved, without a document.
  const afterNew: Setup = { settings: { "scoreharbour.currentDocument": JSON.stringify({ path: null, baseline: snapshotDigest(sampleSnapshot()) }) }, workspace: sampleSnapshot() };

  const starts: [string, Setup, (host: FakeHostBridge, result: Mounted) => Promise<unknown>][] = [
    ["a start on an empty session", {}, async () => {}],
    ["a start that closed the saved document again", { settings: rememberedDocument(sampleSnapshot({}, { sessionName: "Essay" })), workspace: sampleSnapshot({}, { sessionName: "Essay" }) }, async () => {}],
    ["File > New, on the page loaded again", afterNew, async () => {}],
    ["File > Open of a document without a class list", { files: { [DOC]: documentText(sampleSnapshot({}, { sessionName: "Essay" })) } }, (_host, result) => act(() => result.current.document.openPath(DOC))],
  ];

  it.each(starts)("after %s, a load long after the grace is saved state at once: no \"*\", and New asks nothing", async (_case, setup, begin) => {
    const host = await documentHost({ ...setup, settings: withProject(setup.settings) });
    const { result } = await mountDocument();
    await begin(host, result);
    await quiet();
    const title = host.state.title;
    expect(title).not.toMatch(/^\*/);

    await loadProjectData(result);
    expect(result.current.document.dirty).toBe(false);
    await quiet();
    expect(result.current.document.dirty).toBe(false);
    expect(host.state.title).toBe(title);
    expect(await newAsks(host, result)).toBe(false);
  });

  it("a load inside the grace after an open leaves the same: the session as loaded is the saved state", async () => {
    await documentHost({ settings: withProject(), files: { [DOC]: documentText(sampleSnapshot({}, { sessionName: "Essay" })) } });
    const { result } = await mountDocument();
    await quiet();
    await act(() => result.current.document.openPath(DOC));
    await act(() => vi.advanceTimersByTimeAsync(100));
    await loadProjectData(result);
    await quiet();
    expect(result.current.document.dirty).toBe(false);
    expect(stored("scoreharbour.currentDocument")).toEqual({ path: DOC, baseline: snapshotDigest(result.current.session.getSessionSnapshot()) });
  });

  it.each<[string, (result: Mounted) => Promise<void>]>([
    ["a change before the program's load", async (result) => (await change(result), await loadProjectData(result))],
    ["a change after the program's load", async (result) => (await loadProjectData(result), await change(result))],
    ["the project's files loaded by the user from Home", (result) => loadProjectData(result, {})],
  ])("the user's own changes still count: %s", async (_case, steps) => {
    const host = await documentHost({ settings: withProject() });
    const { result } = await mountDocument();
    await quiet();
    await steps(result);
    await quiet();
    expect(result.current.document.dirty).toBe(true);
    expect(host.state.title).toBe("*Untitled - ScoreHarbour");
    expect(await newAsks(host, result)).toBe(true);
  });
});

describe("the menu", () => {
  it("maps its items: pages, window events, the start screen, Open Recent and Clear Recent Files", async () => {
    const recent = [DOC, `${PROJECT}/b.scoreharbour`, "/elsewhere/c.scoreharbour"];
    const host = await documentHost({ settings: withProject({ "scoreharbour.recentFiles": JSON.stringify(recent) }), files: { [`${PROJECT}/b.scoreharbour`]: documentText(sampleSnapshot()) } });
    const { result } = await mountDocument();
    const events: string[] = [];
    for (const name of ["scoreharbour:open-autosave", "scoreharbour:start-tutorial", "scoreharbour:open-start-prompt"]) {
      window.addEventListener(name, () => events.push(name));
    }
    const menu = async (id: string) => {
      host.emit("menu", id);
      await act(() => settle());
    };
    await menu("view.tab.policy-manager");
    expect(result.current.session.activeTab).toBe("policy-manager");
    await menu("help.guide");
    expect(result.current.session.activeTab).toBe("help");
    await menu("file.autosave");
    await menu("help.tour");
    await menu("file.start");
    expect(result.current.session.activeTab).toBe("home");
    expect(events).toEqual(["scoreharbour:open-autosave", "scoreharbour:start-tutorial", "scoreharbour:open-start-prompt"]);
    await menu("file.recent.1");
    expect(result.current.document.path).toBe(`${PROJECT}/b.scoreharbour`);
    await menu("file.recent.7");
    await menu("file.recent.clear");
    expect(stored("scoreharbour.recentFiles")).toEqual(["/elsewhere/c.scoreharbour"]);
    expect(argsOf(host, "set_recent_files").at(-1)).toEqual({ paths: [] });
    await menu("file.exit");
    expect(commands(host, "read_document")).toEqual(["read_document"]);
  });

  it("drops a second item while the first runs, but lets a document handed over by open-file wait its turn", async () => {
    const other = "/home/ada/other.scoreharbour";
    const host = await documentHost({ files: { [other]: documentText(sampleSnapshot({}, { sessionName: "Other" })) } });
    let finish: (path: string | null) => void = () => {};
    host.answer("save_document_as", () => new Promise((resolve) => (finish = resolve)));
    const { result } = await mountDocument();
    host.emit("menu", "file.save");
    host.emit("menu", "file.save");
    host.emit("menu", "file.new");
    host.emit("open-file", other);
    await act(() => settle());
    expect(commands(host, "save_document_as", "read_document")).toEqual(["save_document_as"]);
    finish(DOC);
    await act(() => settle());
    expect(commands(host, "save_document_as", "read_document")).toEqual(["save_document_as", "read_document"]);
    expect(result.current.document.path).toBe(other);
    expect(result.current.session.sessionMetadata.sessionName).toBe("Other");
  });

  it("runs the project folder commands, New Project through the guard with a direct session on this page", async () => {
    const reloads = vi.fn();
    setPageReloadForTests(reloads);
    const newProjectCommand = vi.fn(async ({ newProjectSession }: { newProjectSession: () => Promise<boolean> }) => newProjectSession());
    const setProjectCommand = vi.fn(() => Promise.resolve());
    const host = await documentHost();
    const { result } = await mountDocument({ loadProjectFolderModule: () => Promise.resolve({ newProjectCommand, setProjectCommand }) });
    act(() => result.current.session.setActiveTab("gradebook"));
    host.emit("menu", "file.newProject");
    await act(() => settle());
    expect(newProjectCommand).toHaveBeenCalledOnce();
    await expect(newProjectCommand.mock.results[0]?.value).resolves.toBe(true);
    expect(result.current.session).toMatchObject({ activeTab: "home", sessionGeneration: 1 });
    expect(commands(host, "session_cleared")).toHaveLength(1);  // the window gives back what the old one held
    expect(reloads).not.toHaveBeenCalled();  // the new project goes on with the cleared session on this page
    host.emit("menu", "file.setProject");
    await act(() => settle());
    expect(setProjectCommand).toHaveBeenCalledOnce();
  });
});

describe("a new session", () => {
  it("File > New writes the cleared session, then the settings, then loads the page again; meanwhile the page takes no input and no other item", async () => {
    const host = await documentHost();
    const order: string[] = [];
    setPageReloadForTests(() => order.push("reload"));
    host.answerRaw("write_workspace", () => (order.push("workspace"), null));
    host.answer("write_settings", () => (order.push("settings"), null));
    host.answer("ask_unsaved_changes", () => "discard");
    host.answer("open_document_dialog", () => null);
    const { result } = await mountDocument();
    await change(result);
    await quiet();
    order.length = 0;

    host.emit("menu", "file.new");
    await act(() => settle());
    expect(order).toEqual(["workspace", "settings", "reload"]);
    expect(JSON.parse(rawTextsOf(host, "write_workspace").at(-1) ?? "null")).toMatchObject({ activeTab: "home", gradingData: { course: { code: "" } } });
    expect(document.documentElement.inert).toBe(true);
    host.emit("menu", "file.open");
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(commands(host, "open_document_dialog")).toEqual([]);
  });

  it("the page is leaving from the question on, so the cleared session is never filled on it; a Cancel keeps the page as it was", async () => {
    const host = await documentHost();
    setPageReloadForTests(() => {});
    const leavingAt: string[] = [];
    let answer = "cancel";
    host.answer("ask_unsaved_changes", () => (leavingAt.push(`question ${String(pageLeaving.get())}`), answer));
    const { result } = await mountDocument();
    await change(result);
    await act(async () => {
      expect(await result.current.document.newSession()).toBe(false);
    });
    expect(pageLeaving.get()).toBe(false);

    answer = "discard";
    const stop = result.current.store.subscribe((next, previous) => {
      if (next.sessionGeneration !== previous.sessionGeneration) leavingAt.push(`cleared ${String(pageLeaving.get())}`);
    });
    void result.current.document.newSession();
    await act(() => settle());
    stop();
    expect(leavingAt).toEqual(["question true", "question true", "cleared true"]);
    expect(pageLeaving.get()).toBe(true);
  });

  it("a workspace that cannot be written keeps the page, with the new session in it and the page working", async () => {
    const host = await documentHost();
    const reloads = vi.fn();
    setPageReloadForTests(reloads);
    host.answer("ask_unsaved_changes", () => "discard");
    host.answer("open_document_dialog", () => null);
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { result } = await mountDocument();
    await change(result);
    await quiet();
    host.answerRaw("write_workspace", () => {
      throw new Error("The disk is full.");
    });

    await act(async () => {
      expect(await result.current.document.newSession()).toBe(true);
    });
    expect(reloads).not.toHaveBeenCalled();
    expect(document.documentElement.inert).toBe(false);
    expect(pageLeaving.get()).toBe(false);
    expect(result.current.session.gradingData.course.code).toBe("");
    await act(() => result.current.document.open());
    expect(commands(host, "open_document_dialog")).toHaveLength(1);
  });

  it("only a bridge with the benchmark's switch on keeps the page at New, as New was: the session cleared on it, nothing waited for", async () => {
    const host = await documentHost();
    const reloads = vi.fn();
    setPageReloadForTests(reloads);
    host.answer("ask_unsaved_changes", () => "discard");
    const { result } = await mountDocument();
    host.benchmark = { keepPageAtNew: true };
    await change(result);
    await quiet();
    await act(async () => {
      expect(await result.current.document.newSession()).toBe(true);
    });
    expect(reloads).not.toHaveBeenCalled();
    expect(document.documentElement.inert).toBeFalsy();
    expect(pageLeaving.get()).toBe(false);
    expect(result.current.session).toMatchObject({ activeTab: "home", gradingData: { course: { code: "" } } });

    host.benchmark = { keepPageAtNew: false };
    await change(result);
    await quiet();
    await act(async () => {
      void result.current.document.newSession();
      await settle();
    });
    expect(reloads).toHaveBeenCalledOnce();
  });
});

describe("versions", () => {
  it("saveVersion puts the next version into the assignment and makes it the document", async () => {
    const host = await documentHost({ settings: withProject() });
    host.answer("save_to_assignment", (args) => `${SESSIONS}/${String(args.fileName)}.scoreharbour`);
    const { result } = await mountDocument();
    act(() => result.current.session.setSessionMetadata((details) => ({ ...details, sessionName: "Essay", version: "002" })));
    let path: string | undefined;
    await act(async () => {
      path = await result.current.document.saveVersion({ project: PROJECT, assignment: ASSIGNMENT, latest: 4 });
    });
    const [args] = argsOf(host, "save_to_assignment");
    expect(args).toMatchObject({ project: PROJECT, assignment: ASSIGNMENT, kind: "session", fileName: "A1 - Essay - v005" });
    expect(savedSession(args ?? {})).toMatchObject({ sessionVersion: "005", exportDisplayName: "A1 - Essay - v005" });
    expect(path).toBe(`${SESSIONS}/A1 - Essay - v005.scoreharbour`);
    expect(result.current.session.sessionMetadata.version).toBe("005");
    expect(result.current.document).toMatchObject({ path, dirty: false, recentFiles: [path] });
  });

  it("saveVersion passes a failure on to its caller", async () => {
    const host = await documentHost({ settings: withProject() });
    host.fail("save_to_assignment", `Could not save ${SESSIONS}/x: Disk full`);
    const { result } = await mountDocument();
    await act(() => expect(result.current.document.saveVersion({ project: PROJECT, assignment: ASSIGNMENT })).rejects.toBe(`Could not save ${SESSIONS}/x: Disk full`));
    expect(result.current.session.sessionMetadata.version).toBe("001");
    expect(commands(host, "show_message")).toEqual([]);
  });

  it("movedFolder rewrites the document and the recent files inside the moved folder, keeping the baseline", async () => {
    const essay = sampleSnapshot();
    await documentHost({ settings: { ...rememberedDocument({ ...essay, gradingResetToken: 1 }), "scoreharbour.recentFiles": JSON.stringify([DOC, "/elsewhere/x.json"]) }, workspace: essay });
    const { result } = await mountDocument();
    const before = stored("scoreharbour.currentDocument") as { baseline: string };
    await act(() => result.current.document.movedFolder(ASSIGNMENT, `${PROJECT}/Assignments/A1 Final essay`));
    const moved = `${PROJECT}/Assignments/A1 Final essay/Sessions/A1 - Essay - v002.scoreharbour`;
    expect(result.current.document.path).toBe(moved);
    expect(stored("scoreharbour.currentDocument")).toEqual({ path: moved, baseline: before.baseline });
    expect(stored("scoreharbour.recentFiles")).toEqual([moved, "/elsewhere/x.json"]);
  });
});

describe("autosave", () => {
  it("waits without a document, then saves in place at the tick after changes", async () => {
    const host = await documentHost({ settings: { "scoreharbour.autosave": '{"enabled":true,"minutes":10}' } });
    host.answer("save_document_as", () => DOC);
    const { result } = await mountDocument();
    act(() => result.current.session.setSessionMetadata((details) => ({ ...details, sessionName: "Essay" })));
    expect(getAutosaveStatus().state).toBe("waiting");
    await act(() => result.current.document.save());
    expect(getAutosaveStatus().state).toBe("idle");
    await act(() => vi.advanceTimersByTimeAsync(10 * 60_000));
    expect(commands(host, "save_document")).toEqual([]);

    await change(result);
    await act(() => vi.advanceTimersByTimeAsync(10 * 60_000));
    expect(argsOf(host, "save_document").map((args) => args.path)).toEqual([DOC]);
    // The timer started with the session, so the second tick fell at 20 minutes.
    expect(getAutosaveStatus()).toEqual({ state: "saved", at: START + 20 * 60_000, path: DOC, error: null });
    expect(result.current.document.dirty).toBe(false);
  });

  it("in version mode saves the next free version beside the document", async () => {
    const host = await documentHost({
      settings: { ...rememberedDocument(sampleSnapshot({ gradingResetToken: 1 })), "scoreharbour.autosave": '{"enabled":true,"minutes":1,"mode":"version"}' },
      workspace: sampleSnapshot(),
    });
    const taken = new Set(["A1 - Essay - v003"]);
    host.answer("save_document_version", (args) => (taken.has(String(args.fileName)) ? null : `${SESSIONS}/${String(args.fileName)}.scoreharbour`));
    const { result } = await mountDocument();
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(argsOf(host, "save_document_version").map((args) => [args.path, args.fileName, savedSession(args).sessionVersion])).toEqual([
      [DOC, "A1 - Essay - v003", "003"],
      [DOC, "A1 - Essay - v004", "004"],
    ]);
    const written = `${SESSIONS}/A1 - Essay - v004.scoreharbour`;
    expect(result.current.document).toMatchObject({ path: written, dirty: false });
    expect(result.current.session.sessionMetadata.version).toBe("004");
    expect(getAutosaveStatus()).toMatchObject({ state: "saved", path: written });
  });

  it.each([
    ["a version that cannot be placed after 50 tries", "version", "save_document_version", "Versions up to v052 are already taken next to A1 - Essay - v002.", 50],
    ["a write in place that fails", "overwrite", "save_document", `Could not save ${DOC}: Disk full`, 1],
  ])("reports %s only in its status and the console, leaves the document unsaved and tries again at the next tick", async (_case, mode, command, message, tries) => {
    const host = await documentHost({
      settings: { ...rememberedDocument(sampleSnapshot({ gradingResetToken: 1 })), "scoreharbour.autosave": JSON.stringify({ enabled: true, minutes: 1, mode }) },
      workspace: sampleSnapshot(),
    });
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    if (command === "save_document") host.fail(command, message);
    else host.answer(command, () => null);
    const { result } = await mountDocument();
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(argsOf(host, command)).toHaveLength(tries);
    expect(getAutosaveStatus()).toMatchObject({ state: "error", error: message });
    expect(error).toHaveBeenCalledWith("Autosave failed:", message);
    expect(commands(host, "show_message")).toEqual([]);
    expect(result.current.document).toMatchObject({ path: DOC, dirty: true });

    host.answer(command, (args) => (command === "save_document" ? null : `${SESSIONS}/${String(args.fileName)}.scoreharbour`));
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(argsOf(host, command)).toHaveLength(tries + 1);
    expect(getAutosaveStatus()).toMatchObject({ state: "saved", error: null });
    expect(result.current.document.dirty).toBe(false);
  });

  it("restarts its timer when the settings change, and is idle while off", async () => {
    const host = await documentHost({ settings: rememberedDocument(sampleSnapshot({ gradingResetToken: 1 })), workspace: sampleSnapshot() });
    await mountDocument();
    expect(getAutosaveStatus().state).toBe("idle");
    await act(() => vi.advanceTimersByTimeAsync(20 * 60_000));
    expect(commands(host, "save_document")).toEqual([]);
    act(() => setAutosaveSettings({ enabled: true, minutes: 2 }));
    await act(() => vi.advanceTimersByTimeAsync(2 * 60_000));
    expect(argsOf(host, "save_document").map((args) => args.path)).toEqual([DOC]);
  });
});
