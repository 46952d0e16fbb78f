// The page's grading-policy service, over the settings store, and the free
// functions every page grades with.

import { settingsStore } from "../persistence/settingsStore";
import { GradingPolicyService, bootstrapPolicies } from "./gradingPolicyService";
import type { GradingPolicy, LetterGrade, LetterScaleRow } from "./gradingTypes";

/**
 * Created when the code loads, before the boot has read the settings: its
 * first reads and writes land in the settings store's pre-load storage. The
 * boot syncs the scales again once the settings are in.
 */
export const gradingPolicyService = new GradingPolicyService(settingsStore);

/** The letter grade of a percentage under the program type's scale. */
export function letterGradeForPercent({ programType, percent }: { programType?: string | null | undefined; percent: unknown }): LetterGrade {
  return gradingPolicyService.letterGradeForPercent({ programType, percent });
}

/** The rows `letterGradeForPercent` uses for a program type, highest first. */
export function gradeScaleForProgram(programType: string | null | undefined): LetterScaleRow[] {
  return gradingPolicyService.letterScaleFor(programType);
}

/** Brings the stored built-in policies up to date at start-up; answers the stored list afterwards. */
export function bootstrapGradingPolicies(): Promise<GradingPolicy[]> {
  return Promise.resolve(bootstrapPolicies(gradingPolicyService));
}
