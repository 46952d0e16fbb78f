import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { scheduleWorkspaceSave } from "../foundation/session/workspace";
import { argsOf, hostWithSettings, rawTextsOf, settle } from "../foundation/testing/hostScript";
import { sampleSnapshot } from "../foundation/testing/sessionFixtures";
import { registerCloseHandler } from "./closeRequest";

describe("registerCloseHandler", () => {
  it("destroys the window when the user asks to close it", async () => {
    const host = installFakeHostBridge();
    registerCloseHandler(() => {});
    await settle();

    await host.requestClose();

    expect(host.windowOperations()).toEqual(["onCloseRequested", "destroy"]);
    expect(host.state.destroyed).toBe(true);
  });

  it("finishes the workspace save first and the settings write second", async () => {
    const host = await hostWithSettings();
    host.answerRaw("write_workspace", () => null);
    registerCloseHandler(() => {});
    await settle();
    settingsStore.setItem("k", "v");
    scheduleWorkspaceSave(() => sampleSnapshot());

    await host.requestClose();

    expect(host.invokedCommands()).toEqual(["read_settings", "write_workspace", "write_settings"]);
    expect(host.state.destroyed).toBe(true);
  });

  it("writes the work a page holds back into the session before the workspace save it then finishes", async () => {
    const host = await hostWithSettings();
    host.answerRaw("write_workspace", () => null);
    registerCloseHandler(() => scheduleWorkspaceSave(() => ({ ...sampleSnapshot(), sessionName: "held back" })));
    await settle();

    await host.requestClose();

    const written = rawTextsOf(host, "write_workspace");
    expect(written).toHaveLength(1);
    expect(JSON.parse(written[0] ?? "{}")).toMatchObject({ sessionName: "held back" });
    expect(host.state.destroyed).toBe(true);
  });

  it.each([
    ["Cancel keeps the window and skips the settings write", false, false],
    ["OK lets it close", true, true],
  ])("asks on a failed workspace save: %s", async (_case, answer, destroyed) => {
    const host = await hostWithSettings();
    host.fail("write_workspace", "Could not save workspace.json: Disk full");
    host.answer("confirm_dialog", () => answer);
    registerCloseHandler(() => {});
    await settle();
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
    registerCloseHandler(() => {});
    await settle();

    await host.requestClose();
    expect(host.state.destroyed).toBe(false);
    expect(error).toHaveBeenCalledWith("Could not close the window:", "The window operation destroy is not permitted.");

    await host.requestClose();
    expect(host.state.destroyed).toBe(true);
  });

  it("is removed by its remover, also when that comes before the registration has completed", async () => {
    const host = installFakeHostBridge();
    const remove = registerCloseHandler(() => {});
    remove();
    await settle();
    expect(host.windowOperations()).toEqual(["onCloseRequested"]);

    // No handler is left: the close goes ahead as the host's own.
    await host.requestClose();
    expect(host.windowOperations()).toEqual(["onCloseRequested"]);
    expect(host.state.destroyed).toBe(true);
  });
});
