import { beforeEach, describe, expect, it, vi } from "vitest";

import type { FakeHostBridge } from "../bridge/fakeHostBridge";
import { getProjectFolder, getRecentProjectFolders, setProjectFolder } from "./projectSettings";
import { argsOf, hostWithSettings, settle } from "../testing/hostScript";
import { keptSessionText, newProjectCommand, setProjectCommand } from "./projectFolderCommands";

vi.mock("../controls/promptText", () => ({ promptText: vi.fn() }));
const { promptText } = await import("../controls/promptText");
const typed = vi.mocked(promptText);

const NEW = "/home/me/Documents/ARTS101 Fall 2026";
let host: FakeHostBridge;

beforeEach(async () => {
  host = await hostWithSettings();
  host.answer("show_message", () => null);
  host.answer("create_project_folder", () => NEW);
  setProjectFolder("/home/me/Documents/Old");
  typed.mockReset();
});

describe("newProjectCommand", () => {
  it("creates the folder under the trimmed name and switches to it with a new session", async () => {
    typed.mockResolvedValue("  ARTS101 Fall 2026 ");
    const newProjectSession = vi.fn(() => Promise.resolve(true));
    await newProjectCommand({ newProjectSession });
    expect(argsOf(host, "create_project_folder")).toEqual([{ name: "ARTS101 Fall 2026" }]);
    expect(newProjectSession).toHaveBeenCalled();
    expect(getProjectFolder()).toBe(NEW);
  });

  it("with the open session kept, only remembers the folder and says so", async () => {
    typed.mockResolvedValue("ARTS101 Fall 2026");
    await newProjectCommand({ newProjectSession: () => Promise.resolve(false) });
    expect(getProjectFolder()).toBe("/home/me/Documents/Old");
    expect(getRecentProjectFolders()[0]).toBe(NEW);
    expect(argsOf(host, "show_message")).toEqual([{ message: keptSessionText(NEW), kind: "info" }]);
    expect(keptSessionText(NEW)).toMatch(/^Created ARTS101 Fall 2026\.\n\nThe open session was kept/);
  });

  it.each([
    ["a blank name", "  "],
    ["a cancelled prompt", null],
  ])("stops at %s", async (_name, answer) => {
    typed.mockResolvedValue(answer);
    await newProjectCommand(null);
    expect(argsOf(host, "create_project_folder")).toEqual([]);
  });

  it("shows the host's refusal", async () => {
    typed.mockResolvedValue("?");
    host.fail("create_project_folder", '"?" cannot be used as a folder name.');
    await newProjectCommand(null);
    await settle();
    expect(argsOf(host, "show_message")).toEqual([{ message: '"?" cannot be used as a folder name.', kind: "error" }]);
  });
});

describe("setProjectCommand", () => {
  it("sets the picked folder, does nothing on cancel, and shows a failure", async () => {
    host.answer("pick_project_folder", () => "/home/me/Documents/Picked");
    await setProjectCommand();
    expect(getProjectFolder()).toBe("/home/me/Documents/Picked");
    host.answer("pick_project_folder", () => null);
    await setProjectCommand();
    expect(getProjectFolder()).toBe("/home/me/Documents/Picked");
    host.fail("pick_project_folder", "Unsupported location: sftp://x");
    await setProjectCommand();
    expect(argsOf(host, "show_message")).toEqual([{ message: "Unsupported location: sftp://x", kind: "error" }]);
  });
});
