import "@testing-library/jest-dom/vitest";

import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";

import { removeHostBridge } from "../bridge/fakeHostBridge";

afterEach(() => {
  cleanup();
  removeHostBridge();
  document.documentElement.className = "";
});
