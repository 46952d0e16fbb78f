import { describe, expect, it } from "vitest";

import { newGradeItem, nextItemName, remainingWeight } from "./gradeItems";
import type { GradeItem } from "./gradebookTypes";

describe("new grade items", () => {
  const named = (...names: (string | undefined)[]): GradeItem[] =>
    names.map((name, index) => ({ id: `i${index}`, name: name as string, maxPoints: 100, weight: 0 }));

  it.each<[string, GradeItem[], string]>([
    ["after the highest project number", named("Project 2", "Essay"), "Project 3"],
    ["counting the items when no name has a number", named("Essay"), "Project 2"],
    ["the first item", [], "Project 1"],
    ["the first number in a name", named("Final Project 7 (Project 9)"), "Project 8"],
    ["an item without a name", named(undefined, "Project 4"), "Project 5"],
    ["case matters", named("project 5"), "Project 2"],
  ])("is named %s", (_name, items, expected) => {
    expect(nextItemName(items)).toBe(expected);
  });

  it.each<[number[], number]>([
    [[40, 30], 30],
    [[60, 50], 0],
    [[], 100],
    [[33.3, 33.3, 33.3], 0.1],
    [[12.5, 0.1, 0.2], 87.2],
  ])("with weights %j gets weight %d", (weights, expected) => {
    expect(remainingWeight(weights.map((weight) => ({ weight })))).toBe(expected);
  });

  it("counts bonus weights and reads unreadable ones as 0", () => {
    expect(remainingWeight([{ weight: 50 }, { weight: 10, bonus: true } as GradeItem, { weight: "x" as unknown as number }])).toBe(40);
  });

  it("takes an id no other item holds", () => {
    const now = new Date(1_700_000_000_000);
    const first = newGradeItem([], now);
    expect(first).toEqual({ id: "project_1700000000000", name: "Project 1", maxPoints: 100, weight: 100, created: now.toISOString() });
    expect(newGradeItem([first], now).id).toBe("project_1700000000001");
  });
});

describe("one new grade item for the Grade Book and Home", () => {
  const now = new Date("2031-04-02T10:00:00.000Z");
  const weighing = (...weights: number[]): GradeItem[] => weights.map((weight, index) => ({ id: `g${index}`, name: `Part ${index}`, maxPoints: 100, weight }));

  it.each<[string, GradeItem[], string | undefined, Partial<GradeItem>]>([
    ["a named item takes the weight left, without binary noise", weighing(33.3, 33.3, 33.3), "A3 Flour Sack Jump", { name: "A3 Flour Sack Jump", weight: 0.1 }],
    ["a named item takes what two others leave", weighing(30, 20), "Quiz", { name: "Quiz", weight: 50 }],
    ["never below 0", weighing(60, 50), "Quiz", { name: "Quiz", weight: 0 }],
    ["without a name it is numbered", weighing(40), undefined, { name: "Project 2", weight: 60 }],
  ])("%s", (_case, items, name, expected) => {
    expect(newGradeItem(items, now, name)).toEqual({ id: `project_${now.getTime()}`, name: "Project 1", maxPoints: 100, weight: 100, created: now.toISOString(), ...expected });
  });

  it("does not take an id an item made in the same millisecond holds", () => {
    const first = newGradeItem([], now, "A1 Essay");
    const second = newGradeItem([first], now, "A2 Lab");
    const third = newGradeItem([first, second], now);
    expect(new Set([first.id, second.id, third.id]).size).toBe(3);
  });
});
