import { describe, expect, it } from "vitest";

import * as model from "./libraryTableModel";
import type { LibraryColumn } from "./libraryTypes";

interface Item {
  id: string;
  name: string;
  weight: number | string;
  category: string;
  locked?: boolean;
  done?: boolean;
}

const NAME: LibraryColumn<Item> = { key: "name", label: "Name", type: "text", required: true };
const WEIGHT: LibraryColumn<Item> = { key: "weight", label: "Weight", type: "number", readOnly: (row) => row.locked === true };
const CATEGORY: LibraryColumn<Item> = { key: "category", label: "Category", type: "category" };
const DONE: LibraryColumn<Item> = { key: "done", label: "Done", type: "checkbox" };
const COLUMNS = [NAME, WEIGHT, CATEGORY, DONE];

const item = (id: string, patch: Partial<Item> = {}): Item => ({ id, name: `Item ${id}`, weight: 10, category: "Labs", ...patch });

describe("valuesEqual", () => {
  it.each<[unknown, unknown, boolean]>([
    [undefined, "", true],
    [null, "", true],
    ["a", "a", true],
    ["a", "a ", false],
    [5, "5", true],
    [5, 5.0, true],
    [5, "6", false],
    ["5", 5, false], // only a number given at the start compares as a number
    [0, "", true], // a cleared 0 reads as 0
    ["", 0, false],
    [undefined, 0, false],
    [Number.NaN, Number.NaN, false],
    [undefined, false, false], // a missing tick that becomes an unticked box
    [undefined, undefined, true],
    [false, true, false],
    [true, true, true],
  ])("%j and %j: %s", (initial, next, expected) => {
    expect(model.valuesEqual(initial, next)).toBe(expected);
  });
});

describe("readInput", () => {
  it.each<[LibraryColumn["type"], string | boolean, unknown]>([
    ["number", "", ""],
    ["number", "  ", ""],
    ["number", "12.5", 12.5],
    ["number", "abc", ""],
    ["text", " x ", " x "],
    ["date", "2025-03-04", "2025-03-04"],
    ["time", "09:30", "09:30"],
    ["checkbox", true, true],
    ["checkbox", false, false],
  ])("%s input %j reads as %j", (type, raw, expected) => {
    expect(model.readInput(type, raw)).toEqual(expected);
  });
});

describe("changedRowIds and changeCount", () => {
  const start = [item("a"), item("b"), item("c")];

  it.each<[string, Item[], boolean, string[]]>([
    ["nothing changed", start, true, []],
    ["a value changed", [start[0]!, { ...start[1]!, name: "New" }, start[2]!], true, ["b"]],
    ["a number typed as the same number", [{ ...start[0]!, weight: "10" }, start[1]!, start[2]!], true, []],
    ["two rows swapped when reorderable", [start[1]!, start[0]!, start[2]!], true, ["b", "a"]],
    ["two rows swapped when not reorderable", [start[1]!, start[0]!, start[2]!], false, []],
    ["moved down and back up again", model.moveItem(model.moveItem(start, 0, 1), 1, 0), true, []],
    ["a row that was not given", [...start, item("d")], true, ["d"]],
  ])("%s", (_, rows, reorderable, expected) => {
    expect(model.changedRowIds(model.makeBaseline(start, null), rows, COLUMNS, reorderable)).toEqual(expected);
  });

  it.each<[readonly string[] | null, readonly string[] | null, number]>([
    [null, null, 2],
    [["Labs"], ["Labs"], 2],
    [["Labs", "Quizzes"], ["Quizzes", "Labs"], 3],
    [["Labs"], [], 3],
  ])("categories %j then %j give %i changes with two changed rows", (before, after, expected) => {
    expect(model.changeCount(2, before, after)).toBe(expected);
  });

  it.each([
    [0, "No changes yet"],
    [1, "1 change not saved yet"],
    [3, "3 changes not saved yet"],
  ])("%i changes read %j", (count, text) => {
    expect(model.changesText(count)).toBe(text);
  });
});

describe("findProblem", () => {
  it.each<[string, Item[], ((rows: Item[]) => string | null) | undefined, string | null]>([
    ["a blank required name", [item("a"), item("b", { name: "  " })], undefined, "Name is needed on every row."],
    ["the required check comes before the caller's", [item("a", { name: "" })], () => "Weights must add up.", "Name is needed on every row."],
    ["the caller's check", [item("a")], () => "Weights must add up.", "Weights must add up."],
    ["the caller's empty answer", [item("a")], () => "", null],
    ["nothing wrong", [item("a")], () => null, null],
  ])("%s", (_, rows, validate, expected) => {
    expect(model.findProblem(rows, COLUMNS, validate)).toBe(expected);
  });

  it("takes the first required column in column order", () => {
    const columns: LibraryColumn<Item>[] = [{ ...CATEGORY, required: true }, NAME];
    expect(model.findProblem([item("a", { name: "", category: "" })], columns)).toBe("Category is needed on every row.");
  });
});

describe("moveItem and dropSide", () => {
  it.each<[number, number, string[], "above" | "below" | null]>([
    [0, 2, ["b", "c", "a"], "below"],
    [2, 0, ["c", "a", "b"], "above"],
    [1, 1, ["a", "b", "c"], null],
    [0, 3, ["a", "b", "c"], "below"],
    [2, 1, ["a", "c", "b"], "above"],
  ])("from %i to %i gives %j, marked %s", (from, to, expected, side) => {
    expect(model.moveItem(["a", "b", "c"], from, to)).toEqual(expected);
    expect(model.dropSide(from, to)).toBe(side);
  });
});

describe("the bulk set", () => {
  it("offers every column but text ones and those kept out", () => {
    const keptOut: LibraryColumn<Item> = { ...DONE, bulk: false };
    expect(model.bulkColumns([NAME, WEIGHT, CATEGORY, keptOut]).map((column) => column.key)).toEqual(["weight", "category"]);
  });

  it("writes the value into ticked rows only, skipping rows where the column is read-only", () => {
    const rows = [item("a"), item("b", { locked: true }), item("c")];
    const next = model.applyBulk(rows, new Set(["a", "b"]), WEIGHT, 25);
    expect(next.map((row) => row.weight)).toEqual([25, 10, 10]);
    expect(next[1]).toBe(rows[1]);
  });
});

describe("a category across the rows", () => {
  it.each<[string, string]>([
    ["blank", "  "],
    ["unchanged", "Labs"],
    ["another category in other letter case", "quizzes"],
  ])("refuses a rename that is %s", (_, name) => {
    expect(model.renameCategory(["Labs", "Quizzes"], [item("a")], COLUMNS, 0, name)).toEqual({ ok: false });
  });

  it("renames the category and the rows holding exactly the old name", () => {
    const rows = [item("a"), item("b", { category: "labs" }), item("c", { category: "Quizzes" })];
    const renamed = model.renameCategory(["Labs", "Quizzes"], rows, COLUMNS, 0, " Lab work ");
    expect(renamed).toMatchObject({ ok: true, categories: ["Lab work", "Quizzes"] });
    expect(renamed.ok && renamed.rows.map((row) => row.category)).toEqual(["Lab work", "labs", "Quizzes"]);
  });

  it("allows a rename that only changes the letter case of the same category", () => {
    expect(model.renameCategory(["Labs"], [], COLUMNS, 0, "LABS")).toMatchObject({ ok: true, categories: ["LABS"] });
  });

  it("removes a category and gives its rows no category", () => {
    const rows = [item("a"), item("b", { category: "Quizzes" })];
    const removed = model.removeCategory(["Labs", "Quizzes"], rows, COLUMNS, 0);
    expect(removed.categories).toEqual(["Quizzes"]);
    expect(removed.rows.map((row) => row.category)).toEqual(["", "Quizzes"]);
  });

  it("counts rows with exactly that name", () => {
    const rows = [item("a"), item("b", { category: "labs" }), item("c")];
    expect(model.categoryCount(rows, COLUMNS, "Labs")).toBe(2);
    expect(model.categoryCount(rows, [NAME], "Labs")).toBe(0);
  });
});
