import { afterEach, describe, expect, test, vi } from "vitest";

import { copyToClipboard } from "./clipboard";

describe("copying", () => {
  afterEach(() => vi.unstubAllGlobals());

  test("nothing to copy answers false", async () => {
    expect(await copyToClipboard({})).toBe(false);
  });

  test("HTML and text go together as one item", async () => {
    const write = vi.fn().mockResolvedValue(undefined);
    vi.stubGlobal("ClipboardItem", class {
      constructor(readonly parts: Record<string, Blob>) {}
    });
    vi.stubGlobal("navigator", { clipboard: { write, writeText: vi.fn() } });
    expect(await copyToClipboard({ text: "a", html: "<p>a</p>" })).toBe(true);
    expect(Object.keys((write.mock.calls[0]?.[0] as { parts: object }[])[0]?.parts ?? {})).toEqual(["text/html", "text/plain"]);
  });

  test("a refused item falls back to the plain text", async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    vi.stubGlobal("ClipboardItem", class {});
    vi.stubGlobal("navigator", { clipboard: { write: vi.fn().mockRejectedValue(new Error("no")), writeText } });
    expect(await copyToClipboard({ text: "plain", html: "<p>plain</p>" })).toBe(true);
    expect(writeText).toHaveBeenCalledWith("plain");
  });

  test("without the asynchronous clipboard the copy command copies the text and the focus comes back", async () => {
    vi.stubGlobal("navigator", {});
    const input = document.createElement("input");
    document.body.appendChild(input);
    input.focus();
    let copied = "";
    document.execCommand = vi.fn(() => {
      copied = (document.activeElement as HTMLTextAreaElement).value;
      return true;
    });
    expect(await copyToClipboard({ text: "fallback" })).toBe(true);
    expect(copied).toBe("fallback");
    expect(document.activeElement).toBe(input);
    expect(document.querySelector("textarea")).toBeNull();
    input.remove();
  });
});
