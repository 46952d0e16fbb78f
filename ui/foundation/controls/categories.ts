// Category lists of the library pages: one ordered list of names without
// repeats in any letter case, and rows grouped under it. Pure.

function trimmedText(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

/**
 * The stored names first (when the stored value is a list), then the rows'
 * values of `key`; each trimmed, blanks skipped, and a name kept only the
 * first time it occurs ignoring letter case (that first spelling wins).
 */
export function mergeCategories(stored: unknown, rows: readonly object[], key = "category"): string[] {
  const names: string[] = [];
  const seen = new Set<string>();
  const take = (value: unknown): void => {
    const name = trimmedText(value);
    const folded = name.toLowerCase();
    if (name === "" || seen.has(folded)) return;
    seen.add(folded);
    names.push(name);
  };
  if (Array.isArray(stored)) for (const name of stored as unknown[]) take(name);
  for (const row of rows) take((row as Record<string, unknown>)[key]);
  return names;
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
    const folded = (group.name ?? "").trim().toLowerCase();
    if (!byName.has(folded)) byName.set(folded, group);
  }
  const others: CategoryGroup<Row> = { name: "", items: [] };
  for (const row of rows) {
    const folded = trimmedText((row as Record<string, unknown>)[key]).toLowerCase();
    (byName.get(folded) ?? others).items.push(row);
  }
  return others.items.length > 0 ? [...groups, others] : groups;
}
