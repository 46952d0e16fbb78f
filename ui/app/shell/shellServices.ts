// What the shell shows and edits belongs to others: the page registry, the
// document controller and its autosave store, the sidebar badges. The frame
// is handed them once and its pieces read them here, so each piece can be
// shown with a small stand-in, and none depends on the application root.

import { createContext, useContext } from "react";

import {
  AUTOSAVE_MINUTE_CHOICES,
  autosaveIntervalLabel,
  getAutosaveSettings,
  getAutosaveStatus,
  setAutosaveSettings,
  subscribeAutosave,
  type AutosaveSettings,
  type AutosaveStatus,
  type DocumentState,
} from "../../foundation/document";
import {
  HOME_TOOL,
  TOOL_GROUPS,
  TOOLS,
  findTool,
  gradingProgressSummary,
  type HomeToolEntry,
  type PageId,
  type SidebarStatus,
  type ToolEntry,
  type ToolGroup,
} from "../../foundation/tools";

/** The page registry: Home, the sidebar pages in their groups, and the lookups. */
export interface ShellToolRegistry {
  HOME_TOOL: Readonly<HomeToolEntry>;
  TOOLS: readonly Readonly<ToolEntry>[];
  TOOL_GROUPS: readonly Readonly<ToolGroup>[];
  findTool: typeof findTool;
  gradingProgressSummary: typeof gradingProgressSummary;
}

export const TOOL_REGISTRY: ShellToolRegistry = { HOME_TOOL, TOOLS, TOOL_GROUPS, findTool, gradingProgressSummary };

/** What the shell uses of the document controller. */
export type ShellDocument = Pick<DocumentState, "path" | "name" | "dirty" | "newSession" | "open" | "save">;

/** The document controller's autosave store. */
export interface ShellAutosaveStore {
  getAutosaveSettings: () => AutosaveSettings;
  setAutosaveSettings: (changes: Partial<AutosaveSettings>) => void;
  getAutosaveStatus: () => AutosaveStatus;
  subscribeAutosave: (listener: () => void) => () => void;
  AUTOSAVE_MINUTE_CHOICES: readonly number[];
  autosaveIntervalLabel: (minutes: number) => string;
}

export const AUTOSAVE_STORE: ShellAutosaveStore = {
  getAutosaveSettings,
  setAutosaveSettings,
  getAutosaveStatus,
  subscribeAutosave,
  AUTOSAVE_MINUTE_CHOICES,
  autosaveIntervalLabel,
};

export interface ShellServices {
  registry: ShellToolRegistry;
  /** The document controller; null where none is mounted. */
  document: ShellDocument | null;
  autosave: ShellAutosaveStore;
  badges: SidebarStatus;
  activePage: PageId;
  selectPage: (pageId: PageId) => void;
}

export const ShellServicesContext = createContext<ShellServices | null>(null);

export function useShellServices(): ShellServices {
  const services = useContext(ShellServicesContext);
  if (services === null) throw new Error("The shell's pieces must be used within a DesktopShell");
  return services;
}
