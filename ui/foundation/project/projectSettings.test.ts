import { describe, expect, it, vi } from "vitest";

import { SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";
import { hostWithSettings } from "../testing/hostScript";
import {
  getActiveAssignmentPath,
  getExportsFolder,
  getProjectFolder,
  getRecentProjectFolders,
  getSessionsFolder,
  rememberProjectFolder,
  setActiveAssignment,
  setProjectFolder,
  subscribeProject,
} from "./projectSettings";

describe("the current project", () => {
  it("keeps the newest six recent folders, without duplicates regardless of letter case", async () => {
    await hostWithSettings();
    for (let n = 1; n <= 7; n++) rememberProjectFolder(`/courses/c${n}`);
    expect(getRecentProjectFolders()).toEqual(["/courses/c7", "/courses/c6", "/courses/c5", "/courses/c4", "/courses/c3", "/courses/c2"]);

    rememberProjectFolder("/COURSES/C4");
    expect(getRecentProjectFolders()).toEqual(["/COURSES/C4", "/courses/c7", "/courses/c6", "/courses/c5", "/courses/c3", "/courses/c2"]);
  });

  it.each(["not json", '{"a":1}', '["/a", 3]'])("reads recent folders %j without failing", async (stored) => {
    await hostWithSettings({ [SETTING.recentProjectFolders]: stored });
    expect(getRecentProjectFolders()).toEqual(stored === '["/a", 3]' ? ["/a"] : []);
  });

  it("sets and clears the project, telling the listeners each time", async () => {
    await hostWithSettings();
    const listener = vi.fn();
    subscribeProject(listener);

    setProjectFolder("/courses/MUS 1402");
    expect(getProjectFolder()).toBe("/courses/MUS 1402");
    expect(getRecentProjectFolders()).toEqual(["/courses/MUS 1402"]);
    setProjectFolder(null);
    expect(getProjectFolder()).toBeNull();
    rememberProjectFolder("");
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it("counts an active assignment only in the project it was chosen in", async () => {
    await hostWithSettings();
    setProjectFolder("C:\\Courses\\A");
    setActiveAssignment("C:\\Courses\\A\\Assignments\\A1 Essay");
    expect(getActiveAssignmentPath()).toBe("C:\\Courses\\A\\Assignments\\A1 Essay");

    setProjectFolder("C:\\Courses\\B");
    expect(getActiveAssignmentPath()).toBeNull();
    expect(getExportsFolder()).toBe("C:\\Courses\\B\\Exports");
    expect(getSessionsFolder()).toBe("C:\\Courses\\B\\Sessions");

    setProjectFolder("c:/courses/a/");
    expect(getActiveAssignmentPath()).toBe("C:\\Courses\\A\\Assignments\\A1 Essay");
    expect(getExportsFolder()).toBe("C:\\Courses\\A\\Assignments\\A1 Essay\\Exports");
    expect(getSessionsFolder()).toBe("C:\\Courses\\A\\Assignments\\A1 Essay\\Sessions");
  });

  it("clears the active assignment without a path or without a project", async () => {
    await hostWithSettings({ [SETTING.activeAssignment]: "{broken" });
    expect(getActiveAssignmentPath()).toBeNull();
    setActiveAssignment("/x/Assignments/A1");
    expect(settingsStore.getItem(SETTING.activeAssignment)).toBeNull();
    expect(getExportsFolder()).toBeNull();
    expect(getSessionsFolder()).toBeNull();
  });
});
