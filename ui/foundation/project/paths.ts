// Path rules the way the host's file system compares paths: without regard
// to letter case, separators or long-path prefixes.

export function stripLongPathPrefix<T>(path: T): T | string {
  if (typeof path !== "string") return path;
  if (/^\\\\\?\\unc\\/i.test(path)) return `\\\\${path.slice(8)}`;
  if (path.startsWith("\\\\?\\")) return path.slice(4);
  return path;
}

/** The comparison form: no long-path prefix, one "/" per run of separators, no trailing "/", lower case. */
export function comparisonForm(path: string): string {
  const stripped = stripLongPathPrefix(path);
  return stripped.replace(/[\\/]+/g, "/").replace(/\/$/, "").toLowerCase();
}

export function samePath(a: string | null | undefined, b: string | null | undefined): boolean {
  if (a === null || a === undefined || a === "" || b === null || b === undefined || b === "") return false;
  return comparisonForm(a) === comparisonForm(b);
}

/** True when the path lies inside the folder (a folder is not inside itself). */
export function isInsideFolder(path: string | null | undefined, folder: string | null | undefined): boolean {
  if (path === null || path === undefined || path === "" || folder === null || folder === undefined || folder === "") return false;
  return comparisonForm(path).startsWith(`${comparisonForm(folder)}/`);
}

/** The name inside the folder, with the separator the folder itself uses. */
export function joinPath(folder: string | null | undefined, name: string): string {
  if (folder === null || folder === undefined || folder === "") return name;
  const separator = folder.includes("\\") ? "\\" : "/";
  return `${folder.replace(/[\\/]+$/, "")}${separator}${name}`;
}

/** The last part of the path, trailing separators ignored; the whole text when that part is empty. */
export function baseName(path: string): string {
  const trimmed = path.replace(/[\\/]+$/, "");
  const last = trimmed.slice(Math.max(trimmed.lastIndexOf("/"), trimmed.lastIndexOf("\\")) + 1);
  return last === "" ? path : last;
}

/** The folder or file name the host will make of a text (apart from its length limit). */
export function cleanFolderName(text: string): string {
  return (
    text
      // eslint-disable-next-line no-control-regex
      .replace(/[<>:"/\\|?*\u0000-\u001f]/g, " ")
      .split(/\s+/)
      .filter((part) => part !== "")
      .join(" ")
      .replace(/[. ]+$/, "")
  );
}

/** True when one of the entries is named like the cleaned name, letter case ignored. */
export function fileNameTaken(entries: readonly { name: string }[], name: string): boolean {
  const wanted = cleanFolderName(name).toLowerCase();
  return entries.some((entry) => entry.name.toLowerCase() === wanted);
}
