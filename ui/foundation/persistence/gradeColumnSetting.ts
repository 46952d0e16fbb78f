// The setting of the grade-book column being graded into: the column while
// the grade book names none of its own.

import { SETTING } from "./settingsKeys";
import { settingsStore } from "./settingsStore";

export function storedGradeColumn(): string | null {
  try {
    const stored = settingsStore.getItem(SETTING.selectedProjectId);
    return stored === null || stored === "" ? null : stored;
  } catch (error) {
    console.error("Unable to read stored project selection", error);
    return null;
  }
}

/** A column id to store, null to remove the setting, undefined to leave it. */
export function storeGradeColumn(id: string | null | undefined): void {
  if (id === undefined) return;
  try {
    if (id === null) settingsStore.removeItem(SETTING.selectedProjectId);
    else settingsStore.setItem(SETTING.selectedProjectId, id);
  } catch (error) {
    console.error("Unable to persist project selection", error);
  }
}
