import { screen, waitFor } from "@testing-library/react";
import { act } from "react";
import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../bridge/fakeHostBridge";
import { boot } from "./boot";

async function startPage() {
  const container = document.createElement("div");
  document.body.append(container);
  const root = await act(() => boot(container));
  return { container, root };
}

describe("boot", () => {
  it.each([
    ["answered", true, "Ready."],
    ["refused", false, "Ready. Settings are not available yet."],
  ])("reads the settings once (%s), renders, then shows and focuses the window", async (_case, answered, status) => {
    const host = installFakeHostBridge();
    if (answered) host.answer("read_settings", () => ({}));
    const error = vi.spyOn(console, "error").mockImplementation(() => {});

    const { root } = await startPage();

    expect(await screen.findByTestId("app-ready")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "ScoreHarbour" })).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent(status);
    expect(document.documentElement).toHaveClass("desktop");
    expect(host.invokedCommands()).toEqual(["read_settings"]);
    if (!answered) expect(error).toHaveBeenCalledWith("Could not read the settings:", "Command read_settings not found");
    await waitFor(() => expect(host.state).toMatchObject({ visible: true, focused: true }));

    await host.requestClose();
    expect(host.state.destroyed).toBe(true);
    act(() => root.unmount());
  });
});
