// The page of each page id that has one; the others show an empty page body.
// Each page is loaded when first shown (the first one before the first
// render), so what only a page uses stays out of the start: add an entry as
// `lazyPage(() => import("…").then((module) => module.ThePage))`.

import { lazy } from "react";

import { WizardHost } from "../libraries/wizards/WizardHost";
import { StartPromptDialog } from "../home/StartPromptDialog";
import type { Overlays } from "./AppLayout";
import { lazyPage, type PageComponents } from "./pages";

export const PAGE_TABLE: PageComponents = Object.freeze({
  home: lazyPage(() => import("../home/HomePage").then((module) => module.HomePage)),
  "excel-import-test": lazyPage(() => import("../class-list/ExcelImportTestPage").then((module) => module.ExcelImportTestPage)),
  "rubric-creator": lazyPage(() => import("../rubric-builder/RubricBuilderPage").then((module) => module.RubricBuilderPage)),
  gradebook: lazyPage(() => import("../grading/gradebook/GradebookPage").then((module) => module.GradebookPage)),
  "grading-tool": lazyPage(() => import("../grading/tool/GradingToolPage").then((module) => module.GradingToolPage)),
  help: lazyPage(() => import("../help/HelpPage").then((module) => module.HelpPage)),
  "assignment-library": lazyPage(() => import("../libraries/assignments/AssignmentsPage").then((module) => module.AssignmentsPage)),
  "rubric-library": lazyPage(() => import("../libraries/rubrics/RubricsPage").then((module) => module.RubricsPage)),
  "logo-settings": lazyPage(() => import("../logo-settings/LogoSettingsPage").then((module) => module.LogoSettingsPage)),
  "class-manager": lazyPage(() => import("../class-manager/ClassManagerPage").then((module) => module.ClassManagerPage)),
  calculators: lazyPage(() => import("../calculators/CalculatorsPage").then((module) => module.CalculatorsPage)),
  "policy-manager": lazyPage(() => import("../policy-manager/PolicyManagerPage").then((module) => module.PolicyManagerPage)),
  "lesson-planner": lazyPage(() => import("../assignment-prep/lesson-planner/LessonPlannerPage").then((module) => module.LessonPlannerPage)),
  "assignment-prompt-generator": lazyPage(() => import("../assignment-prep/details/AssignmentDetailsPage").then((module) => module.AssignmentDetailsPage)),
  "ai-prompt-generator": lazyPage(() => import("../assignment-prep/rubric-prompt/AiRubricPromptPage").then((module) => module.AiRubricPromptPage)),
});

/** The overlays above the pages that are built in. */
export const OVERLAYS: Overlays = Object.freeze({
  // Shown at a first start or when asked for: loaded then.
  Tour: lazy(() => import("../tour/TourOverlay").then((module) => ({ default: module.TourOverlay }))),
  StartPrompt: StartPromptDialog,
  WizardHost,
});
