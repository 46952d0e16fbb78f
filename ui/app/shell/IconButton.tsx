import type { LucideIcon } from "lucide-react";

export interface IconButtonProps {
  icon: LucideIcon;
  /** The tooltip and the accessible name. */
  label: string;
  onClick: () => void;
}

/** A plain button that shows only its icon. */
export function IconButton({ icon: Icon, label, onClick }: IconButtonProps) {
  return (
    <button type="button" className="qz-icon-button" title={label} aria-label={label} onClick={onClick}>
      <Icon size={16} aria-hidden="true" />
    </button>
  );
}
