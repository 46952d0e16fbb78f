// Pieces both libraries show: the empty state, a category's heading row and
// the rows grouped under those headings.

import type { ReactNode } from "react";

import type { CategoryGroup } from "../foundation/controls/categories";

export interface LibraryEmptyProps {
  icon: ReactNode;
  title: string;
  text: string;
  children: ReactNode;
}

export function LibraryEmpty({ icon, title, text, children }: LibraryEmptyProps) {
  return (
    <div className="qz-library-empty">
      <span className="qz-library-empty-icon" aria-hidden="true">
        {icon}
      </span>
      <h2>{title}</h2>
      <p>{text}</p>
      <div className="qz-library-empty-actions">{children}</div>
    </div>
  );
}

export interface GroupRowProps {
  /** The category; "" for the rows in none. */
  name: string;
  count: number;
  one: string;
  many: string;
  columns: number;
}

export function GroupRow({ name, count, one, many, columns }: GroupRowProps) {
  return (
    <tr className="qz-library-group">
      <td colSpan={columns}>
        {name === "" ? "No category" : name}
        <span>
          {count} {count === 1 ? one : many}
        </span>
      </td>
    </tr>
  );
}

/** The groups a library lists: while searching only those with rows, else also each named one (an empty category stays in sight). */
export function shownGroups<Row>(groups: readonly CategoryGroup<Row>[], search: string): CategoryGroup<Row>[] {
  return groups.filter((group) => (search.trim() === "" ? group.name !== "" || group.items.length > 0 : group.items.length > 0));
}

/** Each group's heading row (none when there are no categories), then a row for each of its items. */
export function groupedRows<Row>(groups: readonly CategoryGroup<Row>[], heading: Omit<GroupRowProps, "name" | "count">, row: (item: Row) => ReactNode): ReactNode[] {
  return groups.map((group) => [
    group.name !== null && <GroupRow key={`group-${group.name}`} name={group.name} count={group.items.length} {...heading} />,
    ...group.items.map((item) => row(item)),
  ]);
}
