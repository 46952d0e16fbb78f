import { screen, waitFor } from "@testing-library/react";
import { act } from "react";
import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge, type FakeHostBridge } from "../bridge/fakeHostBridge";
import { settingsStore } from "../persistence/settingsStore";
import { logoImgHtml } from "../reports/reportLogo";
import { argsOf, settle } from "../testing/hostScript";
import { boot, SETTINGS_NOT_LOADED, WORKSPACE_NOT_LOADED } from "./boot";

async function startPage() {
  const container = document.createElement("div");
  document.body.append(container);
  const root = await act(() => boot(container));
  return { container, root };
}

function bootHost(): FakeHostBridge {
  const host = installFakeHostBridge();
  host.answer("read_settings", () => ({ "scoreharbour.tutorialSeen": "true" }));
  host.answer("write_settings", () => null);
  host.answer("read_workspace", () => null);
  host.answer("show_message", () => null);
  host.answer("confirm_dialog", () => false);
  host.answer("set_recent_files", () => null);
  host.answer("take_launch_file", () => null);
  return host;
}

describe("boot", () => {
  it("loads the settings, then the workspace, renders, then shows and focuses the window", async () => {
    const host = bootHost();
    const { root } = await startPage();

    expect(await screen.findByTestId("app-ready")).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent("Ready.");
    expect(document.documentElement).toHaveClass("desktop");
    expect(host.invokedCommands().slice(0, 2)).toEqual(["read_settings", "read_workspace"]);
    // The session is restored and the document controller runs its start-up.
    await waitFor(() => expect(host.invokedCommands()).toContain("take_launch_file"));
    expect(host.state.title).toBe("Untitled - ScoreHarbour");
    expect(settingsStore.getItem("scoreharbour.tutorialSeen")).toBe("true");
    expect(window.__scoreHarbourBridge).toBe(true);
    settingsStore.setItem("schoolLogo", "data:image/png;base64,AA==");
    expect(logoImgHtml()).toContain('src="data:image/png;base64,AA=="');
    await waitFor(() => expect(host.state).toMatchObject({ visible: true, focused: true }));
    act(() => root.unmount());
  });

  it("reports what could not be loaded in one native message and renders anyway", async () => {
    const host = bootHost();
    host.fail("read_settings", "Could not read settings.json: Permission denied");
    host.fail("read_workspace", "Could not read workspace.json: Permission denied");
    vi.spyOn(console, "error").mockImplementation(() => {});

    const { root } = await startPage();
    await settle();

    expect(await screen.findByTestId("app-ready")).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent("Ready. Settings are not available yet.");
    expect(argsOf(host, "show_message")).toEqual([
      {
        message:
          `${SETTINGS_NOT_LOADED}\nCould not read settings.json: Permission denied\n\n` +
          `${WORKSPACE_NOT_LOADED}\nCould not read workspace.json: Permission denied`,
        kind: "error",
      },
    ]);
    act(() => root.unmount());
  });

  it("on a close request writes the pending settings change before the window goes", async () => {
    const host = bootHost();
    const { root } = await startPage();
    settingsStore.setItem("scoreharbour.lastPage", "gradebook");

    await host.requestClose();

    // The document controller keeps its own setting beside it; the last write carries the pending change.
    expect(argsOf(host, "write_settings").at(-1)).toEqual({
      settings: expect.objectContaining({ "scoreharbour.tutorialSeen": "true", "scoreharbour.lastPage": "gradebook" }) as unknown,
    });
    expect(host.state.destroyed).toBe(true);
    act(() => root.unmount());
  });
});
