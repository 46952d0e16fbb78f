// New grade items: numbered after the existing ones, given the weight that
// is left, with an id no other item has. Pure; the Grade Book and Home both
// make their items here.

import { numberOf } from "../../json/jsonValue";
import type { GradeItem } from "./gradebookTypes";

const PROJECT_NUMBER = /Project (\d+)/;

/** "Project <highest number + 1>", or "Project <count + 1>" when no item's name carries a number. */
export function nextItemName(items: readonly Pick<GradeItem, "name">[]): string {
  let highest: number | null = null;
  for (const item of items) {
    const match = typeof item.name === "string" ? PROJECT_NUMBER.exec(item.name) : null;
    if (match === null) continue;
    const number = Number(match[1]);
    if (highest === null || number > highest) highest = number;
  }
  return `Project ${(highest ?? items.length) + 1}`;
}

/** An item's maximum as the arithmetic counts it: 0 when it has none. */
export const itemMaxPoints = (item: Pick<GradeItem, "maxPoints">): number => numberOf(item.maxPoints) ?? 0;
/** An item's weight as the arithmetic counts it: 0 when it has none. */
export const itemWeight = (item: Pick<GradeItem, "weight">): number => numberOf(item.weight) ?? 0;

/** 100 less every item's weight (bonus items too), never below 0. */
export function remainingWeight(items: readonly Pick<GradeItem, "weight">[]): number {
  const used = items.reduce((total, item) => total + (numberOf(item.weight) ?? 0), 0);
  // Binary sums leave a tail (100 less three weights of 33.3 is 0.10000000000000853),
  // which would be stored and shown as the new item's weight.
  return Math.max(0, Number((100 - used).toFixed(10)));
}

/** "project_<milliseconds>", moved on by a millisecond while another item holds it. */
export function newItemId(items: readonly Pick<GradeItem, "id">[], now: Date): string {
  const taken = new Set(items.map((item) => item.id));
  let stamp = now.getTime();
  while (taken.has(`project_${stamp}`)) stamp += 1;
  return `project_${stamp}`;
}

/** A new column of maximum 100 taking the weight the others leave; named "Project <n>" unless a name is given. */
export function newGradeItem(items: readonly GradeItem[], now: Date, name: string = nextItemName(items)): GradeItem {
  return {
    id: newItemId(items, now),
    name,
    maxPoints: 100,
    weight: remainingWeight(items),
    created: now.toISOString(),
  };
}
