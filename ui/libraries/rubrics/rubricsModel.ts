// The rules of the Rubrics page apart from its looks: where categories and
// order live, filtering, sorting and the bulk-edit rows.

import { mergeCategories } from "../../foundation/controls";
import { isRecord } from "../../foundation/json/jsonValue";
import { fileKey, isRubricStatus, rubricSummary, type LibraryRubric, type RubricStatus } from "../../foundation/rubric-library";

export type StatusFilter = "active" | RubricStatus;
export type RubricSort = "order" | "edited" | "name" | "points";

export const SORT_CHOICES: readonly { value: RubricSort; label: string }[] = [
  { value: "order", label: "List order" },
  { value: "edited", label: "Last edited" },
  { value: "name", label: "Name" },
  { value: "points", label: "Points" },
];

export const STATUS_FILTERS: readonly { value: StatusFilter; label: string }[] = [
  { value: "active", label: "All" },
  { value: "draft", label: "Draft" },
  { value: "ready", label: "Ready" },
  { value: "archived", label: "Archived" },
];

export const statusOf = (item: LibraryRubric): RubricStatus => (isRubricStatus(item.status) ? item.status : "draft");

export function passesFilter(item: LibraryRubric, filter: StatusFilter): boolean {
  return filter === "active" ? statusOf(item) !== "archived" : statusOf(item) === filter;
}

/** Where an item's category and place are read: the project marker in project mode, else the item. */
export interface RubricPlaces {
  projectMode: boolean;
  categories: string[];
  categoryOf: (item: LibraryRubric) => string;
  placeOf: (item: LibraryRubric) => number;
  fileCategories: Record<string, string>;
}

const hasFile = (item: LibraryRubric): boolean => typeof item.sourcePath === "string" && item.sourcePath !== "";

export function rubricPlaces(items: readonly LibraryRubric[], projectMode: boolean, marker: unknown, storedCategories: readonly string[]): RubricPlaces {
  const categories = isRecord(marker) ? marker : {};
  const fileCategories: Record<string, string> = {};
  if (isRecord(categories.rubricFiles)) {
    for (const [key, value] of Object.entries(categories.rubricFiles)) if (typeof value === "string" && key !== "__proto__") fileCategories[key] = value;
  }
  const order = Array.isArray(categories.rubricOrder) ? categories.rubricOrder.filter((key): key is string => typeof key === "string") : [];
  const categoryOf = (item: LibraryRubric): string => {
    if (!projectMode) return item.category ?? "";
    return hasFile(item) ? (fileCategories[fileKey(item.sourcePath)] ?? "") : (item.category ?? "");
  };
  const placeOf = (item: LibraryRubric): number => {
    if (projectMode) {
      const index = hasFile(item) ? order.indexOf(fileKey(item.sourcePath)) : -1;
      return index < 0 ? Number.POSITIVE_INFINITY : index;
    }
    return typeof item.order === "number" && Number.isFinite(item.order) ? item.order : Number.POSITIVE_INFINITY;
  };
  const stored = projectMode ? categories.rubrics : storedCategories;
  const list = mergeCategories(stored, items.map((item) => ({ category: categoryOf(item) })));
  return { projectMode, categories: list, categoryOf, placeOf, fileCategories };
}

/** An edit time that cannot be read (a hand-written library) counts as the oldest, so the sort stays consistent. */
function editedAt(item: LibraryRubric): number {
  const time = Date.parse(item.updatedAt);
  return Number.isFinite(time) ? time : 0;
}

const newestFirst = (a: LibraryRubric, b: LibraryRubric): number => editedAt(b) - editedAt(a);

export function sortRubrics(items: readonly LibraryRubric[], sort: RubricSort, places: RubricPlaces): LibraryRubric[] {
  const list = [...items];
  if (sort === "name") return list.sort((a, b) => a.name.localeCompare(b.name));
  if (sort === "points") return list.sort((a, b) => rubricSummary(b.rubric).points - rubricSummary(a.rubric).points);
  if (sort === "edited") return list.sort(newestFirst);
  return list.sort((a, b) => {
    const placeA = places.placeOf(a);
    const placeB = places.placeOf(b);
    if (placeA !== placeB) return placeA < placeB ? -1 : 1;
    return newestFirst(a, b);
  });
}

export function matchesRubricSearch(item: LibraryRubric, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (needle === "") return true;
  return item.name.toLowerCase().includes(needle) || rubricSummary(item.rubric).description.toLowerCase().includes(needle);
}

/** The badge of a name: its first two letters or digits, upper-cased; "R" without any. */
export function rubricBadge(name: string): string {
  const letters = Array.from(name).filter((character) => /[\p{L}\p{N}]/u.test(character));
  return letters.length === 0 ? "R" : letters.slice(0, 2).join("").toUpperCase();
}

/** The download's file name: the name without the characters file names cannot hold. */
export function exportFileName(name: string): string {
  const cleaned = name.replace(/[\\/:*?"<>|]/g, "").trim();
  return `${cleaned === "" ? "Rubric" : cleaned}.json`;
}

export interface RubricRow {
  id: string;
  name: string;
  category: string;
  status: string;
  description: string;
  [key: string]: string;
}

/** The rubric's description as the bulk edit shows and compares it: a text, else empty. */
export function descriptionOf(item: LibraryRubric): string {
  const description = item.rubric.assignmentInfo?.description;
  return typeof description === "string" ? description : "";
}

export function rubricRowOf(item: LibraryRubric, places: RubricPlaces): RubricRow {
  return { id: item.id, name: item.name, category: places.categoryOf(item), status: statusOf(item), description: descriptionOf(item) };
}

export function deleteQuestion(item: LibraryRubric, openInSession: boolean): string {
  let text = `Delete "${item.name}" from your rubric library?`;
  if (hasFile(item)) text += `\n\nIts file is deleted from the project folder too:\n${item.sourcePath ?? ""}`;
  text += openInSession ? "\n\nIt stays in the current session, but is no longer saved in the library." : "\n\nThis cannot be undone.";
  return text;
}
