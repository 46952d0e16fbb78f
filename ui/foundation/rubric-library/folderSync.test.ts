import { beforeEach, describe, expect, it, vi } from "vitest";

import type { ProjectFileEntry } from "../bridge/projectTypes";
import { argsOf, hostWithSettings } from "../testing/hostScript";
import { MISSING_FILE_GRACE_MS, NEWER_FILE_MARGIN_MS, syncRubricsFromProject } from "./folderSync";
import { getLibraryRubric, readRubricLibrary, resetRubricLibraryForTests, subscribeRubricLibrary, writeRubricLibrary } from "./libraryState";
import { PROJECT, RUBRICS, rubricNamed } from "../testing/libraryTestSupport";
import type { LibraryRubric } from "./libraryTypes";

const T = Date.UTC(2031, 8, 1, 10, 0, 0);
const ESSAY = `${RUBRICS}\\Essay.json`;

const file = (path: string, modified: number): ProjectFileEntry => ({ path, modified, name: "", fileName: "", folder: RUBRICS });

function item(id: string, fields: Partial<LibraryRubric>): LibraryRubric {
  return { id, name: "Essay", status: "ready", createdAt: "", updatedAt: "", rubric: rubricNamed("Essay"), project: PROJECT, ...fields };
}

/** A reader over a table of file texts; counts its reads. */
function reader(texts: Record<string, string>) {
  return vi.fn((path: string) => {
    const text = texts[path];
    return text === undefined ? Promise.reject(new Error(`Could not read ${path}`)) : Promise.resolve(text);
  });
}

beforeEach(async () => {
  resetRubricLibraryForTests();
  await hostWithSettings();
});

describe("a file newer than the library's copy", () => {
  it.each([
    ["2 s after the library wrote it", 2000, false],
    ["exactly 3 s after", NEWER_FILE_MARGIN_MS, false],
    ["4 s after", 4000, true],
  ])("changed %s: taken in %s", async (_, delay, taken) => {
    writeRubricLibrary([item("essay", { sourcePath: ESSAY, sourceModified: T })]);
    const read = reader({ [ESSAY.toLowerCase()]: JSON.stringify(rubricNamed("Essay, revised")) });
    await syncRubricsFromProject(PROJECT, [file(ESSAY.toLowerCase(), T + delay)], { read, now: () => T + delay });
    expect(read).toHaveBeenCalledTimes(taken ? 1 : 0);
    const after = getLibraryRubric("essay");
    if (!taken) {
      expect(after?.name).toBe("Essay");
      return;
    }
    expect(after).toMatchObject({ name: "Essay, revised", sourceModified: T + delay, updatedAt: new Date(T + delay).toISOString(), sourcePath: ESSAY });
    expect(after?.rubric.assignmentInfo.title).toBe("Essay, revised");
  });

  it("replaces the copy without writing the file back", async () => {
    const host = await hostWithSettings();
    writeRubricLibrary([item("essay", { sourcePath: ESSAY })]);
    await syncRubricsFromProject(PROJECT, [file(ESSAY, T)], { read: reader({ [ESSAY]: `\ufeff${JSON.stringify({ rubric: rubricNamed("New") })}` }), now: () => T });
    expect(getLibraryRubric("essay")?.name).toBe("New");
    expect(argsOf(host, "write_project_file")).toEqual([]);
  });
});

describe("a file the library does not know", () => {
  it("becomes a ready rubric of the project, not mirrored", async () => {
    const host = await hostWithSettings();
    const lab = `${RUBRICS}\\Lab.json`;
    await syncRubricsFromProject(PROJECT, [file(lab, T - 5000)], { read: reader({ [lab]: JSON.stringify({ ...rubricNamed("Lab"), libraryId: "x" }) }), now: () => T });
    const [added] = readRubricLibrary();
    expect(added).toMatchObject({ name: "Lab", status: "ready", project: PROJECT, sourcePath: lab, sourceModified: T - 5000 });
    expect(added?.rubric.libraryId).toBeUndefined();
    expect(argsOf(host, "write_project_file")).toEqual([]);
  });

  it("is not added when an item of another project names it", async () => {
    writeRubricLibrary([item("elsewhere", { project: "C:\\Courses\\Other", sourcePath: ESSAY, sourceModified: T })]);
    await syncRubricsFromProject(PROJECT, [file(ESSAY, T + 60_000)], { read: reader({ [ESSAY]: JSON.stringify(rubricNamed("Essay")) }), now: () => T + 60_000 });
    expect(readRubricLibrary().map((entry) => entry.id)).toEqual(["elsewhere"]);
  });

  it.each([
    ["cannot be read", {}],
    ["is not JSON", { [ESSAY]: "{" }],
    ["holds no rubric", { [ESSAY]: JSON.stringify({ assignmentTitle: "Essay" }) }],
  ])("is skipped without a message when it %s", async (_, texts) => {
    const warn = vi.spyOn(console, "warn");
    const error = vi.spyOn(console, "error");
    await syncRubricsFromProject(PROJECT, [file(ESSAY, T)], { read: reader(texts), now: () => T });
    expect(readRubricLibrary()).toEqual([]);
    expect(warn).not.toHaveBeenCalled();
    expect(error).not.toHaveBeenCalled();
  });
});

describe("a library rubric whose file is gone", () => {
  it("stays while its file time is at most 30 s old and is dropped after, in one write", async () => {
    writeRubricLibrary([
      item("recent", { sourcePath: `${RUBRICS}\\Recent.json`, sourceModified: T - MISSING_FILE_GRACE_MS }),
      item("stale", { sourcePath: `${RUBRICS}\\Stale.json`, sourceModified: T - MISSING_FILE_GRACE_MS - 1 }),
      item("untimed", { sourcePath: `${RUBRICS}\\Untimed.json` }),
      item("present", { sourcePath: ESSAY, sourceModified: 0 }),
      item("unmirrored", {}),
      item("other", { project: "C:\\Courses\\Other", sourcePath: "C:\\Courses\\Other\\Rubrics\\X.json", sourceModified: 0 }),
    ]);
    const writes = vi.fn();
    subscribeRubricLibrary(writes);
    await syncRubricsFromProject(PROJECT, [file(ESSAY, 0)], { read: reader({}), now: () => T });
    expect(readRubricLibrary().map((entry) => entry.id)).toEqual(["recent", "present", "unmirrored", "other"]);
    expect(writes).toHaveBeenCalledTimes(1);
  });
});
