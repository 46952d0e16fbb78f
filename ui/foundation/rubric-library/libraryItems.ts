// Pure rules over library items: the clean-up after reading, ids, the file
// name of a mirror, matching by title and which items belong to a project.

import { codeOfText, titleKey } from "../model/assignmentCodes";
import { baseName, joinPath, samePath, stripLongPathPrefix } from "../project/paths";
import type { LibraryRubric } from "./libraryTypes";

const withoutLongPathPrefix = (path: string): string => String(stripLongPathPrefix(path));

/** The key by which two items name one file: one "/" per run of separators, lower case. */
export function sourceFileKey(path: string): string {
  return path.replace(/[\\/]+/g, "/").toLowerCase();
}

/**
 * The items after reading: long-path prefixes removed, and of several items
 * naming one file only the earliest created kept. `changed` says whether
 * anything was removed or rewritten.
 */
export function cleanLibraryItems(items: readonly LibraryRubric[]): { items: LibraryRubric[]; changed: boolean } {
  let changed = false;
  const cleaned = items.map((item) => {
    const next = { ...item };
    if (item.sourcePath !== undefined) next.sourcePath = withoutLongPathPrefix(item.sourcePath);
    if (item.project !== undefined) next.project = withoutLongPathPrefix(item.project);
    if (next.sourcePath !== item.sourcePath || next.project !== item.project) changed = true;
    return next;
  });
  const byAge = [...cleaned].sort((a, b) => (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0));
  const kept = new Set<LibraryRubric>();
  const files = new Set<string>();
  for (const item of byAge) {
    if (item.sourcePath === undefined) {
      kept.add(item);
      continue;
    }
    const key = sourceFileKey(item.sourcePath);
    if (files.has(key)) continue;
    files.add(key);
    kept.add(item);
  }
  if (kept.size !== cleaned.length) changed = true;
  return { items: cleaned.filter((item) => kept.has(item)), changed };
}

const BASE36 = "0123456789abcdefghijklmnopqrstuvwxyz";

/** "rubric-<milliseconds in base 36>-<5 random base-36 characters>". */
export function newLibraryId(nowMs: number, random: () => number = Math.random): string {
  let suffix = "";
  for (let i = 0; i < 5; i++) suffix += BASE36.charAt(Math.floor(random() * 36) % 36);
  return `rubric-${nowMs.toString(36)}-${suffix}`;
}

/**
 * The file name a rubric's name gives, as the host would make it: forbidden
 * characters become blanks, whitespace runs one blank, trailing dots and
 * blanks cut, and leading dots and tildes removed, since the project's
 * listings ignore such names; "Rubric" when nothing is left.
 */
export function mirrorBaseName(name: string): string {
  const clean = (text: string): string =>
    text
      // eslint-disable-next-line no-control-regex
      .replace(/[<>:"/\\|?*\u0000-\u001f\u007f]/g, " ")
      .split(/\s+/u)
      .filter((part) => part !== "")
      .join(" ")
      .replace(/[. ]+$/, "");
  const visible = clean(clean(name).replace(/^[.~\s]+/u, ""));
  return visible === "" ? "Rubric" : visible;
}

/** The first of "<base>.json", "<base> (2).json", ... in the folder whose lower-cased path is not taken. */
export function chooseMirrorPath(rubricsFolder: string, name: string, taken: ReadonlySet<string>): string {
  const base = mirrorBaseName(name);
  for (let n = 1; ; n++) {
    const path = joinPath(rubricsFolder, n === 1 ? `${base}.json` : `${base} (${n}).json`);
    if (!taken.has(path.toLowerCase())) return path;
  }
}

/** The item whose name has the name's title key, when their leading codes agree or either has none. */
export function findLibraryRubricByTitle(items: readonly LibraryRubric[], name: string | null | undefined): LibraryRubric | null {
  const key = titleKey(name);
  if (key === "") return null;
  const code = codeOfText(name);
  return (
    items.find((item) => {
      if (titleKey(item.name) !== key) return false;
      const itemCode = codeOfText(item.name);
      return code === "" || itemCode === "" || code === itemCode;
    }) ?? null
  );
}

/** The items of a project, or without a project those kept outside any. */
export function itemsOfProject(items: readonly LibraryRubric[], project: string | null): LibraryRubric[] {
  if (project === null) return items.filter((item) => item.project === undefined);
  return items.filter((item) => samePath(item.project, project));
}

/** The last component of the path, lower-cased: the key of a file's category. */
export function fileKey(path: string | null | undefined): string {
  if (typeof path !== "string" || path === "") return "";
  return baseName(path).toLowerCase();
}
