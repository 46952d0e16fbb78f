// The page of each page id that has one; the others show an empty page body.

import { CalculatorsPage } from "../../calculators/CalculatorsPage";
import { ClassManagerPage } from "../../class-manager/ClassManagerPage";
import { ExcelImportTestPage } from "../../class-list/ExcelImportTestPage";
import { GradebookPage } from "../../grading/gradebook/GradebookPage";
import { GradingToolPage } from "../../grading/tool/GradingToolPage";
import { HelpPage } from "../../help/HelpPage";
import { HomePage } from "../../home/HomePage";
import { AssignmentsPage } from "../../libraries/assignments/AssignmentsPage";
import { RubricsPage } from "../../libraries/rubrics/RubricsPage";
import { WizardHost } from "../../libraries/wizards/WizardHost";
import { AssignmentDetailsPage } from "../../assignment-prep/details/AssignmentDetailsPage";
import { LessonPlannerPage } from "../../assignment-prep/lesson-planner/LessonPlannerPage";
import { LogoSettingsPage } from "../../logo-settings/LogoSettingsPage";
import { StartPromptDialog } from "../../home/StartPromptDialog";
import { PolicyManagerPage } from "../../policy-manager/PolicyManagerPage";
import { RubricBuilderPage } from "../../rubric-builder/RubricBuilderPage";
import { TourOverlay } from "../../tour/TourOverlay";
import type { Overlays } from "./AppLayout";
import type { PageComponents } from "./pages";

export const PAGE_TABLE: PageComponents = Object.freeze({
  home: HomePage,
  "excel-import-test": ExcelImportTestPage,
  "rubric-creator": RubricBuilderPage,
  gradebook: GradebookPage,
  "grading-tool": GradingToolPage,
  help: HelpPage,
  "assignment-library": AssignmentsPage,
  "rubric-library": RubricsPage,
  "logo-settings": LogoSettingsPage,
  "class-manager": ClassManagerPage,
  calculators: CalculatorsPage,
  "policy-manager": PolicyManagerPage,
  "lesson-planner": LessonPlannerPage,
  "assignment-prompt-generator": AssignmentDetailsPage,
});

/** The overlays above the pages that are built in. */
export const OVERLAYS: Overlays = Object.freeze({
  Tour: TourOverlay,
  StartPrompt: StartPromptDialog,
  WizardHost,
});
