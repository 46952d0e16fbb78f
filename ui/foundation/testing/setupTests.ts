import "@testing-library/jest-dom/vitest";

import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";

import { removeHostBridge } from "../bridge/fakeHostBridge";
import { resetMessageBoxesForTests } from "../bridge/messages";
import { resetSettingsStoreForTests } from "../persistence/settingsStore";
import { resetWorkspaceAutosaveForTests } from "../session/workspace";
import { setPageReloadForTests } from "../document/freshPage";
import { clearProjectListenersForTests } from "../project/projectSettings";
import { resetScanStoreForTests } from "../project/scanStore";

// The one wait for the page (findBy…, waitFor): long enough for a busy machine,
// and shorter than a test's own limit so a miss names what it waited for.
configure({ asyncUtilTimeout: 15_000 });
// jsdom cannot load a page again.
setPageReloadForTests(() => {});

// Files share their worker's page and modules (see vite.config.ts): what one
// test leaves in them must not reach the next.
afterEach(() => {
  cleanup();
  document.body.replaceChildren();
  removeHostBridge();
  document.documentElement.className = "";
  document.documentElement.inert = false;
  setPageReloadForTests(() => {});
  localStorage.clear();
  sessionStorage.clear();
  resetMessageBoxesForTests();
  resetSettingsStoreForTests();
  resetWorkspaceAutosaveForTests();
  resetScanStoreForTests();
  clearProjectListenersForTests();
});
