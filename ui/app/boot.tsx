import { StrictMode } from "react";
import { createRoot, type Root } from "react-dom/client";

import { installInputGuards } from "./shell/inputGuards";
import { installAlertOverride } from "../foundation/bridge/messages";
import { getLastPage, getStartOnHome, HOME_PAGE } from "../foundation/assignments/startPage";
import { isFreshSessionPage } from "../foundation/document/freshPage";
import { installDownloadBridge } from "../foundation/downloads/downloadBridge";
import { loadInterfaceFace } from "../foundation/styles/interfaceFace";
import { App } from "./App";
import { bootstrap } from "./bootstrap";
import { chooseFirstPage } from "./pageRules";
import { OVERLAYS, PAGE_TABLE } from "./pageTable";
import { preloadPage } from "./pages";

export const NO_ROOT_ELEMENT = 'Root element "#root" not found in index.html';

/**
 * Starts the page: the page-wide bridges first (so every later alert is a
 * native message), the input guards, the stored state, then the first
 * render, whether or not loading it failed. The module of the page likely
 * shown first loads meanwhile (Home, or the last page when the program does
 * not start on Home), so the first render draws it rather than its empty body,
 * and so does the interface face, so the first layout is set in it.
 */
export async function startApplication(container: HTMLElement | null): Promise<Root> {
  if (container === null) throw new Error(NO_ROOT_ELEMENT);
  installDownloadBridge();
  installAlertOverride();
  installInputGuards();
  performance.mark("scoreharbour:start");
  const home = preloadPage(PAGE_TABLE, HOME_PAGE);
  const face = loadInterfaceFace();
  await bootstrap();
  performance.mark("scoreharbour:loaded");
  const lastPage = getLastPage();
  const first = chooseFirstPage({ freshSession: isFreshSessionPage(), startOnHome: getStartOnHome(), restoredPage: lastPage, lastPage });
  await Promise.all([face, home, preloadPage(PAGE_TABLE, first)]);
  performance.mark("scoreharbour:render");
  const root = createRoot(container);
  root.render(
    <StrictMode>
      <App pages={PAGE_TABLE} overlays={OVERLAYS} />
    </StrictMode>,
  );
  return root;
}
