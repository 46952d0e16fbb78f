// The file types a class list is read from. The pickers, the drop zone, the
// page's format card and Help all take them from here.

export const CLASS_LIST_EXTENSIONS = [".xls", ".xlsx"] as const;

/** For a file input's `accept`. */
export const CLASS_LIST_ACCEPT = CLASS_LIST_EXTENSIONS.join(",");

/** The types as a person reads them: ".xls or .xlsx". */
export const CLASS_LIST_TYPES_TEXT = `${CLASS_LIST_EXTENSIONS.slice(0, -1).join(", ")} or ${CLASS_LIST_EXTENSIONS[CLASS_LIST_EXTENSIONS.length - 1] ?? ""}`;

export function isClassListFileName(name: string): boolean {
  const lower = name.toLowerCase();
  return CLASS_LIST_EXTENSIONS.some((extension) => lower.endsWith(extension));
}
