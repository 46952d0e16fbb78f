// A button with a pop-up menu of commands, worked by mouse and keyboard.

import { ChevronDown, type LucideIcon } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";

import { buttonClass } from "./ActionButton";
import { isSeparator, visibleEntries, wrapIndex, type MenuAction, type MenuEntryInput } from "./menuItems";

export interface DropdownMenuProps {
  label: string;
  icon?: LucideIcon | undefined;
  items: readonly MenuEntryInput[];
  align?: "left" | "right" | undefined;
  iconOnly?: boolean | undefined;
  title?: string | undefined;
  /** A disabled menu's button does nothing when clicked. */
  disabled?: boolean | undefined;
  /**
   * Drawn without a box of its own: the button (with this class) and the open
   * menu go straight into the container, which places them. For a menu in
   * every cell of a long table, where each element more is laid out and
   * painted in every cell.
   */
  placedIn?: string | undefined;
}

export function DropdownMenu({ label, icon: Icon, items, align = "right", iconOnly = false, title, disabled = false, placedIn }: DropdownMenuProps) {
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const entries = visibleEntries(items);

  useEffect(() => {
    if (!open) return undefined;
    const enabledItems = (): HTMLButtonElement[] =>
      [...(menuRef.current?.querySelectorAll<HTMLButtonElement>('[role="menuitem"]') ?? [])].filter((item) => !item.disabled);
    enabledItems()[0]?.focus();

    const onPress = (event: MouseEvent): void => {
      const target = event.target;
      if (target instanceof Node && (buttonRef.current?.contains(target) === true || menuRef.current?.contains(target) === true)) return;
      setOpen(false);
    };
    const onKey = (event: KeyboardEvent): void => {
      if (event.key === "Escape") {
        event.preventDefault();
        setOpen(false);
        buttonRef.current?.focus();
        return;
      }
      if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
      event.preventDefault();
      const enabled = enabledItems();
      const current = enabled.findIndex((item) => item === document.activeElement);
      enabled[wrapIndex(current, event.key === "ArrowDown" ? 1 : -1, enabled.length)]?.focus();
    };
    document.addEventListener("mousedown", onPress);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("mousedown", onPress);
      document.removeEventListener("keydown", onKey);
    };
  }, [open]);

  // The menu is gone from the page before the command runs, which may open a dialog of its own.
  const choose = (item: MenuAction): void => {
    flushSync(() => setOpen(false));
    buttonRef.current?.focus();
    item.onClick?.();
  };

  const button = (
    <button
      ref={buttonRef}
      type="button"
      className={placedIn === undefined ? buttonClass({ iconOnly, open }) : `${buttonClass({ iconOnly, open })} ${placedIn}`}
      aria-haspopup="menu"
      aria-expanded={open}
      aria-label={iconOnly ? label : undefined}
      title={title ?? (iconOnly ? label : undefined)}
      disabled={disabled}
      onClick={() => setOpen((wasOpen) => !wasOpen)}
    >
      {Icon !== undefined && <Icon size={16} strokeWidth={1.9} aria-hidden="true" />}
      {!iconOnly && (
        <>
          {label}
          <ChevronDown className="qz-btn-chevron" size={14} strokeWidth={2} aria-hidden="true" />
        </>
      )}
    </button>
  );
  const menu = open && (
    <div ref={menuRef} className={`qz-menu qz-menu-${align}`} role="menu" aria-label={label}>
      {entries.map((entry, index) =>
        isSeparator(entry) ? (
          <div key={`separator-${index}`} className="qz-menu-separator" role="separator" />
        ) : (
          <MenuItem key={`${index}-${entry.label}`} item={entry} onChoose={choose} />
        ),
      )}
    </div>
  );
  const parts = (
    <>
      {button}
      {menu}
    </>
  );
  return placedIn === undefined ? <div className="qz-menu-root">{parts}</div> : parts;
}

function MenuItem({ item, onChoose }: { item: MenuAction; onChoose: (item: MenuAction) => void }) {
  const Icon = item.icon;
  return (
    <button
      type="button"
      role="menuitem"
      className={item.danger === true ? "qz-menu-item is-danger" : "qz-menu-item"}
      disabled={item.disabled === true}
      title={item.title}
      onClick={() => onChoose(item)}
    >
      <span className="qz-menu-icon">{Icon !== undefined && <Icon size={16} strokeWidth={1.8} aria-hidden="true" />}</span>
      <span className="qz-menu-label">{item.label}</span>
      {item.hint !== undefined && item.hint !== "" && <span className="qz-menu-hint">{item.hint}</span>}
    </button>
  );
}
