// Pieces both libraries show: the empty state and a category's heading row.

import type { ReactNode } from "react";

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
