// The page of each page id that has one; the others show an empty page body.

import { GradebookPage } from "../../grading/gradebook/GradebookPage";
import type { PageComponents } from "./pages";

export const PAGE_TABLE: PageComponents = Object.freeze({
  gradebook: GradebookPage,
});
