// Work the user started that may take a while (a report rendered, a file
// exported) is under way: the status bar shows the busy sign as long as any
// of it runs, so a long export never looks like a press that did nothing.

import { useSyncExternalStore } from "react";

import { createStore } from "../store/store";

const running = createStore(0);

/** Counts one piece of work as under way; the answer ends it (once, however often it is called). */
export function beginWork(): () => void {
  running.update((count) => count + 1);
  let ended = false;
  return () => {
    if (ended) return;
    ended = true;
    running.update((count) => count - 1);
  };
}

export const isWorkUnderWay = (): boolean => running.get() > 0;

export const subscribeWork = (listener: () => void): (() => void) => running.subscribe(() => listener());

export function useWorkUnderWay(): boolean {
  return useSyncExternalStore(subscribeWork, isWorkUnderWay);
}
