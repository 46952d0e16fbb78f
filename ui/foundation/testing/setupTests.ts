import "@testing-library/jest-dom/vitest";

import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";

import { removeHostBridge } from "../bridge/fakeHostBridge";
import { resetSettingsStoreForTests } from "../persistence/settingsStore";
import { resetWorkspaceAutosaveForTests } from "../persistence/workspace";
import { clearProjectListenersForTests } from "../project/projectSettings";
import { resetScanStoreForTests } from "../project/scanStore";

afterEach(() => {
  cleanup();
  document.body.replaceChildren();
  removeHostBridge();
  document.documentElement.className = "";
  localStorage.clear();
  resetSettingsStoreForTests();
  resetWorkspaceAutosaveForTests();
  resetScanStoreForTests();
  clearProjectListenersForTests();
});
