import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../bridge/fakeHostBridge";
import { argsOf, settle } from "../testing/hostScript";
import { createActionGuard } from "./actionGuard";

function held<T>(value: T) {
  let release = (): void => {};
  const promise = new Promise<T>((resolve) => (release = () => resolve(value)));
  return { promise, release };
}

describe("the one-at-a-time guard", () => {
  it("drops an action that arrives while another runs, and lets the next one run afterwards", async () => {
    const guard = createActionGuard();
    const first = held("saved");
    const second = vi.fn(() => Promise.resolve("again"));
    const running = guard.run(() => first.promise);
    await expect(guard.run(second)).resolves.toBeUndefined();
    expect(second).not.toHaveBeenCalled();
    first.release();
    await expect(running).resolves.toBe("saved");
    await expect(guard.run(second)).resolves.toBe("again");
  });

  it("lets actions that must not be lost wait their turn, in order", async () => {
    const guard = createActionGuard();
    const order: string[] = [];
    const first = held(null);
    const running = guard.run(async () => {
      await first.promise;
      order.push("first");
    });
    const waiting = [
      guard.run(() => Promise.resolve(order.push("open-file")), { wait: true }),
      guard.run(() => Promise.resolve(order.push("moved")), { wait: true }),
    ];
    await expect(guard.run(() => Promise.resolve(order.push("dropped")))).resolves.toBeUndefined();
    first.release();
    await Promise.all([running, ...waiting]);
    expect(order).toEqual(["first", "open-file", "moved"]);
    expect(guard.isBusy()).toBe(false);
  });

  it("shows a failure the action left unhandled, or passes it on when asked", async () => {
    const host = installFakeHostBridge();
    host.answer("show_message", () => null);
    vi.spyOn(console, "error").mockImplementation(() => {});
    const guard = createActionGuard();
    await expect(guard.run(() => Promise.reject(new Error("Could not save /a: Disk full")))).resolves.toBeUndefined();
    expect(argsOf(host, "show_message")).toEqual([{ message: "Could not save /a: Disk full", kind: "error" }]);
    await expect(guard.run(() => Promise.reject(new Error("nope")), { passFailure: true })).rejects.toThrow("nope");
    await settle();
    expect(guard.isBusy()).toBe(false);
  });
});
