import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../bridge/fakeHostBridge";
import { PRINT_FACE_STYLE, printHtml } from "./printHtml";
import { reportPolicy } from "../downloads/reportPolicy";

const REPORT = "<!DOCTYPE html><html><head><title>Report</title></head><body><h1>Grades</h1></body></html>";

function printFrame(): HTMLIFrameElement | null {
  return document.querySelector("iframe");
}

/** Stands in for the engine's print dialog on the frame's window. */
function stubPrint(frame: HTMLIFrameElement, dialog: () => void = () => {}) {
  const view = frame.contentWindow as Window;
  const print = vi.fn(dialog);
  const focus = vi.fn();
  view.print = print;
  view.focus = focus;
  return { view, print, focus };
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  printFrame()?.remove();
  vi.useRealTimers();
});

describe("printHtml", () => {
  it("writes the report into a hidden, script-less frame", () => {
    printHtml(REPORT);
    const frame = printFrame();
    expect(frame).not.toBeNull();
    expect(frame?.getAttribute("aria-hidden")).toBe("true");
    expect(frame?.getAttribute("sandbox")?.split(" ").sort()).toEqual(["allow-modals", "allow-same-origin"]);
    expect(frame?.style).toMatchObject({ position: "fixed", right: "0px", bottom: "0px", width: "0px", height: "0px", visibility: "hidden" });
    expect(frame?.contentDocument?.querySelector("h1")?.textContent).toBe("Grades");
  });

  it("gives the printed document its own policy, first in its head", () => {
    printHtml(REPORT);
    const head = printFrame()?.contentDocument?.head;
    expect(head?.firstElementChild?.getAttribute("http-equiv")).toBe("Content-Security-Policy");
    expect(head?.firstElementChild?.getAttribute("content")).toBe(reportPolicy(null));
  });

  it("tells the host the document's paper and margins before it prints, and prints in the bundled face", async () => {
    const host = installFakeHostBridge();
    host.answer("set_print_layout", () => null);
    printHtml("<html><head><style>@page { size: letter; margin: 0.5in 0.4in; } body { font-family: Arial; }</style></head><body><h1>Rubric</h1></body></html>");
    await Promise.resolve();
    expect(host.calls).toEqual([
      { kind: "invoke", command: "set_print_layout", args: { layout: { paper: "letter", landscape: false, margins: [0.5, 0.4, 0.5, 0.4] } } },
    ]);
    const printed = printFrame()?.contentDocument as Document;
    expect([...printed.head.querySelectorAll("style")].at(-1)?.textContent).toBe(PRINT_FACE_STYLE);
    expect(PRINT_FACE_STYLE).toMatch(/@font-face \{ font-family: 'Inter Variable';[^}]*src: url\(data:font\/woff2;base64,/);
  });

  it("leaves the layout to the print dialog for a document without a page rule", async () => {
    const host = installFakeHostBridge();
    printHtml(REPORT);
    await Promise.resolve();
    expect(host.invokedCommands()).toEqual([]);
  });

  it("starts printing once, 300 ms after the document is ready, and removes the frame 500 ms after printing ends", () => {
    printHtml(REPORT);
    const frame = printFrame() as HTMLIFrameElement;
    const { print, focus } = stubPrint(frame);

    vi.advanceTimersByTime(299);
    expect(print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(focus).toHaveBeenCalledTimes(1);
    expect(print).toHaveBeenCalledTimes(1);

    // A late load event or the fallback must not print a second time.
    frame.dispatchEvent(new Event("load"));
    vi.advanceTimersByTime(499);
    expect(print).toHaveBeenCalledTimes(1);
    expect(frame.isConnected).toBe(true);
    vi.advanceTimersByTime(1);
    expect(frame.isConnected).toBe(false);
    vi.advanceTimersByTime(2000);
    expect(print).toHaveBeenCalledTimes(1);
  });

  it("counts the end of printing once when the engine also reports it", () => {
    printHtml(REPORT);
    const frame = printFrame() as HTMLIFrameElement;
    const { view } = stubPrint(frame, () => {
      view.dispatchEvent(new Event("afterprint"));
    });
    const removal = vi.spyOn(frame, "remove");
    vi.advanceTimersByTime(300 + 500);
    expect(frame.isConnected).toBe(false);
    view.dispatchEvent(new Event("afterprint"));
    vi.advanceTimersByTime(1000);
    expect(removal).toHaveBeenCalledTimes(1);
  });

  it("still removes the frame when the print dialog cannot be opened", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    printHtml(REPORT);
    const frame = printFrame() as HTMLIFrameElement;
    stubPrint(frame, () => {
      throw new Error("printing is not allowed");
    });
    vi.advanceTimersByTime(300 + 500);
    expect(frame.isConnected).toBe(false);
    expect(error).toHaveBeenCalledWith("Could not print:", expect.any(Error));
  });

  it("waits for the load event while the document is still loading, with a fallback at 1.5 s", () => {
    // The frame's document reports itself still loading, as one with pictures to fetch does.
    const descriptor = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, "contentDocument");
    const readRealDocument = (frame: HTMLIFrameElement): unknown => descriptor?.get?.call(frame);
    const contentDocument = vi.spyOn(HTMLIFrameElement.prototype, "contentDocument", "get").mockImplementation(function (this: HTMLIFrameElement) {
      const target = readRealDocument(this) as Document | null;
      if (target === null || target === undefined) return null;
      return new Proxy(target, {
        get(document, property) {
          if (property === "readyState") return "loading";
          const value: unknown = Reflect.get(document, property, document);
          return typeof value === "function" ? (value as (...args: unknown[]) => unknown).bind(document) : value;
        },
      });
    });

    printHtml(REPORT);
    const loaded = printFrame() as HTMLIFrameElement;
    const first = stubPrint(loaded);
    vi.advanceTimersByTime(1000);
    expect(first.print).not.toHaveBeenCalled();
    loaded.dispatchEvent(new Event("load"));
    vi.advanceTimersByTime(300);
    expect(first.print).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    expect(first.print).toHaveBeenCalledTimes(1);
    loaded.remove();

    printHtml(REPORT);
    const stalled = printFrame() as HTMLIFrameElement;
    const second = stubPrint(stalled);
    vi.advanceTimersByTime(1499);
    expect(second.print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(second.print).toHaveBeenCalledTimes(1);
    contentDocument.mockRestore();
  });
});
