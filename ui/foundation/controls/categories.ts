// Category lists of the library pages: one ordered list of names without
// repeats in any letter case, and rows grouped under it. Pure.

import { stringOf } from "../json/jsonValue";

/** What two category names compare by: trimmed, in any letter case; anything but text reads as "". */
export function categoryKey(value: unknown): string {
  return stringOf(value).trim().toLowerCase();
}

/** Names trimmed, blanks and anything but text dropped, repeats in any letter case removed (the first spelling wins). */
export function cleanCategories(names: readonly unknown[]): string[] {
  const seen = new Set<string>();
  const clean: string[] = [];
  for (const value of names) {
    const key = categoryKey(value);
    if (key === "" || seen.has(key)) continue;
    seen.add(key);
    clean.push(stringOf(value).trim());
  }
  return clean;
}

/** The list with the trimmed name at its end, unless the name is blank or already there in any letter case. */
export function addCategory(list: readonly string[], name: string): string[] {
  const key = categoryKey(name);
  if (key === "" || list.some((existing) => categoryKey(existing) === key)) return [...list];
  return [...list, name.trim()];
}

/**
 * The stored names first (when the stored value is a list), then the rows'
 * values of `key`, cleaned as one list.
 */
export function mergeCategories(stored: unknown, rows: readonly object[], key = "category"): string[] {
  const storedNames: readonly unknown[] = Array.isArray(stored) ? stored : [];
  return cleanCategories([...storedNames, ...rows.map((row) => (row as Record<string, unknown>)[key])]);
}

export interface CategoryGroup<Row> {
  /** The category; "" for the rows in none of them; null when there are no categories at all. */
  name: string | null;
  items: Row[];
}

/**
 * One group per category in list order, then the group "" with every other
 * row. Named groups always stay, even empty; the "" group only with rows.
 * Without categories (absent or an empty list) all rows form one group named null.
 */
export function groupByCategory<Row extends object>(rows: readonly Row[], categories: readonly string[] | null | undefined, key = "category"): CategoryGroup<Row>[] {
  if (categories === null || categories === undefined || categories.length === 0) return [{ name: null, items: [...rows] }];
  const groups = categories.map((name): CategoryGroup<Row> => ({ name, items: [] as Row[] }));
  const byName = new Map<string, CategoryGroup<Row>>();
  for (const group of groups) {
    const key = categoryKey(group.name);
    if (!byName.has(key)) byName.set(key, group);
  }
  const others: CategoryGroup<Row> = { name: "", items: [] };
  for (const row of rows) {
    (byName.get(categoryKey((row as Record<string, unknown>)[key])) ?? others).items.push(row);
  }
  return others.items.length > 0 ? [...groups, others] : groups;
}
