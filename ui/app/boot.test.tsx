import { waitFor } from "@testing-library/react";
import { act } from "react";
import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge, type FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import { flushSettings, settingsStore } from "../foundation/persistence/settingsStore";
import { flushWorkspace } from "../foundation/session/workspace";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import { argsOf, rawTextsOf, settle } from "../foundation/testing/hostScript";
import { loadOnDemand } from "../foundation/testing/onDemand";
import { sampleSnapshot } from "../foundation/testing/sessionFixtures";
import { NO_ROOT_ELEMENT, startApplication } from "./boot";
import { SETTINGS_NOT_LOADED, WORKSPACE_NOT_LOADED } from "./bootstrap";
import { preloadPage } from "./pages";
import { PAGE_TABLE } from "./pageTable";

/** The host's log and the page's own steps, in the order they happened. */
function bootHost(log: string[] = []): FakeHostBridge {
  const host = installFakeHostBridge();
  host.answer("read_settings", () => {
    log.push(`read_settings${document.documentElement.classList.contains("desktop") ? " (guards on)" : ""}`);
    return { "scoreharbour.tutorialSeen": "true", "scoreharbour.showStartPrompt": "false" };
  });
  host.answer("write_settings", () => {
    log.push("write_settings");
    return null;
  });
  host.answer("read_workspace", () => {
    log.push("read_workspace");
    return JSON.stringify({ ...sampleSnapshot(), activeTab: "home" });
  });
  host.answerRaw("write_workspace", () => {
    log.push("write_workspace");
    return null;
  });
  host.answer("show_message", () => null);
  host.answer("confirm_dialog", () => false);
  host.answer("set_recent_files", () => null);
  host.answer("take_launch_file", () => null);
  return host;
}

/** The names of the host calls from `from` on: commands, and window operations as "window.<operation>". */
function callNames(host: FakeHostBridge, from = 0): string[] {
  return host.calls.slice(from).map((call) => (call.kind === "window" ? `window.${call.operation}` : call.command));
}

async function startPage() {
  const container = document.createElement("div");
  document.body.append(container);
  const root = await act(() => startApplication(container));
  return { container, root };
}

describe("startApplication", () => {
  it("installs the bridges and the guards, loads the settings, the grade scales and the workspace, then renders and shows the window", async () => {
    const log: string[] = [];
    const host = bootHost(log);
    vi.spyOn(gradingPolicyService, "syncGradeScales").mockImplementation(() => log.push("syncGradeScales"));
    vi.spyOn(console, "info").mockImplementation(() => {});
    const { root, container } = await startPage();

    // (The settings are written back once when the service had stored its first values before they were loaded.)
    expect(log.filter((entry) => entry !== "write_settings")).toEqual(["read_settings (guards on)", "syncGradeScales", "read_workspace"]);
    expect(window.__scoreHarbourBridge).toBe(true);
    // The page inside the desktop shell: sidebar, page bar, content and status bar.
    expect(container.querySelector(".qz-app .qz-pagebar")).not.toBeNull();
    expect(container.querySelector(".qz-app .qz-nav-icon")).not.toBeNull();
    expect(container.querySelector(".qz-app .tab-content.qz-content")).not.toBeNull();
    // Home's module was loaded before the first render, so it is drawn rather than its empty body.
    expect(container.querySelector('.qz-home[data-page="home"]')).not.toBeNull();
    await waitFor(() => expect(host.state).toMatchObject({ visible: true, focused: true }));
    // The built-in grading policies are in the settings.
    await waitFor(() => expect(settingsStore.getItem("gradingPolicies")).not.toBeNull());
    act(() => root.unmount());
  });

  it("reports what could not be loaded in one native message and renders anyway", async () => {
    const host = bootHost();
    host.fail("read_settings", "Could not read settings.json: Permission denied");
    host.fail("read_workspace", "Could not read workspace.json: Permission denied");
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(console, "info").mockImplementation(() => {});

    const { root, container } = await startPage();
    await settle();

    expect(argsOf(host, "show_message")).toEqual([
      {
        message:
          `${SETTINGS_NOT_LOADED}\nCould not read settings.json: Permission denied\n\n` +
          `${WORKSPACE_NOT_LOADED}\nCould not read workspace.json: Permission denied`,
        kind: "error",
      },
    ]);
    expect(container.querySelector(".qz-app")).not.toBeNull();
    act(() => root.unmount());
  });

  it("renders once the interface face has loaded", async () => {
    bootHost();
    vi.spyOn(console, "info").mockImplementation(() => {});
    let faceLoaded: (faces: FontFace[]) => void = () => {};
    const load = vi.fn(() => new Promise<FontFace[]>((resolve) => (faceLoaded = resolve)));
    Object.defineProperty(document, "fonts", { configurable: true, value: { load } });
    try {
      const container = document.createElement("div");
      document.body.append(container);
      const started = startApplication(container);
      await settle();
      expect(load).toHaveBeenCalled();
      expect(container.querySelector(".qz-app")).toBeNull();

      const root = await act(async () => {
        faceLoaded([]);
        return started;
      });
      expect(container.querySelector(".qz-app")).not.toBeNull();
      act(() => root.unmount());
    } finally {
      Reflect.deleteProperty(document, "fonts");
    }
  });

  it("stops without the page's root element", async () => {
    await expect(startApplication(null)).rejects.toThrow(NO_ROOT_ELEMENT);
  });

  it("on a close request writes the pending workspace, then the settings, before the window goes", async () => {
    const host = bootHost();
    vi.spyOn(console, "info").mockImplementation(() => {});
    const { root } = await startPage();
    // The start's last step has run and the page the menu opens has arrived.
    await waitFor(() => expect(host.invokedCommands()).toContain("take_launch_file"));
    await loadOnDemand(() => preloadPage(PAGE_TABLE, "gradebook"));
    await act(async () => {
      await flushWorkspace();
      await flushSettings();
    });

    // A page change from the menu: the workspace and the last page are now pending.
    act(() => host.emit("menu", "view.tab.gradebook"));
    const closeStarted = host.calls.length;
    await act(() => host.requestClose());

    // Whatever else the start still wrote meanwhile, the close's own writes come before the window goes: the workspace, then the settings.
    // A write the start's late steps begin once the window is gone (seen on a busy machine) is not the close's.
    const during = callNames(host, closeStarted).filter((name) => ["write_workspace", "write_settings", "window.destroy"].includes(name));
    const destroyedAt = during.indexOf("window.destroy");
    expect(destroyedAt).toBeGreaterThan(0);
    const closing = during.slice(0, destroyedAt);
    expect(closing.lastIndexOf("write_workspace")).toBeGreaterThanOrEqual(0);
    expect(during.lastIndexOf("write_workspace")).toBeLessThan(destroyedAt);
    expect(closing.lastIndexOf("write_workspace")).toBeLessThan(closing.lastIndexOf("write_settings"));
    expect(rawTextsOf(host, "write_workspace").at(-1)).toContain('"activeTab":"gradebook"');
    const settingsAfterClose = during.slice(destroyedAt).filter((name) => name === "write_settings").length;
    expect(argsOf(host, "write_settings").at(-1 - settingsAfterClose)).toEqual({
      settings: expect.objectContaining({ "scoreharbour.lastPage": "gradebook" }) as unknown,
    });
    expect(host.state.destroyed).toBe(true);
    act(() => root.unmount());
  });
});
