import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../../foundation/bridge/fakeHostBridge";
import { showWindowAfterFirstPaint } from "./firstShowing";

async function settle(): Promise<void> {
  for (let i = 0; i < 10; i++) await Promise.resolve();
}

function pretendVisibility(state: DocumentVisibilityState): void {
  vi.spyOn(document, "visibilityState", "get").mockReturnValue(state);
}

describe("showWindowAfterFirstPaint", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"] });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("in a visible page, shows and then focuses the window after two animation frames", async () => {
    pretendVisibility("visible");
    const host = installFakeHostBridge();

    showWindowAfterFirstPaint();
    await settle();
    expect(host.windowOperations()).toEqual([]);

    vi.advanceTimersToNextFrame();
    await settle();
    expect(host.windowOperations()).toEqual([]);

    vi.advanceTimersToNextFrame();
    await settle();
    expect(host.windowOperations()).toEqual(["show", "setFocus"]);
    expect(host.state).toMatchObject({ visible: true, focused: true });
  });

  it("in a hidden page, which gets no animation frames, asks right after the render commits", async () => {
    pretendVisibility("hidden");
    const host = installFakeHostBridge();

    showWindowAfterFirstPaint();
    await settle();
    expect(host.windowOperations()).toEqual([]);

    vi.advanceTimersByTime(0);
    await settle();
    expect(host.windowOperations()).toEqual(["show", "setFocus"]);
  });

  it.each([
    ["show", ["show"]],
    ["setFocus", ["show", "setFocus"]],
  ])("logs a refused %s to the console and asks nothing more", async (operation, asked) => {
    pretendVisibility("hidden");
    const host = installFakeHostBridge();
    host.failWindowOperation(operation, `The window operation ${operation} is not permitted.`);
    const error = vi.spyOn(console, "error").mockImplementation(() => {});

    showWindowAfterFirstPaint();
    vi.advanceTimersByTime(0);
    await settle();

    expect(host.windowOperations()).toEqual(asked);
    expect(error).toHaveBeenCalledWith("Could not show window:", `The window operation ${operation} is not permitted.`);
  });

  it("does nothing outside the desktop window", () => {
    pretendVisibility("visible");
    const frame = vi.spyOn(window, "requestAnimationFrame");
    showWindowAfterFirstPaint();
    vi.runAllTimers();
    expect(frame).not.toHaveBeenCalled();
  });
});
