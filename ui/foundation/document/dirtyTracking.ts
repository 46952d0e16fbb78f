// Whether the session changed since the document was saved or opened: a
// digest of the session compared with the document's baseline, checked a
// moment after each change. For a short grace after a document was opened or
// replaced, what the session becomes as the pages settle is taken as the
// saved state; the grace ends early at the user's first key or press, so a
// change the user gives right after an open counts. What the program writes
// by itself into an unchanged session (the project's class list and grade
// book) is taken as saved in the same step, whenever it comes. The digest is
// kept with the session content it was taken of: the whole session is written
// out again only once that content was replaced, not per check.

import { snapshotOfWork, type AssessmentWork } from "../assessment/sessionWork";
import { snapshotDigest } from "../session/snapshotDigest";
import type { DocumentState } from "./documentState";

export const DIRTY_CHECK_DELAY_MS = 500;
export const GRACE_MS = 2000;

export interface DirtyTracking {
  scheduleCheck: () => void;
  startGrace: () => void;
  /** The program wrote into the session by itself, which was `before` until then. */
  followProgramWrite: (before: AssessmentWork) => void;
  /** True when the session differs from the saved document (never during the grace). */
  isUnsaved: () => boolean;
  stop: () => void;
}

export function createDirtyTracking(state: DocumentState): DirtyTracking {
  let graceUntil = 0;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let digested: { work: unknown; digest: string } | null = null;

  function currentDigest(): string {
    const { work } = state.store.get();
    if (digested?.work !== work) digested = { work, digest: snapshotDigest(state.snapshot()) };
    return digested.digest;
  }

  /** The digest of a session the store held before; the one kept when it is that session. */
  function digestOf(work: AssessmentWork): string {
    return digested?.work === work ? digested.digest : snapshotDigest(snapshotOfWork(work));
  }

  /** What the session is now counts as saved. */
  function takeAsSaved(): void {
    if (!state.workspaceReady()) return;
    const digest = currentDigest();
    const current = state.current();
    if (digest !== current.baseline) state.setDocument({ ...current, baseline: digest });
    state.setDirty(false);
  }

  function check(): void {
    timer = null;
    if (!state.workspaceReady()) return;
    if (Date.now() < graceUntil) {
      takeAsSaved();
      return;
    }
    const { baseline } = state.current();
    state.setDirty(baseline !== null && currentDigest() !== baseline);
  }

  // What settled before the user's first key or press is the saved state; anything after it is the user's.
  // A form control's input and change come only from the user (a value set by code fires neither).
  const USER_INPUT = ["pointerdown", "keydown", "input", "change"] as const;
  function endGraceAtInput(): void {
    stopWatchingInput();
    if (Date.now() >= graceUntil) return;
    graceUntil = 0;
    takeAsSaved();
  }
  function watchInput(): void {
    for (const type of USER_INPUT) window.addEventListener(type, endGraceAtInput, { capture: true });
  }
  function stopWatchingInput(): void {
    for (const type of USER_INPUT) window.removeEventListener(type, endGraceAtInput, { capture: true });
  }

  function scheduleCheck(): void {
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(check, DIRTY_CHECK_DELAY_MS);
  }

  return {
    scheduleCheck,
    startGrace() {
      // The state loaded is the saved one at once, so a change given before any check runs still counts.
      graceUntil = Date.now() + GRACE_MS;
      watchInput();
      takeAsSaved();
      scheduleCheck();
    },
    followProgramWrite(before) {
      const { baseline } = state.current();
      if (baseline === null) return;
      // During the grace the session before was the saved state already; after it, only when it had not changed.
      if (Date.now() >= graceUntil && digestOf(before) !== baseline) return;
      takeAsSaved();
    },
    isUnsaved() {
      const { baseline } = state.current();
      if (baseline === null || Date.now() < graceUntil) return false;
      return currentDigest() !== baseline;
    },
    stop() {
      stopWatchingInput();
      if (timer !== null) clearTimeout(timer);
      timer = null;
      digested = null;
    },
  };
}
