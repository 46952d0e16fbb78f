import { describe, expect, it, vi } from "vitest";

import { createChangeSignal, createLazyStore, createStore } from "./store";

describe("createStore", () => {
  it("tells its listeners the next and previous value, and nothing for the same value", () => {
    const store = createStore({ n: 1 });
    const first = store.get();
    const listener = vi.fn();
    const stop = store.subscribe(listener);
    store.set(first);
    store.update((value) => value);
    expect(listener).not.toHaveBeenCalled();
    store.update((value) => ({ n: value.n + 1 }));
    expect(store.get()).toEqual({ n: 2 });
    expect(listener).toHaveBeenCalledExactlyOnceWith({ n: 2 }, first);
    stop();
    store.set({ n: 3 });
    expect(listener).toHaveBeenCalledOnce();
  });

  it("tells the listeners of the moment of the change, even when one of them unsubscribes another", () => {
    const store = createStore(0);
    const told: string[] = [];
    let stopB = (): void => undefined;
    store.subscribe(() => {
      told.push("a");
      stopB();
      store.subscribe(() => told.push("late"));
    });
    stopB = store.subscribe(() => told.push("b"));
    store.set(1);
    expect(told).toEqual(["a", "b"]);
  });

  it("reads a lazy first value once, and again after a reset that also forgets the listeners", () => {
    const read = vi.fn(() => "stored");
    const store = createLazyStore(read);
    expect(read).not.toHaveBeenCalled();
    expect([store.get(), store.get()]).toEqual(["stored", "stored"]);
    const listener = vi.fn();
    store.subscribe(listener);
    store.set("changed");
    store.reset();
    expect(store.get()).toBe("stored");
    expect(read).toHaveBeenCalledTimes(2);
    store.set("again");
    expect(listener).toHaveBeenCalledOnce();
  });

  it("counts changes kept elsewhere", () => {
    const signal = createChangeSignal();
    const listener = vi.fn();
    signal.subscribe(listener);
    signal.notify();
    signal.notify();
    expect(listener).toHaveBeenCalledTimes(2);
    expect(listener).toHaveBeenLastCalledWith();
  });
});
