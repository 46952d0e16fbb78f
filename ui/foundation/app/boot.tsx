import { StrictMode } from "react";
import { createRoot, type Root } from "react-dom/client";

import { installInputGuards } from "../../shell/inputGuards";
import { installAlertOverride } from "../bridge/messages";
import { installDownloadBridge } from "../downloads/downloadBridge";
import { App } from "./App";
import { bootstrap } from "./bootstrap";
import { OVERLAYS, PAGE_TABLE } from "./pageTable";

export const NO_ROOT_ELEMENT = 'Root element "#root" not found in index.html';

/**
 * Starts the page: the page-wide bridges first (so every later alert is a
 * native message), the input guards, the stored state, then the first
 * render, whether or not loading it failed.
 */
export async function startApplication(container: HTMLElement | null): Promise<Root> {
  if (container === null) throw new Error(NO_ROOT_ELEMENT);
  installDownloadBridge();
  installAlertOverride();
  installInputGuards();
  await bootstrap();
  const root = createRoot(container);
  root.render(
    <StrictMode>
      <App pages={PAGE_TABLE} overlays={OVERLAYS} />
    </StrictMode>,
  );
  return root;
}
