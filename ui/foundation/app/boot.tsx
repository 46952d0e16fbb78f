import { StrictMode } from "react";
import { createRoot, type Root } from "react-dom/client";

import { invokeCommand, isDesktop } from "../bridge/invoke";
import { App } from "./App";
import { closeWindowOnRequest } from "./closeRequest";

/** Reads the settings once; a failure is not fatal: the page starts without them. */
async function readSettingsOnce(): Promise<boolean> {
  try {
    await invokeCommand("read_settings");
    return true;
  } catch (error) {
    console.error("Could not read the settings:", error);
    return false;
  }
}

/** Starts the page in `container` and resolves once the first render is scheduled. */
export async function boot(container: HTMLElement): Promise<Root> {
  if (isDesktop()) document.documentElement.classList.add("desktop");
  const settingsLoaded = await readSettingsOnce();
  const root = createRoot(container);
  root.render(
    <StrictMode>
      <App settingsLoaded={settingsLoaded} />
    </StrictMode>,
  );
  if (isDesktop()) void closeWindowOnRequest();
  return root;
}
