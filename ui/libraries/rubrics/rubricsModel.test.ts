import { describe, expect, it } from "vitest";

import type { LibraryRubric } from "../../foundation/rubric-library";
import { deleteQuestion, exportFileName, passesFilter, rubricBadge, rubricPlaces, sortRubrics } from "./rubricsModel";

function item(id: string, fields: Partial<LibraryRubric> = {}): LibraryRubric {
  return { id, name: id, status: "draft", createdAt: "", updatedAt: "2031-01-01T00:00:00Z", rubric: { criteria: [] } as unknown as LibraryRubric["rubric"], ...fields };
}

describe("the Rubrics page's rules", () => {
  it("reads categories and places from the project marker by lower-case file name", () => {
    const upper = item("a", { sourcePath: "/p/Rubrics/Lab.JSON" });
    const lower = item("b", { sourcePath: "/q/Rubrics/lab.json" });
    const loose = item("c", { category: "Essays" });
    const places = rubricPlaces([upper, lower, loose], true, { rubrics: ["Labs"], rubricFiles: { "lab.json": "Labs" }, rubricOrder: ["lab.json"] }, []);
    expect([places.categoryOf(upper), places.categoryOf(lower), places.categoryOf(loose)]).toEqual(["Labs", "Labs", "Essays"]);
    expect(places.placeOf(upper)).toBe(places.placeOf(lower));
    expect(places.categories).toEqual(["Labs", "Essays"]);
  });

  it("reads them from the items and the setting outside a project", () => {
    const places = rubricPlaces([item("a", { category: "Quizzes", order: 2 }), item("b", { order: 1 })], false, { rubrics: ["Ignored"] }, ["Labs"]);
    expect(places.categories).toEqual(["Labs", "Quizzes"]);
    expect(sortRubrics([item("a", { order: 2 }), item("b", { order: 1 }), item("c")], "order", places).map((entry) => entry.id)).toEqual(["b", "a", "c"]);
  });

  it.each<[string, string]>([
    ["an edit time that is no date", "yesterday"],
    ["no edit time", ""],
  ])("sorts by last edited newest first when an item has %s, putting it last", (_case, updatedAt) => {
    const older = item("older", { updatedAt: "2030-01-01T00:00:00Z" });
    const unread = item("unread", { updatedAt });
    const newer = item("newer", { updatedAt: "2031-06-01T00:00:00Z" });
    const places = rubricPlaces([older, unread, newer], false, null, []);
    expect(sortRubrics([older, unread, newer], "edited", places).map((entry) => entry.id)).toEqual(["newer", "older", "unread"]);
    expect(sortRubrics([older, unread, newer], "order", places).map((entry) => entry.id)).toEqual(["newer", "older", "unread"]);
  });

  it("sorts by points highest first and filters by status", () => {
    const small = item("small", { rubric: { criteria: [{ maxPoints: 5 }] } as unknown as LibraryRubric["rubric"] });
    const big = item("big", { rubric: { criteria: [{ maxPoints: 10 }, { maxPoints: 10 }] } as unknown as LibraryRubric["rubric"] });
    const places = rubricPlaces([small, big], false, null, []);
    expect(sortRubrics([small, big], "points", places).map((entry) => entry.id)).toEqual(["big", "small"]);
    const archived = item("old", { status: "archived" });
    expect([passesFilter(archived, "active"), passesFilter(archived, "archived"), passesFilter(item("x", { status: "bogus" as "draft" }), "draft")]).toEqual([false, true, true]);
  });

  it("words badges, file names and the delete question", () => {
    expect([rubricBadge("a2: pendulum"), rubricBadge("!!"), rubricBadge("Ω")]).toEqual(["A2", "R", "Ω"]);
    expect([exportFileName(' A2: "Lab" / v1? '), exportFileName("<>")]).toEqual(["A2 Lab  v1.json", "Rubric.json"]);
    expect(deleteQuestion(item("Lab", { sourcePath: "/p/Rubrics/lab.json" }), true)).toBe(
      'Delete "Lab" from your rubric library?\n\nIts file is deleted from the project folder too:\n/p/Rubrics/lab.json\n\nIt stays in the current session, but is no longer saved in the library.',
    );
    expect(deleteQuestion(item("Lab"), false)).toBe('Delete "Lab" from your rubric library?\n\nThis cannot be undone.');
  });
});
