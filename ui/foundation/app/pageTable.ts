// The page of each page id that has one; the others show an empty page body.

import { GradebookPage } from "../../grading/gradebook/GradebookPage";
import { GradingToolPage } from "../../grading/tool/GradingToolPage";
import { RubricBuilderPage } from "../../rubric-builder/RubricBuilderPage";
import type { PageComponents } from "./pages";

export const PAGE_TABLE: PageComponents = Object.freeze({
  "rubric-creator": RubricBuilderPage,
  gradebook: GradebookPage,
  "grading-tool": GradingToolPage,
});
