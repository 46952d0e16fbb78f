import { FilePlus2, FolderOpen, PanelLeftClose, PanelLeftOpen, Save } from "lucide-react";

import { PRODUCT_LOGO } from "../../foundation/logo/productLogo";
import type { HomeToolEntry, ToolEntry } from "../../foundation/tools";
import { IconButton } from "./IconButton";
import { SessionCard } from "./SessionCard";
import { useShellServices } from "./shellServices";
import { navigationKeyHint } from "./shellText";
import { useSidebarCollapsed } from "./sidebarCollapse";

export function SidebarHeader({ collapsed }: { collapsed: boolean }) {
  const { document } = useShellServices();
  return (
    <div className="qz-sidebar-header">
      <img className="qz-app-logo" src={PRODUCT_LOGO} alt="" />
      {!collapsed && (
        <>
          <span className="qz-app-name">ScoreHarbour</span>
          {document !== null && (
            <div className="qz-sidebar-header-actions">
              <IconButton icon={FilePlus2} label="New grading session (Ctrl+N)" onClick={() => void document.newSession()} />
              <IconButton icon={FolderOpen} label="Open (Ctrl+O)" onClick={() => void document.open()} />
              <IconButton icon={Save} label="Save (Ctrl+S)" onClick={() => void document.save()} />
            </div>
          )}
        </>
      )}
    </div>
  );
}

interface NavItemProps {
  entry: Readonly<HomeToolEntry> | Readonly<ToolEntry>;
  collapsed: boolean;
}

function NavItem({ entry, collapsed }: NavItemProps) {
  const { activePage, selectPage, badges } = useShellServices();
  const active = entry.id === activePage;
  const badge = badges[entry.id];
  const Icon = entry.icon;
  const tone = "tone" in entry ? entry.tone : undefined;
  return (
    <button
      type="button"
      className={active ? "qz-nav-item is-active" : "qz-nav-item"}
      aria-current={active ? "page" : undefined}
      // The words shown name the entry, its badge with it; folded to its icon, the page's name does.
      aria-label={collapsed ? entry.name : undefined}
      data-tour={entry.id}
      title={`${entry.name}${navigationKeyHint(entry.id)}\n${entry.description}`}
      onClick={() => selectPage(entry.id)}
    >
      <Icon size={18} className="qz-nav-icon" aria-hidden="true" {...(tone === undefined ? {} : { "data-tone": tone })} />
      {!collapsed && <span className="qz-nav-label">{entry.name}</span>}
      {!collapsed && badge !== undefined && (
        <>
          {" "}
          <span className={`qz-nav-badge tone-${badge.tone}`}>{badge.text}</span>
        </>
      )}
    </button>
  );
}

/** The navigation column: header, session card, the pages by group, and the collapse toggle. */
export function Sidebar() {
  const { registry } = useShellServices();
  const [collapsed, toggleCollapsed] = useSidebarCollapsed();
  const toggleLabel = collapsed ? "Expand navigation" : "Collapse navigation";

  return (
    <nav className="qz-sidebar" aria-label="Sections" data-tour="sidebar">
      <SidebarHeader collapsed={collapsed} />
      <SessionCard collapsed={collapsed} />
      <div className="qz-nav-group qz-nav-group-home">
        <NavItem entry={registry.HOME_TOOL} collapsed={collapsed} />
      </div>
      {registry.TOOL_GROUPS.map((group) => (
        <div key={group.id} className={`qz-nav-group qz-nav-group-${group.id}`} role="group" aria-label={group.label}>
          {!collapsed && <div className="qz-nav-group-label">{group.label}</div>}
          {registry.TOOLS.map((entry) => (entry.group === group.id ? <NavItem key={entry.id} entry={entry} collapsed={collapsed} /> : null))}
        </div>
      ))}
      <button type="button" className="qz-nav-item qz-sidebar-toggle" title={toggleLabel} aria-label={toggleLabel} onClick={toggleCollapsed}>
        {collapsed ? (
          <PanelLeftOpen size={18} className="qz-nav-icon" aria-hidden="true" />
        ) : (
          <>
            <PanelLeftClose size={18} className="qz-nav-icon" aria-hidden="true" />
            <span className="qz-nav-label">Collapse</span>
          </>
        )}
      </button>
    </nav>
  );
}
