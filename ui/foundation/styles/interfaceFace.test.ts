import { afterEach, describe, expect, it, vi } from "vitest";

import { INTERFACE_FACE, loadInterfaceFace } from "./interfaceFace";

function fontsWith(load: () => Promise<unknown>) {
  const spy = vi.fn(load);
  return { fonts: { load: spy } as unknown as FontFaceSet, load: spy };
}

afterEach(() => vi.useRealTimers());

describe("loadInterfaceFace", () => {
  it.each([
    ["loaded", () => Promise.resolve([])],
    ["failed", () => Promise.reject(new Error("bad font"))],
  ])("asks for the interface face and settles when it has %s", async (_case, load) => {
    const { fonts, load: asked } = fontsWith(load);
    await expect(loadInterfaceFace(fonts)).resolves.toBeUndefined();
    expect(asked).toHaveBeenCalledWith(`14px "${INTERFACE_FACE}"`);
  });

  it("stops waiting for a face that never arrives", async () => {
    vi.useFakeTimers();
    const { fonts } = fontsWith(() => new Promise(() => {}));
    let settled = false;
    void loadInterfaceFace(fonts, 500).then(() => {
      settled = true;
    });
    await vi.advanceTimersByTimeAsync(499);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBe(true);
  });

  it("settles at once where the page has no font set", async () => {
    await expect(loadInterfaceFace(null)).resolves.toBeUndefined();
  });
});
