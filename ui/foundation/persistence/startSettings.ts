// The switches of the guided tour and the start prompt, shared with Home and
// the start prompt itself.

import { SETTING } from "./settingsKeys";
import { settingsStore } from "./settingsStore";

export const START_TUTORIAL_EVENT = "scoreharbour:start-tutorial";
export const OPEN_START_PROMPT_EVENT = "scoreharbour:open-start-prompt";

export function isTutorialSeen(): boolean {
  return settingsStore.getItem(SETTING.tutorialSeen) === "true";
}

export function markTutorialSeen(): void {
  settingsStore.setItem(SETTING.tutorialSeen, "true");
}

/** Opens the guided tour, wherever it is asked for (Help, Home, the menu). */
export function startTutorial(): void {
  window.dispatchEvent(new CustomEvent(START_TUTORIAL_EVENT));
}

export function getShowStartPrompt(): boolean {
  return settingsStore.getItem(SETTING.showStartPrompt) !== "false";
}

export function setShowStartPrompt(flag: boolean): void {
  settingsStore.setItem(SETTING.showStartPrompt, flag ? "true" : "false");
}

export function openStartPrompt(): void {
  window.dispatchEvent(new CustomEvent(OPEN_START_PROMPT_EVENT));
}
