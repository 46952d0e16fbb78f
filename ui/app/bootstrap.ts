// The start sequence before the first render: the settings, the grading
// policies' scales, then the autosaved workspace. What fails is told in one
// alert and the program runs on.

import { toErrorText } from "../foundation/bridge/errorText";
import { loadSettings } from "../foundation/persistence/settingsStore";
import { loadWorkspace } from "../foundation/session/workspace";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";

export const SETTINGS_NOT_LOADED = "Settings could not be loaded, so changes to them will not be saved this time.";
export const WORKSPACE_NOT_LOADED = "Your saved work could not be loaded, so saving is turned off this time to protect it.";

/** Loads what the page starts from; never rejects. */
export async function bootstrap(): Promise<void> {
  const problems: string[] = [];
  try {
    await loadSettings();
  } catch (error) {
    problems.push(`${SETTINGS_NOT_LOADED}\n${toErrorText(error)}`);
  }
  try {
    // The service read its first values before the settings were in.
    gradingPolicyService.syncGradeScales();
  } catch (error) {
    console.error("The grade scales could not be brought up to date:", toErrorText(error));
  }
  try {
    await loadWorkspace();
  } catch (error) {
    problems.push(`${WORKSPACE_NOT_LOADED}\n${toErrorText(error)}`);
  }
  if (problems.length > 0) window.alert(problems.join("\n\n"));
}
