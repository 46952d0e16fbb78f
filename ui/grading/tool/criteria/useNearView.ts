// Whether an element lies in or near the window. A rubric of many criteria
// then makes the levels and feedback of the cards near the window only, and a
// change of student costs what is in view, not the whole rubric. A card that
// came near stays made until `resetKey` changes (the next student), so cards
// never come and go while the grader scrolls. Where the web view cannot tell,
// everything counts as near.

import { useEffect, useState, type RefObject } from "react";

const MARGIN = "300px 0px";

interface Watcher {
  setNear: (near: boolean) => void;
  /** The first report after (re)observing may say far; later ones only bring the card near. */
  fresh: boolean;
}

const watchers = new Map<Element, Watcher>();
let observer: IntersectionObserver | null = null;

function shared(): IntersectionObserver | null {
  if (typeof IntersectionObserver === "undefined") return null;
  observer ??= new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        const watcher = watchers.get(entry.target);
        if (watcher === undefined) continue;
        if (entry.isIntersecting) watcher.setNear(true);
        else if (watcher.fresh) watcher.setNear(false);
        watcher.fresh = false;
      }
    },
    { rootMargin: MARGIN },
  );
  return observer;
}

export function useNearView(ref: RefObject<Element | null>, resetKey: string): boolean {
  const [near, setNear] = useState(() => shared() === null);
  useEffect(() => {
    const element = ref.current;
    const watching = shared();
    if (element === null || watching === null) return undefined;
    watchers.set(element, { setNear, fresh: true });
    watching.observe(element);
    return () => {
      watchers.delete(element);
      watching.unobserve(element);
    };
  }, [ref, resetKey]);
  return near;
}
