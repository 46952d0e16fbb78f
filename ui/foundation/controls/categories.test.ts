import { describe, expect, it } from "vitest";

import { addCategory, cleanCategories, groupByCategory, mergeCategories } from "./categories";

describe("cleanCategories and addCategory", () => {
  it("cleans names: trimmed, blanks, anything but text and repeats in any case dropped", () => {
    expect(cleanCategories([" Labs ", "", "labs", "Quizzes", 4, "QUIZZES"])).toEqual(["Labs", "Quizzes"]);
  });

  it.each<[string, string[]]>([
    ["  Essays ", ["Labs", "Essays"]],
    ["LABS", ["Labs"]],
    ["   ", ["Labs"]],
  ])("adding %j gives %j", (name, expected) => {
    expect(addCategory(["Labs"], name)).toEqual(expected);
  });
});

describe("mergeCategories", () => {
  it.each<[string, unknown, object[], string[]]>([
    ["stored names first, first spelling wins, blanks dropped", ["Labs", "labs ", ""], [{ category: "Quizzes" }, { category: "LABS" }], ["Labs", "Quizzes"]],
    ["rows in the order met", null, [{ category: " Essays " }, { category: "" }, { category: "Labs" }, { category: "essays" }], ["Essays", "Labs"]],
    ["a stored value that is not a list", "Labs", [{ category: "Quizzes" }], ["Quizzes"]],
    ["entries that are not text", ["Labs", 3, null], [{ category: 7 }, {}], ["Labs"]],
    ["nothing at all", [], [], []],
  ])("%s", (_, stored, rows, expected) => {
    expect(mergeCategories(stored, rows)).toEqual(expected);
  });

  it("reads another key when told", () => {
    expect(mergeCategories(["A"], [{ group: "B", category: "C" }], "group")).toEqual(["A", "B"]);
  });
});

describe("groupByCategory", () => {
  const row = (id: number, category?: string) => ({ id, category });
  const names = (groups: ReturnType<typeof groupByCategory<{ id: number }>>) => groups.map((group) => [group.name, group.items.map((item) => item.id)]);

  it("keeps empty named groups and gathers the rest under the empty name", () => {
    expect(names(groupByCategory([row(1, "a"), row(2, "C")], ["A", "B"]))).toEqual([
      ["A", [1]],
      ["B", []],
      ["", [2]],
    ]);
  });

  it.each<[string, readonly string[] | null | undefined, [string | null, number[]][]]>([
    ["no list", undefined, [[null, [1, 2, 3]]]],
    ["null", null, [[null, [1, 2, 3]]]],
    ["an empty list", [], [[null, [1, 2, 3]]]],
    ["every row in a category leaves out the empty-name group", ["Labs", "Quizzes"], [["Labs", [1, 3]], ["Quizzes", [2]]]],
  ])("with %s", (_, categories, expected) => {
    expect(names(groupByCategory([row(1, " labs"), row(2, "QUIZZES "), row(3, "Labs")], categories))).toEqual(expected);
  });

  it("puts rows without the key, or with a blank one, in the empty-name group", () => {
    expect(names(groupByCategory([row(1), row(2, "  "), row(3, "A")], ["A"]))).toEqual([
      ["A", [3]],
      ["", [1, 2]],
    ]);
  });
});
