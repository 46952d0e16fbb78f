import { renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { useOneAtATime } from "./useOneAtATime";
import { isWorkUnderWay } from "./workUnderWay";

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("one command at a time", () => {
  it("drops a press while a task runs and the second press of a double click, and runs the next one after", async () => {
    const { result } = renderHook(() => useOneAtATime());
    const one = result.current;
    let finish: () => void = () => {};
    const slow = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const quick = vi.fn(() => Promise.resolve());

    one(slow, { detail: 1 });
    one(quick, { detail: 1 });
    expect([slow.mock.calls.length, quick.mock.calls.length]).toEqual([1, 0]);
    finish();
    await settle();

    one(quick, { detail: 1 });
    await settle();
    one(quick, { detail: 2 });
    await settle();
    expect(quick).toHaveBeenCalledTimes(1);
    // A keyboard press has no click count.
    one(quick, { detail: 0 });
    one(quick);
    await settle();
    expect(quick).toHaveBeenCalledTimes(2);
  });

  it.each<[string, () => Promise<unknown>]>([
    ["rejects", () => Promise.reject(new Error("no"))],
    ["throws before it starts", () => {
      throw new Error("no");
    }],
  ])("is free again after a task that %s", async (_case, failing) => {
    const { result } = renderHook(() => useOneAtATime());
    // The failure stays the caller's to see, as before the guard.
    const onRejection = (): void => {};
    process.on("unhandledRejection", onRejection);
    try {
      try {
        result.current(failing);
      } catch {
        // the caller sees a task that throws at once
      }
      await settle();
      const next = vi.fn(() => Promise.resolve());
      result.current(next);
      expect(next).toHaveBeenCalledTimes(1);
    } finally {
      await settle();
      process.off("unhandledRejection", onRejection);
    }
  });

  it("shows the busy sign while any command runs, until the last has ended, whether it finished or failed", async () => {
    const first = renderHook(() => useOneAtATime()).result.current;
    const second = renderHook(() => useOneAtATime()).result.current;
    const ends: { finish: () => void; fail: () => void }[] = [];
    const slow = () =>
      new Promise<void>((resolve, reject) => {
        ends.push({ finish: resolve, fail: () => reject(new Error("no")) });
      }).catch(() => {});
    expect(isWorkUnderWay()).toBe(false);
    first(slow);
    second(slow);
    // Ignored presses start no work of their own.
    first(slow);
    second(slow, { detail: 2 });
    expect([ends.length, isWorkUnderWay()]).toEqual([2, true]);
    ends[0]!.fail();
    await settle();
    expect(isWorkUnderWay()).toBe(true);
    ends[1]!.finish();
    await settle();
    expect(isWorkUnderWay()).toBe(false);

    try {
      first(() => {
        throw new Error("no");
      });
    } catch {
      // the caller sees a task that throws at once
    }
    expect(isWorkUnderWay()).toBe(false);
  });
});
