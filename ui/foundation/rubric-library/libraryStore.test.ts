import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";
import { setProjectFolder } from "../project/projectSettings";
import { argsOf, hostWithSettings, settle } from "../testing/hostScript";
import { resetRubricLibraryForTests } from "./libraryState";
import {
  addLibraryRubric,
  deleteLibraryRubric,
  duplicateLibraryRubric,
  findLibraryRubricByPath,
  getCurrentProjectRubrics,
  getLibraryRubric,
  readRubricLibrary,
  renameLibraryRubric,
  reorderLibraryRubrics,
  setLibraryRubricCategory,
  setLibraryRubricStatus,
  subscribeRubricLibrary,
  updateLibraryRubric,
} from "./libraryStore";
import { PROJECT, RUBRICS, projectHost, rubricNamed, storedLibrary } from "../testing/libraryTestSupport";

const NOW = Date.UTC(2031, 8, 1, 10, 0, 0);

beforeEach(() => {
  resetRubricLibraryForTests();
  vi.useFakeTimers({ now: NOW, toFake: ["Date"] });
});

afterEach(() => {
  vi.useRealTimers();
});

describe("reading the library", () => {
  it("keeps the earlier of two items naming one file and writes the cleaned list back", async () => {
    const stored = {
      version: 1,
      items: [
        { id: "new", name: "Essay", status: "ready", createdAt: "2031-02-01T00:00:00.000Z", rubric: rubricNamed("Essay"), sourcePath: "c:/p/rubrics/essay.json" },
        { id: "old", name: "Essay", status: "ready", createdAt: "2031-01-01T00:00:00.000Z", rubric: rubricNamed("Essay"), sourcePath: "\\\\?\\C:\\P\\Rubrics\\Essay.json" },
      ],
    };
    await hostWithSettings({ [SETTING.rubricLibrary]: JSON.stringify(stored) });
    expect(readRubricLibrary().map((item) => [item.id, item.sourcePath])).toEqual([["old", "C:\\P\\Rubrics\\Essay.json"]]);
    expect(storedLibrary().items.map((item) => item.id)).toEqual(["old"]);
  });

  it("reads each stored item through the normaliser", async () => {
    const stored = {
      version: 1,
      items: [
        { id: "a", status: "published", rubric: { ...rubricNamed(" Essay "), libraryId: "a" }, sourceModified: "soon", order: 2 },
        { name: "no id" },
        "junk",
      ],
    };
    await hostWithSettings({ [SETTING.rubricLibrary]: JSON.stringify(stored) });
    const [item, ...rest] = readRubricLibrary();
    expect(rest).toEqual([]);
    expect(item).toMatchObject({ id: "a", name: "Essay", status: "draft", order: 2 });
    expect(item?.sourceModified).toBeUndefined();
    expect(item?.rubric.libraryId).toBeUndefined();
  });

  it("leaves a clean stored value as it is", async () => {
    const text = JSON.stringify({ version: 1, items: [{ id: "a", name: "A", status: "draft", createdAt: "", updatedAt: "", rubric: rubricNamed("A"), extra: 1 }] });
    await hostWithSettings({ [SETTING.rubricLibrary]: text });
    expect(readRubricLibrary()).toHaveLength(1);
    expect(settingsStore.getItem(SETTING.rubricLibrary)).toBe(text);
  });

  it("holds an empty library when the value cannot be read, and keeps the value", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await hostWithSettings({ [SETTING.rubricLibrary]: "{not json" });
    expect(readRubricLibrary()).toEqual([]);
    expect(error).toHaveBeenCalledWith("Rubric library could not be read:", expect.any(String));
    expect(settingsStore.getItem(SETTING.rubricLibrary)).toBe("{not json");
  });
});

describe("mirroring into the project", () => {
  it("writes a new rubric under a free name, reserving it before the write, and rescans", async () => {
    const { host } = await projectHost([{ path: `${RUBRICS}\\Essay.json`, modified: NOW - 60_000 }]);
    const first = addLibraryRubric({ ...rubricNamed("Essay"), libraryId: "stale" });
    const second = addLibraryRubric(rubricNamed("essay"));
    // Reserved at once, before the host has answered.
    expect(getLibraryRubric(first.id)?.sourcePath).toBe(`${RUBRICS}\\Essay (2).json`);
    await settle();
    const writes = argsOf(host, "write_project_file");
    expect(writes.map((args) => args.path)).toEqual([`${RUBRICS}\\Essay (2).json`, `${RUBRICS}\\essay (3).json`]);
    expect(writes[0]).toMatchObject({ project: PROJECT, contents: JSON.stringify(rubricNamed("Essay"), null, 2) });
    expect(getLibraryRubric(second.id)).toMatchObject({ project: PROJECT, sourcePath: `${RUBRICS}\\essay (3).json`, sourceModified: NOW });
    expect(argsOf(host, "scan_project_folder").length).toBeGreaterThanOrEqual(2);
    expect(storedLibrary().items.every((item) => !("libraryId" in (item.rubric as object)))).toBe(true);
  });

  it("reads the folder before choosing a name when it has not been scanned yet", async () => {
    const host = await hostWithSettings();
    host.answer("scan_project_folder", (args) => ({
      path: args.path,
      name: "Physics",
      isProject: true,
      rubrics: [{ path: `${RUBRICS}\\Lab.json`, name: "Lab", fileName: "Lab.json", folder: RUBRICS, modified: NOW }],
      assignments: [],
    }));
    host.answer("write_project_file", (args) => args.path);
    setProjectFolder(PROJECT);
    const item = addLibraryRubric(rubricNamed("Lab"));
    await settle();
    expect(argsOf(host, "write_project_file").map((args) => args.path)).toEqual([`${RUBRICS}\\Lab (2).json`]);
    expect(getLibraryRubric(item.id)?.sourcePath).toBe(`${RUBRICS}\\Lab (2).json`);
  });

  it("writes no new file while the folder cannot be read", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const host = await hostWithSettings();
    host.fail("scan_project_folder", "Could not read C:\\Courses\\Physics: Access is denied.");
    host.answer("write_project_file", (args) => args.path);
    setProjectFolder(PROJECT);
    const item = addLibraryRubric(rubricNamed("Lab"));
    await settle();
    expect(host.invokedCommands()).not.toContain("write_project_file");
    expect(getLibraryRubric(item.id)?.sourcePath).toBeUndefined();
    expect(warn).toHaveBeenCalledWith('Rubric "Lab" was not saved to the project folder:', "the folder could not be read.");
  });

  it("names files after the title, or after Untitled rubric", async () => {
    const { host } = await projectHost();
    addLibraryRubric(rubricNamed("A/B: Test?"));
    addLibraryRubric(rubricNamed(""));
    await settle();
    expect(argsOf(host, "write_project_file").map((args) => args.path)).toEqual([`${RUBRICS}\\A B Test.json`, `${RUBRICS}\\Untitled rubric.json`]);
  });

  it("takes the path the host answers, without a long-path prefix", async () => {
    const { host } = await projectHost();
    host.answer("write_project_file", (args) => `\\\\?\\${String(args.path)}`);
    const item = addLibraryRubric(rubricNamed("Lab"));
    await settle();
    expect(getLibraryRubric(item.id)?.sourcePath).toBe(`${RUBRICS}\\Lab.json`);
  });

  it("undoes the reservation when the write fails and keeps the rubric", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { host } = await projectHost();
    host.fail("write_project_file", "Could not write C:\\Courses\\Physics\\Rubrics\\Lab.json: Access is denied.");
    const item = addLibraryRubric(rubricNamed("Lab"));
    await settle();
    expect(getLibraryRubric(item.id)).not.toBeNull();
    expect(getLibraryRubric(item.id)?.sourcePath).toBeUndefined();
    expect(getLibraryRubric(item.id)?.sourceModified).toBeUndefined();
    expect(warn).toHaveBeenCalledWith('Rubric "Lab" was not saved to the project folder:', expect.stringContaining("Access is denied"));
  });

  it("keeps the path when a later write of the rubric succeeded before the first one failed", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    const { host } = await projectHost();
    let failFirst = (): void => {};
    let writes = 0;
    host.answer("write_project_file", (args) => {
      writes++;
      if (writes > 1) return args.path;
      return new Promise((_, reject) => {
        failFirst = () => reject(new Error("The disk is busy."));
      });
    });
    const item = addLibraryRubric(rubricNamed("Lab"));
    await settle();
    updateLibraryRubric(item.id, rubricNamed("Lab"));
    updateLibraryRubric(item.id, { ...rubricNamed("Lab"), scoringMode: "custom" });
    await settle();
    failFirst();
    await settle();
    expect(writes).toBe(2);
    expect(getLibraryRubric(item.id)?.sourcePath).toBe(`${RUBRICS}\\Lab.json`);
  });

  it("keeps a rubric outside any project when none is set", async () => {
    const host = await hostWithSettings();
    const item = addLibraryRubric(rubricNamed("Loose"));
    await settle();
    expect(item.project).toBeUndefined();
    expect(host.invokedCommands()).not.toContain("write_project_file");
    expect(getCurrentProjectRubrics().map((entry) => entry.id)).toEqual([item.id]);
  });
});

describe("changing items", () => {
  it("writes only a changed rubric, again to its own file", async () => {
    const { host } = await projectHost();
    const item = addLibraryRubric(rubricNamed("Lab"));
    await settle();
    const writes = () => argsOf(host, "write_project_file").length;
    const scans = argsOf(host, "scan_project_folder").length;
    const notified = vi.fn();
    subscribeRubricLibrary(notified);

    expect(updateLibraryRubric(item.id, { ...rubricNamed("Lab"), libraryId: item.id })).toBe(true);
    await settle();
    expect(writes()).toBe(1);
    expect(notified).not.toHaveBeenCalled();

    expect(updateLibraryRubric(item.id, rubricNamed("Lab 2"))).toBe(true);
    await settle();
    expect(writes()).toBe(2);
    expect(argsOf(host, "write_project_file")[1]?.path).toBe(`${RUBRICS}\\Lab.json`);
    expect(getLibraryRubric(item.id)?.name).toBe("Lab 2");
    expect(argsOf(host, "scan_project_folder")).toHaveLength(scans);
    expect(updateLibraryRubric("missing", rubricNamed("x"))).toBe(false);
  });

  it("renames, sets status, category and order, and duplicates", async () => {
    await hostWithSettings();
    const a = addLibraryRubric(rubricNamed("A"));
    const b = addLibraryRubric(rubricNamed("B"));
    expect(renameLibraryRubric(a.id, "Alpha")?.rubric.assignmentInfo.title).toBe("Alpha");
    expect(renameLibraryRubric("missing", "x")).toBeNull();
    setLibraryRubricStatus(b.id, "archived");
    setLibraryRubricCategory(b.id, "Labs");
    setLibraryRubricCategory(a.id, "Labs");
    setLibraryRubricCategory(a.id, "  ");
    reorderLibraryRubrics([a.id]);
    expect(getLibraryRubric(b.id)).toMatchObject({ status: "archived", category: "Labs" });
    expect(getLibraryRubric(a.id)).toMatchObject({ name: "Alpha", order: 1 });
    expect(getLibraryRubric(a.id)?.category).toBeUndefined();
    expect(getLibraryRubric(b.id)?.order).toBeUndefined();
    const copy = duplicateLibraryRubric(b.id);
    expect(copy).toMatchObject({ name: "B (copy)", status: "draft" });
    expect(copy?.rubric.assignmentInfo.title).toBe("B (copy)");
    expect(readRubricLibrary()[0]?.id).toBe(copy?.id);
    expect(getLibraryRubric(b.id)?.rubric.assignmentInfo.title).toBe("B");
  });
});

describe("deleting", () => {
  it("deletes the file, then the item, and rescans", async () => {
    const { host } = await projectHost();
    const item = addLibraryRubric(rubricNamed("Lab"));
    await settle();
    expect(findLibraryRubricByPath(`${RUBRICS.toLowerCase()}/lab.json`)?.id).toBe(item.id);
    const scans = argsOf(host, "scan_project_folder").length;
    await expect(deleteLibraryRubric(item.id)).resolves.toBe(true);
    await settle();
    expect(argsOf(host, "delete_project_file")).toEqual([{ project: PROJECT, path: `${RUBRICS}\\Lab.json` }]);
    expect(getLibraryRubric(item.id)).toBeNull();
    expect(argsOf(host, "scan_project_folder").length).toBe(scans + 1);
  });

  it("tells the user and keeps the item when the file cannot be deleted", async () => {
    const { host } = await projectHost();
    const item = addLibraryRubric(rubricNamed("Lab"));
    await settle();
    host.fail("delete_project_file", "Could not delete C:\\Courses\\Physics\\Rubrics\\Lab.json: The file is in use.");
    await expect(deleteLibraryRubric(item.id)).resolves.toBe(false);
    await settle();
    expect(getLibraryRubric(item.id)).not.toBeNull();
    expect(argsOf(host, "show_message")).toEqual([
      {
        message: `"${RUBRICS}\\Lab.json" could not be deleted: Could not delete C:\\Courses\\Physics\\Rubrics\\Lab.json: The file is in use.`,
        kind: "error",
      },
    ]);
  });
});
