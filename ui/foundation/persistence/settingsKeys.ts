// The keys of the settings store. Values are always text; JSON values are
// stored as compact JSON text.

export const SETTING = {
  projectFolder: "scoreharbour.projectFolder",
  recentProjectFolders: "scoreharbour.recentProjectFolders",
  activeAssignment: "scoreharbour.activeAssignment",
  rubricLibrary: "scoreharbour.rubricLibrary",
  rubricCategories: "scoreharbour.rubricCategories",
  tutorialSeen: "scoreharbour.tutorialSeen",
  showStartPrompt: "scoreharbour.showStartPrompt",
  autosave: "scoreharbour.autosave",
  currentDocument: "scoreharbour.currentDocument",
  recentFiles: "scoreharbour.recentFiles",
  startOnHome: "scoreharbour.startOnHome",
  lastPage: "scoreharbour.lastPage",
  selectedProjectId: "scoreharbour.selectedProjectId",
  projectStarter: "scoreharbour.projectStarter",
  homeFilesOpen: "scoreharbour.homeFilesOpen",
  lessonPlanDraft: "scoreharbour.lessonPlan.draft",
  rubricStep: "scoreharbour.rubricStep",
  rubricCriteriaView: "scoreharbour.rubricCriteriaView.v2",
  rubricGridDensity: "scoreharbour.rubricGridDensity",
  gradingDetailsOpen: "scoreharbour.gradingDetailsOpen",
  gradingCriteriaView: "scoreharbour.gradingCriteriaView.v1",
  customFeedback: "scoreharbour_custom_feedback",
  overallFeedbackSections: "scoreharbour_overall_feedback_sections",
  policyManagerTab: "scoreharbour.policyManagerTab",
  calculatorView: "scoreharbour.calculatorView",
  classOverviewOpen: "scoreharbour.classOverviewOpen",
  sidebarCollapsed: "scoreharbour.sidebarCollapsed",
  schoolLogo: "schoolLogo",
  schoolLogoName: "schoolLogoName",
  schoolLogoSize: "schoolLogoSize",
  gradingPolicies: "gradingPolicies",
  programPolicyDefaults: "programPolicyDefaults",
  currentProgramTypeSelection: "currentProgramTypeSelection",
  lastViewedPolicyId: "lastViewedPolicyId",
} as const;

export function tipDismissedKey(tipId: string): string {
  return `scoreharbour.tipDismissed.${tipId}`;
}

/** Keys older versions kept; they are only ever removed. */
export const SESSION_LEFTOVER_KEYS = [
  "gradingDrafts",
  "finalGrades",
  "customLatePolicies",
  "courseLatePolicies",
  "currentLatePolicy",
  "activeGradeBook",
  "activeClassList",
] as const;
export const GRADE_BOOK_LEFTOVER_KEYS = ["gradeBookData", "gradebook"] as const;
