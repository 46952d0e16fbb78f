// The one registry of the interface's pages: Home, the thirteen pages of the
// sidebar in their groups, and the one hidden page reachable by its id. The
// pages, their titles, keys and groups are declared in config/pages.json
// (with the host's View menu); here each gets its icon, tone and description.
// The page ids are the session's `activeTab` values and the menu's "view.tab.<id>".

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

import { HIDDEN_PAGE_LIST, PAGE_GROUP_LIST, PAGE_LIST } from "./pageList";

type DeclaredPage = (typeof PAGE_LIST)[number];
type HomePage = Extract<DeclaredPage, { group: null }>;
type SidebarPage = Exclude<DeclaredPage, HomePage>;

/** Every page the application can show: Home, the sidebar's pages and the hidden ones. */
export type PageId = DeclaredPage["id"] | (typeof HIDDEN_PAGE_LIST)[number];
export type SidebarPageId = SidebarPage["id"];
export type ToolGroupId = (typeof PAGE_GROUP_LIST)[number]["id"];
export type ToolTone = "assignment" | "rubric" | "class" | "program";

export interface ToolGroup {
  id: ToolGroupId;
  label: string;
}

export interface ToolEntry {
  id: SidebarPageId;
  name: string;
  icon: LucideIcon;
  group: ToolGroupId;
  description: string;
  tone?: ToolTone;
}

/** Home has no group (the sidebar shows it above them) and no tone. */
export interface HomeToolEntry extends Omit<ToolEntry, "id" | "group" | "tone"> {
  id: HomePage["id"];
  group?: undefined;
  tone?: undefined;
}

type PageLooks = Pick<ToolEntry, "icon" | "description" | "tone">;

const HOME_LOOKS: Pick<HomeToolEntry, "icon" | "description"> = {
  icon: House,
  description: "Set up this session: project, rubric, class, program level, saved sessions",
};

const PAGE_LOOKS: Readonly<Record<SidebarPageId, PageLooks>> = {
  "assignment-library": {
    icon: ClipboardList,
    tone: "assignment",
    description: "The project\u2019s assignments: details, rubric, saved versions and exports",
  },
  "rubric-library": {
    icon: Library,
    tone: "rubric",
    description: "Your rubric library: create, open, copy and organise rubrics",
  },
  "assignment-prompt-generator": {
    icon: BookOpen,
    tone: "assignment",
    description: "Define assignment details, criteria, and generate HTML pages",
  },
  "ai-prompt-generator": {
    icon: Sparkles,
    tone: "rubric",
    description: "Generate AI prompts to create rubric JSON files",
  },
  "rubric-creator": {
    icon: FileText,
    tone: "rubric",
    description: "Create and edit assessment rubrics",
  },
  "lesson-planner": {
    icon: NotebookPen,
    description: "Plan a lesson with the BOPPPS model: save, print or export it",
  },
  "class-manager": {
    icon: Users,
    tone: "class",
    description: "Import and manage class lists",
  },
  "grading-tool": {
    icon: GraduationCap,
    description: "Grade assignments using rubrics",
  },
  gradebook: {
    icon: Table2,
    tone: "class",
    description: "Comprehensive gradebook with multiple assignments",
  },
  calculators: {
    icon: Calculator,
    description: "Grade lookup, what-if and percentage calculators",
  },
  "policy-manager": {
    icon: Settings,
    tone: "program",
    description: "What this session grades with: program level, grading scale and late policy",
  },
  "logo-settings": {
    icon: Image,
    description: "Your school logo on reports and exports: choose, preview, replace",
  },
  help: {
    icon: CircleQuestionMark,
    description: "User guide and feature documentation",
  },
};

const isHome = (page: DeclaredPage): page is HomePage => page.group === null;
const homePage = PAGE_LIST.find(isHome) as HomePage;

export const HOME_TOOL: Readonly<HomeToolEntry> = Object.freeze({ id: homePage.id, name: homePage.title, ...HOME_LOOKS });

export const TOOL_GROUPS: readonly Readonly<ToolGroup>[] = Object.freeze(PAGE_GROUP_LIST.map((group) => ({ ...group })));

export const TOOLS: readonly Readonly<ToolEntry>[] = Object.freeze(
  PAGE_LIST.filter((page): page is SidebarPage => !isHome(page)).map((page): ToolEntry => {
    const { tone, ...looks } = PAGE_LOOKS[page.id];
    return { id: page.id, name: page.title, group: page.group, ...looks, ...(tone === undefined ? {} : { tone }) };
  }),
);

/** Pages reachable by their id but never listed. */
export const HIDDEN_TOOL_IDS: readonly PageId[] = Object.freeze([...HIDDEN_PAGE_LIST]);

/** Every page id, Home first, then the sidebar's pages and the hidden ones. */
export const PAGE_IDS: readonly PageId[] = Object.freeze([...PAGE_LIST.map((page) => page.id), ...HIDDEN_PAGE_LIST]);

/** Home for "home", the sidebar page with that id, or nothing (hidden pages included). */
export function findTool(id: string | null | undefined): Readonly<HomeToolEntry> | Readonly<ToolEntry> | undefined {
  if (id === HOME_TOOL.id) return HOME_TOOL;
  return TOOLS.find((tool) => tool.id === id);
}

/** True for every page the application can show. */
export function isValidTab(id: string | null | undefined): id is PageId {
  return typeof id === "string" && (PAGE_IDS as readonly string[]).includes(id);
}
