// Commands that render, save or print run one at a time: a press while one is
// under way (another export started before the first one's save dialog is up)
// does nothing, and neither does the second press of a double click, which
// may come after a quick command has already finished. So one click never
// opens two dialogs or writes two files. While one runs the busy sign shows.

import { useCallback, useRef } from "react";

import { beginWork } from "./workUnderWay";

/** Whether a press belongs to the gesture of an earlier one (a double or triple click). */
export const isRepeatedPress = (event: { detail?: number } | null | undefined): boolean => (event?.detail ?? 0) > 1;

/** Runs `task` for this press, unless it repeats an earlier press or a task started through the same guard still runs. */
export type OneAtATime = (task: () => Promise<unknown>, press?: { detail?: number } | null) => void;

export function useOneAtATime(): OneAtATime {
  const running = useRef(false);
  return useCallback<OneAtATime>((task, press) => {
    if (running.current || isRepeatedPress(press)) return;
    running.current = true;
    const endWork = beginWork();
    let started: Promise<unknown>;
    try {
      started = task();
    } catch (error) {
      running.current = false;
      endWork();
      throw error;
    }
    void started.finally(() => {
      running.current = false;
      endWork();
    });
  }, []);
}
