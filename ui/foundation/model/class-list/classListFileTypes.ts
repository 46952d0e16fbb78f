// What a class list is: an Excel workbook, by its name's extension, as the
// project scan sorts files too. The reader, the pickers, the drop zone, the
// page's format card, Help and Home all take the rule from here.

export const CLASS_LIST_EXTENSIONS = [".xls", ".xlsx"] as const;

/** For a file input's `accept`. */
export const CLASS_LIST_ACCEPT = CLASS_LIST_EXTENSIONS.join(",");

/** The types as a person reads them: ".xls or .xlsx". */
export const CLASS_LIST_TYPES_TEXT = `${CLASS_LIST_EXTENSIONS.slice(0, -1).join(", ")} or ${CLASS_LIST_EXTENSIONS[CLASS_LIST_EXTENSIONS.length - 1] ?? ""}`;

export function isClassListFileName(name: string): boolean {
  const lower = name.toLowerCase();
  return CLASS_LIST_EXTENSIONS.some((extension) => lower.endsWith(extension));
}

/** Why a file that is no class list by its name is not read. */
export const NOT_A_CLASS_LIST_FILE = `Only Excel workbooks (${CLASS_LIST_TYPES_TEXT}) are read.`;

/** The folder of a project that holds its class lists, as a file's folder label begins. */
const CLASS_LISTS_FOLDER = "class lists";

/**
 * The names of the files in a project's Class Lists folder (or a folder
 * inside it) that are not class lists: a spreadsheet saved in another format
 * is not counted or offered, so the page says which ones were left out.
 */
export function filesLeftOutOfClassLists(files: readonly { fileName: string; folder: string }[]): string[] {
  return files
    .filter((file) => (file.folder.split(/[/\\]/)[0] ?? "").toLowerCase() === CLASS_LISTS_FOLDER && !isClassListFileName(file.fileName))
    .map((file) => file.fileName);
}
