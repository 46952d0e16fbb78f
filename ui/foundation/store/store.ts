// The one store primitive of the interface: a value, replaced whole, and the
// listeners told after each change. Listeners are copied before they are told,
// so one that subscribes or unsubscribes while being told changes nothing of
// the round in progress.

export type StoreListener<T> = (next: T, previous: T) => void;

export interface Store<T> {
  get: () => T;
  /** Replaces the value; nothing happens (no notice) when it is the same value. */
  set: (next: T) => void;
  update: (change: (current: T) => T) => void;
  /** Tells `listener` after every change; answers the unsubscribe function. */
  subscribe: (listener: StoreListener<T>) => () => void;
  /** Back to the first value, without listeners and without notice (tests). */
  reset: () => void;
}

/** A store holding `initial`. */
export function createStore<T>(initial: T): Store<T> {
  return createLazyStore(() => initial);
}

/** A store whose first value is read at the first `get` (and again after `reset`). */
export function createLazyStore<T>(read: () => T): Store<T> {
  let held: { value: T } | null = null;
  const listeners = new Set<StoreListener<T>>();
  const get = (): T => {
    held ??= { value: read() };
    return held.value;
  };
  const set = (next: T): void => {
    const previous = get();
    if (Object.is(next, previous)) return;
    held = { value: next };
    for (const listener of [...listeners]) listener(next, previous);
  };
  return {
    get,
    set,
    update: (change) => set(change(get())),
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    reset() {
      held = null;
      listeners.clear();
    },
  };
}

/** A store that only counts changes, for state kept elsewhere (such as the settings). */
export function createChangeSignal(): { notify: () => void; subscribe: (listener: () => void) => () => void; reset: () => void } {
  const changes = createStore(0);
  return {
    notify: () => changes.update((count) => count + 1),
    subscribe: (listener) => changes.subscribe(() => listener()),
    reset: changes.reset,
  };
}
