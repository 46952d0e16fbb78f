import { describe, expect, it } from "vitest";

import { visibleEntries, wrapIndex, type MenuEntryInput } from "./menuItems";

describe("visibleEntries", () => {
  it("skips false and empty entries, keeping separators and labelled items in order", () => {
    const entries: MenuEntryInput[] = [false, { label: "Open" }, null, { separator: true }, undefined, "", 0, { label: "" }, { label: "Delete", danger: true }];
    expect(visibleEntries(entries)).toEqual([{ label: "Open" }, { separator: true }, { label: "Delete", danger: true }]);
  });
});

describe("wrapIndex", () => {
  it.each<[number, 1 | -1, number, number]>([
    [0, 1, 3, 1],
    [2, 1, 3, 0],
    [0, -1, 3, 2],
    [1, -1, 3, 0],
    [-1, 1, 3, 0],
    [-1, -1, 3, 2],
    [5, 1, 3, 0],
    [0, 1, 1, 0],
    [-1, 1, 0, -1],
  ])("from %i by %i in %i items gives %i", (current, step, count, expected) => {
    expect(wrapIndex(current, step, count)).toBe(expected);
  });
});
