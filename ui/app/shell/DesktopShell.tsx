import "../../foundation/styles/shellPanels.css";

import { useMemo, type ReactNode } from "react";

import { useDocument } from "../../foundation/document";
import type { PageId } from "../../foundation/tools";
import { PageBar } from "./PageBar";
import { AUTOSAVE_STORE, ShellServicesContext, TOOL_REGISTRY, type ShellServices } from "./shellServices";
import { Sidebar } from "./Sidebar";
import { StatusBar } from "./StatusBar";
import { useSidebarStatus } from "./useSidebarStatus";

export interface ShellFrameProps {
  services: ShellServices;
  /** The active page. */
  children?: ReactNode;
}

/** The fixed frame around every page: sidebar, page bar, the page itself and the status bar. */
export function ShellFrame({ services, children }: ShellFrameProps) {
  return (
    <ShellServicesContext.Provider value={services}>
      <div className="qz-app">
        <Sidebar />
        <PageBar />
        <main className="tab-content qz-content">{children}</main>
        <StatusBar />
      </div>
    </ShellServicesContext.Provider>
  );
}

export interface DesktopShellProps {
  /** The id of the page shown. */
  activePage: PageId;
  /** Makes another page the active one (the session's `setActiveTab`). */
  onSelectPage: (pageId: PageId) => void;
  /** The active page. */
  children?: ReactNode;
}

/**
 * The frame over the application's own services: the page registry, the
 * document controller and its autosave, the sidebar badges. Mounted by the
 * application root in the desktop window, inside its providers.
 */
export function DesktopShell({ activePage, onSelectPage, children }: DesktopShellProps) {
  const document = useDocument();
  const badges = useSidebarStatus();
  const services = useMemo<ShellServices>(
    () => ({ registry: TOOL_REGISTRY, autosave: AUTOSAVE_STORE, document, badges, activePage, selectPage: onSelectPage }),
    [document, badges, activePage, onSelectPage],
  );
  return <ShellFrame services={services}>{children}</ShellFrame>;
}
