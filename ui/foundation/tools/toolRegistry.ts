// The one registry of the interface's pages: Home, the thirteen pages of the
// sidebar in their groups, and the one hidden page reachable by its id. The
// page ids are the session's `activeTab` values and the menu's "view.tab.<id>".

import {
  BookOpen,
  Calculator,
  CircleQuestionMark,
  ClipboardList,
  FileText,
  GraduationCap,
  House,
  Image,
  Library,
  NotebookPen,
  Settings,
  Sparkles,
  Table2,
  Users,
  type LucideIcon,
} from "lucide-react";

export type ToolGroupId = "libraries" | "prepare" | "grade" | "settings";
export type ToolTone = "assignment" | "rubric" | "class" | "program";

export interface ToolGroup {
  id: ToolGroupId;
  label: string;
}

export interface ToolEntry {
  id: string;
  name: string;
  icon: LucideIcon;
  group: ToolGroupId;
  description: string;
  tone?: ToolTone;
}

/** Home has no group (the sidebar shows it above them) and no tone. */
export interface HomeToolEntry extends Omit<ToolEntry, "group" | "tone"> {
  group?: undefined;
  tone?: undefined;
}

export const HOME_TOOL: Readonly<HomeToolEntry> = Object.freeze({
  id: "home",
  name: "Home",
  icon: House,
  description: "Set up this session: project, rubric, class, program level, saved sessions",
});

export const TOOL_GROUPS: readonly Readonly<ToolGroup>[] = Object.freeze([
  { id: "libraries", label: "Libraries" },
  { id: "prepare", label: "Prepare" },
  { id: "grade", label: "Grade" },
  { id: "settings", label: "Settings" },
]);

export const TOOLS: readonly Readonly<ToolEntry>[] = Object.freeze([
  {
    id: "assignment-library",
    name: "Assignments",
    icon: ClipboardList,
    group: "libraries",
    tone: "assignment",
    description: "The project\u2019s assignments: details, rubric, saved versions and exports",
  },
  {
    id: "rubric-library",
    name: "Rubrics",
    icon: Library,
    group: "libraries",
    tone: "rubric",
    description: "Your rubric library: create, open, copy and organise rubrics",
  },
  {
    id: "assignment-prompt-generator",
    name: "Assignment Details",
    icon: BookOpen,
    group: "prepare",
    tone: "assignment",
    description: "Define assignment details, criteria, and generate HTML pages",
  },
  {
    id: "ai-prompt-generator",
    name: "AI Rubric Prompt",
    icon: Sparkles,
    group: "prepare",
    tone: "rubric",
    description: "Generate AI prompts to create rubric JSON files",
  },
  {
    id: "rubric-creator",
    name: "Rubric Builder",
    icon: FileText,
    group: "prepare",
    tone: "rubric",
    description: "Create and edit assessment rubrics",
  },
  {
    id: "lesson-planner",
    name: "Lesson Planner",
    icon: NotebookPen,
    group: "prepare",
    description: "Plan a lesson with the BOPPPS model: save, print or export it",
  },
  {
    id: "class-manager",
    name: "Class Manager",
    icon: Users,
    group: "grade",
    tone: "class",
    description: "Import and manage class lists",
  },
  {
    id: "grading-tool",
    name: "Grading Tool",
    icon: GraduationCap,
    group: "grade",
    description: "Grade assignments using rubrics",
  },
  {
    id: "gradebook",
    name: "Grade Book",
    icon: Table2,
    group: "grade",
    tone: "class",
    description: "Comprehensive gradebook with multiple assignments",
  },
  {
    id: "calculators",
    name: "Calculators",
    icon: Calculator,
    group: "grade",
    description: "Grade lookup, what-if and percentage calculators",
  },
  {
    id: "policy-manager",
    name: "Policy Manager",
    icon: Settings,
    group: "settings",
    tone: "program",
    description: "What this session grades with: program level, grading scale and late policy",
  },
  {
    id: "logo-settings",
    name: "Logo Settings",
    icon: Image,
    group: "settings",
    description: "Your school logo on reports and exports: choose, preview, replace",
  },
  {
    id: "help",
    name: "Help",
    icon: CircleQuestionMark,
    group: "settings",
    description: "User guide and feature documentation",
  },
] satisfies ToolEntry[]);

/** Pages reachable by their id but never listed. */
export const HIDDEN_TOOL_IDS: readonly string[] = Object.freeze(["excel-import-test"]);

/** Home for "home", the sidebar page with that id, or nothing (hidden pages included). */
export function findTool(id: string | null | undefined): Readonly<HomeToolEntry> | Readonly<ToolEntry> | undefined {
  if (id === HOME_TOOL.id) return HOME_TOOL;
  return TOOLS.find((tool) => tool.id === id);
}

/** True for every page the application can show. */
export function isValidTab(id: string | null | undefined): boolean {
  if (typeof id !== "string") return false;
  return id === HOME_TOOL.id || TOOLS.some((tool) => tool.id === id) || HIDDEN_TOOL_IDS.includes(id);
}
