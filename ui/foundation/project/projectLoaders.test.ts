import * as XLSX from "@e965/xlsx";
import { waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { createAssessmentStore, type AssessmentStore } from "../assessment/assessmentStore";
import type { ClassList } from "../model/class-list/classListTypes";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import { NO_STUDENTS } from "../model/class-list/classListReader";
import { subscribeProgramWrites } from "../assessment/programWrites";
import type { AssessmentWork } from "../assessment/sessionWork";
import { autoLoadProjectData, BACKGROUND_LOAD, createProjectLoaders, NO_GRADEBOOK_STUDENTS, NOT_A_GRADEBOOK, type LoaderHost } from "./projectLoaders";
import { rowsOf } from "../model/class-list/workbook/workbookAnswer";
import { answerFor } from "../model/class-list/workbook/workbookRows";
import { rosterWithUnstoredEmails } from "../testing/classListFiles";

vi.mock("../model/class-list/workbook/workbookClient", () => ({
  readWorkbookRows: (bytes: Uint8Array) => answerFor(bytes).then(rowsOf),
}));

const HEADER = ["Component", "ID", "Name", "Program", "Level", "Campus", "Status", "Email"];

function classListBytes(ids: string[], courseLine = "ART101 - Drawing Section 3 - East"): Uint8Array {
  const rows = [["Fall 2026"], [courseLine], HEADER, ...ids.map((id) => ["LEC", id, `Student ${id}`, "P", "1", "East", "Active", "s@x.example"])];
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "List");
  return new Uint8Array(XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer);
}

const gradebookText = (book: unknown) => JSON.stringify(book);
const BOOK = { projects: [{ id: "p1", name: "A1", weight: 100 }], students: [{ id: "1" }], grades: {}, metadata: { courseCode: "ART101" } };

let store: AssessmentStore;
let files: Record<string, Uint8Array | string>;
let host: LoaderHost & { confirmDialog: ReturnType<typeof vi.fn>; showMessage: ReturnType<typeof vi.fn> };
const course = () => store.get().work.gradingData.course;

function loaders() {
  return createProjectLoaders({ store, setGradeBook: (book) => store.updateWork((work) => ({ ...work, gradeBook: book })) }, host);
}

/** How many times the session changes while `act` runs. */
async function writesDuring(act: () => Promise<unknown>): Promise<number> {
  let writes = 0;
  const stop = store.subscribe(() => (writes += 1));
  await act();
  stop();
  return writes;
}

const withStudents = (count: number): ClassList => ({
  students: Array.from({ length: count }, (_, i) => ({ component: "", id: `old${i}`, name: "Old", email: "", program: "", level: "", campus: "", status: "" })),
  gradingProgress: Array.from({ length: count }, () => ({ status: "pending" as const, gradeType: null, lastModified: null })),
});

beforeEach(() => {
  store = createAssessmentStore();
  files = {};
  host = {
    readProjectFile: vi.fn((path: string) => {
      const file = files[path];
      return file instanceof Uint8Array ? Promise.resolve(file) : Promise.reject(new Error("The file could not be read."));
    }),
    readProjectText: vi.fn((path: string) => {
      const file = files[path];
      return typeof file === "string" ? Promise.resolve(file) : Promise.reject(new Error("The file could not be read."));
    }),
    confirmDialog: vi.fn(() => Promise.resolve(true)),
    showMessage: vi.fn(() => Promise.resolve()),
  };
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

describe("loadClassList", () => {
  it("takes the list into an empty session without asking and copies the course details", async () => {
    files["/p/Class Lists/art.xlsx"] = classListBytes(["1", "2"]);
    expect(await loaders().loadClassList({ name: "art", path: "/p/Class Lists/art.xlsx" })).toBe(true);
    expect(host.confirmDialog).not.toHaveBeenCalled();
    const list = store.get().work.classList;
    expect(list?.students.map((s) => s.id)).toEqual(["1", "2"]);
    expect(list?.fileName).toBe("art.xlsx");
    expect(course()).toMatchObject({ code: "ART101", name: "Drawing", instructor: "TBD", term: "Fall 2026" });
  });

  it("asks before replacing, ends a running grading session, and keeps the list when declined", async () => {
    files["C:\\p\\new.xlsx"] = classListBytes(["9"]);
    store.updateWork((work) => ({ ...work, classList: withStudents(3), gradingSession: { ...work.gradingSession, active: true } }));
    host.confirmDialog.mockResolvedValueOnce(false);
    expect(await loaders().loadClassList({ name: "new", path: "C:\\p\\new.xlsx" })).toBe(false);
    expect(host.confirmDialog.mock.calls[0]?.[0]).toBe(
      'Replace this session\'s class list (3 students) with "new"?\n\nGrades already given are kept for students who are on both lists.' +
        " The grading session in progress ends; start it again from the Class Manager.",
    );
    expect(store.get().work.classList?.students).toHaveLength(3);

    expect(await loaders().loadClassList({ name: "new", path: "C:\\p\\new.xlsx" })).toBe(true);
    expect(store.get().work.classList?.fileName).toBe("new.xlsx");
    expect(store.get().work.gradingSession).toEqual({ active: false, classListData: null, currentStudentIndex: 0, currentStudent: null, startedAt: null });
  });

  it.each([
    ["a list without students", classListBytes([]), NO_STUDENTS],
    ["a file that cannot be read", undefined, "The file could not be read."],
    ["a picture named as a class list", new Uint8Array([0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0]), "The file is not an Excel workbook: it is a GIF picture."],
  ])("shows %s when asking, and only logs it when quiet", async (_name, bytes, reason) => {
    if (bytes !== undefined) files["/p/x.xlsx"] = bytes;
    expect(await loaders().loadClassList({ name: "x", path: "/p/x.xlsx" })).toBe(false);
    expect(host.showMessage).toHaveBeenCalledWith(`"x" could not be loaded as a class list.\n\n${reason}`, "error");
    host.showMessage.mockClear();
    expect(await loaders().loadClassList({ name: "x", path: "/p/x.xlsx" }, { ask: false })).toBe(false);
    expect(host.showMessage).not.toHaveBeenCalled();
    expect(console.error).toHaveBeenCalledWith('"/p/x.xlsx" could not be loaded as a class list:', reason);
    expect(store.get().work.classList).toBeNull();
  });

  it("changes the session once, ending a running grading session with its student, and keeps the record's other course fields", async () => {
    files["/p/art.xlsx"] = classListBytes(["1", "2"]);
    const running = withStudents(2);
    store.updateWork((work) => ({
      ...work,
      classList: running,
      currentStudent: running.students[1] ?? null,
      gradingSession: { active: true, classListData: running, currentStudentIndex: 1, currentStudent: running.students[1] ?? null, startedAt: "2026-09-01T09:00:00.000Z" },
      gradingData: { ...work.gradingData, course: { ...work.gradingData.course, evaluator: "J. Wren" } },
    }));
    expect(await writesDuring(() => loaders().loadClassList({ name: "art", path: "/p/art.xlsx" }))).toBe(1);
    const work = store.get().work;
    expect(work.classList?.students.map((s) => s.id)).toEqual(["1", "2"]);
    expect([work.gradingSession.active, work.gradingSession.classListData, work.currentStudent]).toEqual([false, null, null]);
    expect(course()).toMatchObject({ code: "ART101", evaluator: "J. Wren" });
  });

  it("loads a list whose e-mails are formulas without a stored value, and says which column they are in", async () => {
    files["/p/Class Lists/scripted.xlsx"] = rosterWithUnstoredEmails(["Lindqvist, Ana", "Okafor, Ben"]);
    const note = "The column \u201cEmail\u201d has 2 cells that hold formulas without a stored value, read as missing.";
    expect(await loaders().loadClassList({ name: "scripted", path: "/p/Class Lists/scripted.xlsx" })).toBe(true);
    expect(store.get().work.classList?.validation?.validationScore).toBe(0);
    expect(host.showMessage).toHaveBeenCalledTimes(1);
    const [message, kind] = (host.showMessage.mock.calls[0] ?? []) as [string?, string?];
    expect(kind).toBe("warning");
    expect(message).toContain('"scripted" was loaded as a class list, but not all of it could be read.\n\n');
    expect(message).toContain(note);
    // A quiet load says it on the console only.
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    host.showMessage.mockClear();
    store.updateWork((work) => ({ ...work, classList: null }));
    expect(await loaders().loadClassList({ name: "scripted", path: "/p/Class Lists/scripted.xlsx" }, { ask: false })).toBe(true);
    expect(host.showMessage).not.toHaveBeenCalled();
    expect(String(warn.mock.calls[0]?.[1])).toContain(note);
  });

  it("a sheet without a course line sets the course code IMPORTED", async () => {
    files["/p/plain.xlsx"] = classListBytes(["1"], "no course line here");
    await loaders().loadClassList({ name: "plain", path: "/p/plain.xlsx" });
    expect(course().code).toBe("IMPORTED");
  });
});

describe("loadGradebook", () => {
  it("takes a gradebook file with its source and asks before replacing one with students", async () => {
    files["/p/g.json"] = gradebookText(BOOK);
    expect(await loaders().loadGradebook({ name: "g", path: "/p/g.json" })).toBe(true);
    const book = store.get().work.gradeBook as Gradebook;
    expect(book.metadata).toMatchObject({ courseCode: "ART101", sourcePath: "/p/g.json" });
    expect(typeof book.metadata?.importedAt).toBe("string");
    expect(host.confirmDialog).not.toHaveBeenCalled();

    host.confirmDialog.mockResolvedValueOnce(false);
    expect(await loaders().loadGradebook({ name: "g", path: "/p/g.json" })).toBe(false);
    expect(host.confirmDialog).toHaveBeenCalledWith('Replace this session\'s gradebook (1 students, 1 projects) with "g"?', { okLabel: "Replace" });
  });

  it.each([
    ["no grades", { projects: [], students: [{}] }, NOT_A_GRADEBOOK],
    ["grades that are a list", { projects: [], students: [{}], grades: [] }, NOT_A_GRADEBOOK],
    ["grades that are null", { projects: [], students: [{}], grades: null }, NOT_A_GRADEBOOK],
    ["a list", [], NOT_A_GRADEBOOK],
    ["no students", { projects: [], students: [], grades: {} }, NO_GRADEBOOK_STUDENTS],
  ])("refuses a file with %s", async (_name, contents, reason) => {
    files["/p/g.json"] = gradebookText(contents);
    expect(await loaders().loadGradebook({ name: "g", path: "/p/g.json" })).toBe(false);
    expect(host.showMessage).toHaveBeenCalledWith(`"g" could not be loaded as a gradebook.\n\n${reason}`, "error");
    expect(store.get().work.gradeBook).toBeNull();
  });

  it("shows the parser's message for a file that is not JSON", async () => {
    files["/p/g.json"] = "{ not json";
    await loaders().loadGradebook({ name: "g", path: "/p/g.json" });
    expect(host.showMessage.mock.calls[0]?.[0]).toMatch(/^"g" could not be loaded as a gradebook\.\n\n\S/);
  });
});

describe("the program's own loads", () => {
  it("a background load is told as the program's write, with the session before it; a load the user asks for, or one that changes nothing, is not", async () => {
    files["/p/art.xlsx"] = classListBytes(["1", "2"]);
    files["/p/g.json"] = gradebookText(BOOK);
    const heard: AssessmentWork[] = [];
    const stop = subscribeProgramWrites(store, (before) => heard.push(before));
    const empty = store.get().work;
    expect(await loaders().loadGradebook({ name: "g", path: "/p/g.json" }, BACKGROUND_LOAD)).toBe(true);
    const withBook = store.get().work;
    expect(await loaders().loadClassList({ name: "art", path: "/p/art.xlsx" }, BACKGROUND_LOAD)).toBe(true);
    expect(heard).toEqual([empty, withBook]);

    // Into a session that has them now: nothing is written, nothing told.
    expect(await loaders().loadClassList({ name: "art", path: "/p/art.xlsx" }, BACKGROUND_LOAD)).toBe(false);
    expect(await loaders().loadGradebook({ name: "g", path: "/p/g.json" })).toBe(true);
    expect(await loaders().loadClassList({ name: "art", path: "/p/art.xlsx" })).toBe(true);
    expect(heard).toHaveLength(2);
    stop();
  });
});

describe("a background load decided for one session", () => {
  it.each<[string, (load: ReturnType<typeof loaders>) => Promise<boolean>]>([
    ["a class list", (load) => load.loadClassList({ name: "art", path: "/p/art.xlsx" }, BACKGROUND_LOAD)],
    ["a grade book", (load) => load.loadGradebook({ name: "g", path: "/p/g.json" }, BACKGROUND_LOAD)],
  ])("does not land in the next one, cleared while the file was read (%s)", async (_case, load) => {
    const bytes = classListBytes(["1", "2"]);
    const clearing = <T,>(contents: T) => {
      store.set({ ...store.get(), sessionGeneration: store.get().sessionGeneration + 1 });
      return Promise.resolve(contents);
    };
    host.readProjectFile = vi.fn(() => clearing(bytes));
    host.readProjectText = vi.fn(() => clearing(gradebookText(BOOK)));
    const cleared = store.get().work;
    expect(await load(loaders())).toBe(false);
    expect(store.get().work).toBe(cleared);
  });
});

describe("autoLoadProjectData", () => {
  const input = {
    workspaceReady: true,
    projectPath: "/Courses/Art",
    scanned: true,
    error: null,
    sessionGeneration: 0,
    classLists: [{ name: "art", path: "/p/art.xlsx" }],
    gradebooks: [
      { name: "g1", path: "/p/g1.json" },
      { name: "g2", path: "/p/g2.json" },
    ],
  };

  beforeEach(() => {
    files["/p/art.xlsx"] = classListBytes(["1", "2"]);
    files["/p/g1.json"] = gradebookText(BOOK);
    files["/p/g2.json"] = gradebookText({ ...BOOK, metadata: { courseCode: "OTHER" } });
  });

  const settle = () => new Promise((resolve) => setTimeout(resolve, 50));

  it("loads the only class list and the first gradebook once per project and session", async () => {
    const handled = new Set<string>();
    const load = loaders();
    expect(autoLoadProjectData(input, handled, { store }, load)).toBe("/courses/art|0");
    await waitFor(() => {
      expect(store.get().work.classList?.students).toHaveLength(2);
      expect((store.get().work.gradeBook as Gradebook).metadata?.sourcePath).toBe("/p/g1.json");
    });
    expect(host.confirmDialog).not.toHaveBeenCalled();

    store.updateWork((work) => ({ ...work, classList: null, gradeBook: null }));
    expect(autoLoadProjectData({ ...input, projectPath: "/COURSES/art" }, handled, { store }, load)).toBeNull();
    expect(autoLoadProjectData({ ...input, sessionGeneration: 1 }, handled, { store }, load)).toBe("/courses/art|1");
    await waitFor(() => expect(store.get().work.classList?.students).toHaveLength(2));
  });

  it.each([
    ["before the workspace is in", { workspaceReady: false }],
    ["while the scan failed", { error: "gone" }],
    ["with two class lists and no gradebook", { classLists: [...input.classLists, { name: "b", path: "/p/art.xlsx" }], gradebooks: [] }],
  ])("loads nothing %s", async (_name, change) => {
    autoLoadProjectData({ ...input, ...change }, new Set(), { store }, loaders());
    await settle();
    expect(store.get().work.classList).toBeNull();
    expect(store.get().work.gradeBook).toBeNull();
  });

  it("never replaces a class list the user loaded while the file was read", async () => {
    const mine = withStudents(5);
    host.readProjectFile = vi.fn((path: string) => {
      store.updateWork((work) => ({ ...work, classList: mine }));
      return Promise.resolve(files[path] as Uint8Array);
    });
    autoLoadProjectData({ ...input, gradebooks: [] }, new Set(), { store }, loaders());
    await settle();
    expect(store.get().work.classList).toBe(mine);
  });
});
