import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../bridge/fakeHostBridge";
import { settingsStore } from "../persistence/settingsStore";
import { scheduleWorkspaceSave } from "../persistence/workspace";
import { argsOf, hostWithSettings } from "../testing/hostScript";
import { sampleSnapshot } from "../testing/sessionFixtures";
import { closeWindowOnRequest } from "./closeRequest";

describe("closeWindowOnRequest", () => {
  it("destroys the window when the user asks to close it", async () => {
    const host = installFakeHostBridge();
    await closeWindowOnRequest();

    await host.requestClose();

    expect(host.windowOperations()).toEqual(["onCloseRequested", "destroy"]);
    expect(host.state.destroyed).toBe(true);
  });

  it("finishes the workspace save first and the settings write second", async () => {
    const host = await hostWithSettings();
    host.answer("write_workspace", () => null);
    await closeWindowOnRequest();
    settingsStore.setItem("k", "v");
    scheduleWorkspaceSave(() => sampleSnapshot());

    await host.requestClose();

    expect(host.invokedCommands()).toEqual(["read_settings", "write_workspace", "write_settings"]);
    expect(host.state.destroyed).toBe(true);
  });

  it.each([
    ["Cancel keeps the window and skips the settings write", false, false],
    ["OK lets it close", true, true],
  ])("asks on a failed workspace save: %s", async (_case, answer, destroyed) => {
    const host = await hostWithSettings();
    host.fail("write_workspace", "Could not save workspace.json: Disk full");
    host.answer("confirm_dialog", () => answer);
    await closeWindowOnRequest();
    settingsStore.setItem("k", "v");
    scheduleWorkspaceSave(() => sampleSnapshot());

    await host.requestClose();

    expect(argsOf(host, "confirm_dialog")).toEqual([
      {
        message: "ScoreHarbour could not save your latest changes:\nCould not save workspace.json: Disk full\n\nClose anyway?",
        kind: "warning",
        okLabel: null,
        cancelLabel: null,
      },
    ]);
    expect(host.invokedCommands()).not.toContain("write_settings");
    expect(host.state.destroyed).toBe(destroyed);
  });

  it("lets go when destroying is refused, so the next close request still closes the window", async () => {
    const host = installFakeHostBridge();
    host.failWindowOperation("destroy", "The window operation destroy is not permitted.");
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await closeWindowOnRequest();

    await host.requestClose();
    expect(host.state.destroyed).toBe(false);
    expect(error).toHaveBeenCalledWith("Could not close the window:", "The window operation destroy is not permitted.");

    await host.requestClose();
    expect(host.state.destroyed).toBe(true);
  });
});
