import "@testing-library/jest-dom/vitest";

import { cleanup, configure } from "@testing-library/react";
import { performance as nodePerformance } from "node:perf_hooks";
import * as webStreams from "node:stream/web";
import { afterEach } from "vitest";

import { removeHostBridge } from "../bridge/fakeHostBridge";
import { resetMessageBoxesForTests } from "../bridge/messages";
import { resetSettingsStoreForTests } from "../persistence/settingsStore";
import { resetWorkspaceAutosaveForTests } from "../session/workspace";
import { setPageReloadForTests } from "../document/freshPage";
import { clearProjectListenersForTests } from "../project/projectSettings";
import { resetScanStoreForTests } from "../project/scanStore";

// Each test file runs in a context of its own (see vite.config.ts) whose
// globals are jsdom's window: what the web engine has and jsdom lacks comes
// from Node.
for (const name of ["ReadableStream", "WritableStream", "TransformStream", "CompressionStream", "DecompressionStream"] as const) {
  if (!(name in globalThis)) Object.defineProperty(globalThis, name, { value: webStreams[name], configurable: true, writable: true });
}
for (const name of ["mark", "measure", "getEntriesByName", "getEntriesByType", "clearMarks", "clearMeasures"] as const) {
  if (typeof performance[name] !== "function") Object.defineProperty(performance, name, { value: nodePerformance[name].bind(nodePerformance) });
}

// The one wait for the page (findBy…, waitFor): long enough for a busy machine,
// and shorter than a test's own limit so a miss names what it waited for.
configure({ asyncUtilTimeout: 15_000 });
// jsdom cannot load a page again.
setPageReloadForTests(() => {});

// What one test leaves in the page, its storage or the program's modules
// must not reach the next.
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
