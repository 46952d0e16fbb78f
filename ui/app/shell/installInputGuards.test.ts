// The guards stay for the page's whole life, so this file installs them once
// and the test runner gives it a document of its own.
import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../../foundation/bridge/fakeHostBridge";
import { argsOf, settle } from "../../foundation/testing/hostScript";
import { installInputGuards } from "./inputGuards";

const ctrlWheel = (deltaY: number): WheelEvent => new WheelEvent("wheel", { deltaY, ctrlKey: true, cancelable: true });

describe("installInputGuards", () => {
  it("outside the desktop window changes nothing", () => {
    installInputGuards();
    expect(document.documentElement).not.toHaveClass("desktop");
    expect(document.dispatchEvent(new KeyboardEvent("keydown", { key: "F5", cancelable: true }))).toBe(true);
  });

  it("in the desktop window turns on the desktop look and the guards, and sends zoom steps to the host without waiting", async () => {
    vi.useFakeTimers({ now: 5_000 });
    const host = installFakeHostBridge();
    host.fail("zoom_step", "The main window does not exist.");
    const error = vi.spyOn(console, "error");

    installInputGuards();
    expect(document.documentElement).toHaveClass("desktop");
    expect(document.dispatchEvent(new KeyboardEvent("keydown", { key: "F5", cancelable: true }))).toBe(false);

    // The first Ctrl + wheel always steps; a refused step is silent.
    expect(window.dispatchEvent(ctrlWheel(-3))).toBe(false);
    vi.advanceTimersByTime(200);
    window.dispatchEvent(ctrlWheel(3));
    await settle();
    expect(argsOf(host, "zoom_step")).toEqual([{ direction: 1 }, { direction: -1 }]);
    expect(error).not.toHaveBeenCalled();

    // A second install adds no second set of listeners.
    installInputGuards();
    vi.advanceTimersByTime(200);
    window.dispatchEvent(ctrlWheel(-3));
    await settle();
    expect(argsOf(host, "zoom_step")).toHaveLength(3);
    vi.useRealTimers();
  });
});
