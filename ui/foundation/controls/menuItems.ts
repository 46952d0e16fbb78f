// The entries of a drop-down menu. Callers list entries conditionally
// (`cond && {...}`), so false and empty entries are skipped. Pure.

import type { LucideIcon } from "lucide-react";

export interface MenuSeparator {
  separator: true;
}

export interface MenuAction {
  separator?: false | undefined;
  label: string;
  icon?: LucideIcon | undefined;
  onClick?: (() => void) | undefined;
  disabled?: boolean | undefined;
  danger?: boolean | undefined;
  title?: string | undefined;
  /** A short text shown at the right, such as a shortcut. */
  hint?: string | undefined;
}

export type MenuEntry = MenuSeparator | MenuAction;
export type MenuEntryInput = MenuEntry | false | null | undefined | "" | 0;

export function isSeparator(entry: MenuEntry): entry is MenuSeparator {
  return entry.separator === true;
}

/** The entries to show: only real separators and items with a label. */
export function visibleEntries(entries: readonly MenuEntryInput[]): MenuEntry[] {
  return entries.filter((entry): entry is MenuEntry => {
    if (typeof entry !== "object" || entry === null) return false;
    return isSeparator(entry) || (typeof entry.label === "string" && entry.label !== "");
  });
}

/** The index `step` places on from `current` in a ring of `count`; from nowhere, the first or last. */
export function wrapIndex(current: number, step: 1 | -1, count: number): number {
  if (count <= 0) return -1;
  if (current < 0 || current >= count) return step === 1 ? 0 : count - 1;
  return (current + step + count) % count;
}
