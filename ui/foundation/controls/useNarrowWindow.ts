// Whether the window is narrower than the page bar needs for every command's name.

import { useSyncExternalStore } from "react";

const QUERY = "(max-width: 1359px)";

function subscribe(change: () => void): () => void {
  if (typeof window.matchMedia !== "function") return () => {};
  const list = window.matchMedia(QUERY);
  list.addEventListener("change", change);
  return () => list.removeEventListener("change", change);
}

const narrow = (): boolean => typeof window.matchMedia === "function" && window.matchMedia(QUERY).matches;

export function useNarrowWindow(): boolean {
  return useSyncExternalStore(subscribe, narrow, () => false);
}
