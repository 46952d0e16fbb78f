// The page's "More" commands, behind an ellipsis.

import { Ellipsis } from "lucide-react";

import { DropdownMenu } from "./DropdownMenu";
import type { MenuEntryInput } from "./menuItems";

export interface MoreMenuProps {
  items: readonly MenuEntryInput[];
  label?: string | undefined;
}

export function MoreMenu({ items, label = "More" }: MoreMenuProps) {
  return <DropdownMenu label={label} icon={Ellipsis} items={items} iconOnly title={`${label} commands`} />;
}
