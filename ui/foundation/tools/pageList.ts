// Made by ui/scripts/make-page-list.mjs from config/pages.json; edit that file and run
// `npm run pages` instead.

export const PAGE_GROUP_LIST = [
  { id: "libraries", label: "Libraries" },
  { id: "prepare", label: "Prepare" },
  { id: "grade", label: "Grade" },
  { id: "settings", label: "Settings" },
] as const;

/** Home first, then the sidebar's pages in order; `key` is the window menu's accelerator. */
export const PAGE_LIST = [
  { id: "home", title: "Home", key: "CmdOrCtrl+Shift+H", group: null },
  { id: "assignment-library", title: "Assignments", key: "CmdOrCtrl+1", group: "libraries" },
  { id: "rubric-library", title: "Rubrics", key: "CmdOrCtrl+2", group: "libraries" },
  { id: "assignment-prompt-generator", title: "Assignment Details", key: "CmdOrCtrl+3", group: "prepare" },
  { id: "ai-prompt-generator", title: "AI Rubric Prompt", key: "CmdOrCtrl+4", group: "prepare" },
  { id: "rubric-creator", title: "Rubric Builder", key: "CmdOrCtrl+5", group: "prepare" },
  { id: "lesson-planner", title: "Lesson Planner", key: "CmdOrCtrl+6", group: "prepare" },
  { id: "class-manager", title: "Class Manager", key: "CmdOrCtrl+7", group: "grade" },
  { id: "grading-tool", title: "Grading Tool", key: "CmdOrCtrl+8", group: "grade" },
  { id: "gradebook", title: "Grade Book", key: "CmdOrCtrl+9", group: "grade" },
  { id: "calculators", title: "Calculators", key: null, group: "grade" },
  { id: "policy-manager", title: "Policy Manager", key: null, group: "settings" },
  { id: "logo-settings", title: "Logo Settings", key: null, group: "settings" },
  { id: "help", title: "Help", key: null, group: "settings" },
] as const;

/** Pages reachable by their id but never listed. */
export const HIDDEN_PAGE_LIST = ["excel-import-test"] as const;
