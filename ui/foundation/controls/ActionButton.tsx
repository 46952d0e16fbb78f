// A command button of the page bar.

import type { LucideIcon } from "lucide-react";
import type { MouseEvent, ReactNode } from "react";

export interface ActionButtonProps {
  icon?: LucideIcon | undefined;
  /** The label; with `iconOnly` it is the accessible name and the default tooltip. */
  children?: ReactNode;
  onClick?: ((event: MouseEvent<HTMLButtonElement>) => void) | undefined;
  primary?: boolean | undefined;
  danger?: boolean | undefined;
  disabled?: boolean | undefined;
  title?: string | undefined;
  iconOnly?: boolean | undefined;
}

export function buttonClass(flags: { primary?: boolean | undefined; danger?: boolean | undefined; iconOnly?: boolean | undefined; open?: boolean | undefined }): string {
  return [
    "qz-btn",
    flags.primary === true && "qz-btn-primary",
    flags.danger === true && "qz-btn-danger",
    flags.iconOnly === true && "qz-btn-icon",
    flags.open === true && "is-open",
  ]
    .filter(Boolean)
    .join(" ");
}

/** The label as plain text, for the accessible name and tooltip of an icon-only button. */
export function labelText(label: ReactNode): string | undefined {
  if (typeof label === "string") return label;
  if (typeof label === "number") return String(label);
  return undefined;
}

export function ActionButton({ icon: Icon, children, onClick, primary = false, danger = false, disabled = false, title, iconOnly = false }: ActionButtonProps) {
  const name = iconOnly ? labelText(children) : undefined;
  return (
    <button
      type="button"
      className={buttonClass({ primary, danger, iconOnly })}
      onClick={onClick}
      disabled={disabled}
      title={title ?? name}
      aria-label={name}
    >
      {Icon !== undefined && <Icon size={16} strokeWidth={1.9} aria-hidden="true" />}
      {!iconOnly && children}
    </button>
  );
}
