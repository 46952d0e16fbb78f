// The start-page settings the application root and Home share.

import { SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";
import type { PageId } from "../tools/toolRegistry";

export const HOME_PAGE: PageId = "home";
export const DEFAULT_LAST_PAGE: PageId = "class-manager";

/** True unless the user turned starting on Home off. */
export function getStartOnHome(): boolean {
  return settingsStore.getItem(SETTING.startOnHome) !== "false";
}

export function setStartOnHome(flag: boolean): void {
  settingsStore.setItem(SETTING.startOnHome, flag ? "true" : "false");
}

export function getLastPage(): string {
  const page = settingsStore.getItem(SETTING.lastPage);
  return page === null || page === "" ? DEFAULT_LAST_PAGE : page;
}

/** Remembers the page shown; Home is never remembered as the last page. */
export function setLastPage(page: string): void {
  if (page === HOME_PAGE || page === "") return;
  settingsStore.setItem(SETTING.lastPage, page);
}
