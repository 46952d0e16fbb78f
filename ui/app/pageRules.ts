// Which page shows: the first one at start, a page id that is no page, and
// the heavy pages kept mounted once visited. Pure.

import { DEFAULT_LAST_PAGE, HOME_PAGE } from "../foundation/assignments/startPage";
import { isValidTab, type PageId } from "../foundation/tools/toolRegistry";

/** Pages whose screen state survives page changes until the session is cleared. */
export const KEPT_PAGES: readonly PageId[] = Object.freeze(["grading-tool", "rubric-creator", "gradebook"] as const);
export const HELP_PAGE: PageId = "help";

export interface FirstPageInput {
  /** The page was loaded for a new session (File > New). */
  freshSession: boolean;
  startOnHome: boolean;
  restoredPage: string;
  lastPage: string | null | undefined;
}

/**
 * Home for a new session and when starting on Home; else the restored page,
 * unless that is Home, which gives the last page.
 */
export function chooseFirstPage({ freshSession, startOnHome, restoredPage, lastPage }: FirstPageInput): PageId {
  if (freshSession || startOnHome) return HOME_PAGE;
  if (restoredPage !== HOME_PAGE) return shownPage(restoredPage);
  return lastPage === null || lastPage === undefined || lastPage === "" ? DEFAULT_LAST_PAGE : shownPage(lastPage);
}

/** The page that shows for a page id: Home for one that is no page. */
export function shownPage(page: string | null | undefined): PageId {
  return isValidTab(page) ? page : HOME_PAGE;
}

export interface PageTrack {
  page: PageId;
  generation: number;
  /** Kept pages visited since the session was last cleared. */
  kept: readonly PageId[];
  /** The page Help was opened from. */
  helpFrom: PageId | null;
}

const keptWith = (kept: readonly PageId[], page: PageId): readonly PageId[] =>
  KEPT_PAGES.includes(page) && !kept.includes(page) ? [...kept, page] : kept;

export function startTrack(page: PageId, generation: number): PageTrack {
  return { page, generation, kept: keptWith([], page), helpFrom: null };
}

/** The track after the page shown or the session generation changed. */
export function nextTrack(track: PageTrack, page: PageId, generation: number): PageTrack {
  const kept = generation === track.generation ? track.kept : [];
  const helpFrom = page === HELP_PAGE && track.page !== HELP_PAGE ? track.page : track.helpFrom;
  return { page, generation, kept: keptWith(kept, page), helpFrom };
}
