// Whether the sidebar is collapsed: kept in the settings between runs and
// mirrored as a class on the root element, which narrows the frame.

import { useLayoutEffect, useState } from "react";

import { SETTING } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";

export const SIDEBAR_COLLAPSED_CLASS = "sidebar-collapsed";

export function readSidebarCollapsed(): boolean {
  return settingsStore.getItem(SETTING.sidebarCollapsed) === "true";
}

export function useSidebarCollapsed(): [boolean, () => void] {
  const [collapsed, setCollapsed] = useState(readSidebarCollapsed);

  // Before paint, so a sidebar collapsed last time never shows wide first.
  useLayoutEffect(() => {
    const root = document.documentElement;
    root.classList.toggle(SIDEBAR_COLLAPSED_CLASS, collapsed);
    return () => root.classList.remove(SIDEBAR_COLLAPSED_CLASS);
  }, [collapsed]);

  const toggle = (): void => {
    const next = !collapsed;
    settingsStore.setItem(SETTING.sidebarCollapsed, next ? "true" : "false");
    setCollapsed(next);
  };
  return [collapsed, toggle];
}
