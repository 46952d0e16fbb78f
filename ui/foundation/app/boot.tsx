import { StrictMode } from "react";
import { createRoot, type Root } from "react-dom/client";

import { toErrorText } from "../bridge/errorText";
import { isDesktop } from "../bridge/invoke";
import { installAlertOverride } from "../bridge/messages";
import { installDownloadBridge } from "../downloads/downloadBridge";
import { getSchoolLogo } from "../logo/logoStore";
import { loadSettings } from "../persistence/settingsStore";
import { loadWorkspace } from "../persistence/workspace";
import { setReportLogoSource } from "../reports/reportLogo";
import { App } from "./App";
import { closeWindowOnRequest } from "./closeRequest";

export const SETTINGS_NOT_LOADED = "Settings could not be loaded, so changes to them will not be saved this time.";
export const WORKSPACE_NOT_LOADED = "Your saved work could not be loaded, so saving is turned off this time to protect it.";

/** Loads the settings, then the workspace; answers what failed, in one text, or null. */
async function loadStoredState(): Promise<{ settingsLoaded: boolean; problems: string | null }> {
  const problems: string[] = [];
  let settingsLoaded = true;
  try {
    await loadSettings();
  } catch (error) {
    settingsLoaded = false;
    problems.push(`${SETTINGS_NOT_LOADED}\n${toErrorText(error)}`);
  }
  try {
    await loadWorkspace();
  } catch (error) {
    problems.push(`${WORKSPACE_NOT_LOADED}\n${toErrorText(error)}`);
  }
  return { settingsLoaded, problems: problems.length === 0 ? null : problems.join("\n\n") };
}

/** Starts the page in `container` and resolves once the first render is scheduled. */
export async function boot(container: HTMLElement): Promise<Root> {
  installDownloadBridge();
  installAlertOverride();
  setReportLogoSource(getSchoolLogo);
  if (isDesktop()) document.documentElement.classList.add("desktop");
  const { settingsLoaded, problems } = await loadStoredState();
  if (problems !== null) window.alert(problems);
  const root = createRoot(container);
  root.render(
    <StrictMode>
      <App settingsLoaded={settingsLoaded} />
    </StrictMode>,
  );
  if (isDesktop()) void closeWindowOnRequest();
  return root;
}
