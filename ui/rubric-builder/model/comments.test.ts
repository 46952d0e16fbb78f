import { describe, expect, it } from "vitest";

import { addComment, buildCommentsExport, commentsExportName, importComments, removeComment, updateComment } from "./comments";
import { addCriterion, updateCriterionField } from "./criteria";
import { fillRubricDefaults } from "./normalize";
import { createDefaultRubric, type Rubric } from "./rubricModel";

const library = (rubric: Rubric, index = 0) => rubric.criteria[index]?.feedbackLibrary;

function twoNamed(): Rubric {
  let rubric = addCriterion(createDefaultRubric(), null, 5).rubric;
  rubric = updateCriterionField(rubric, "criterion-1", "name", "Clarity");
  return updateCriterionField(rubric, "criterion-5", "name", "Method");
}

describe("comment lists", () => {
  it("adds trimmed texts only, edits as typed and removes by index", () => {
    let criterion = createDefaultRubric().criteria[0]!;
    expect(addComment(criterion, "strengths", "   ")).toBe(criterion);
    criterion = addComment(criterion, "strengths", "  Clear aims ");
    criterion = updateComment(criterion, "strengths", 0, "");
    expect(criterion.feedbackLibrary?.strengths).toEqual([""]);
    expect(updateComment(criterion, "strengths", 4, "x")).toBe(criterion);
    expect(removeComment(criterion, "strengths", 0).feedbackLibrary?.strengths).toEqual([]);
  });

  it("exports every criterion, with empty lists too, under a dated name", () => {
    const now = new Date(2026, 0, 5, 10, 0, 0);
    const exported = buildCommentsExport(twoNamed(), now);
    expect(Object.keys(exported)).toEqual(["rubricTitle", "generatedAt", "criteria"]);
    expect(exported.rubricTitle).toBe("Rubric");
    expect(exported.criteria).toEqual([
      { id: "criterion-1", name: "Clarity", feedbackLibrary: { strengths: [], improvements: [], general: [] } },
      { id: "criterion-5", name: "Method", feedbackLibrary: { strengths: [], improvements: [], general: [] } },
    ]);
    expect(commentsExportName(twoNamed(), now)).toBe("Rubric - Feedback Comments - Jan 5 2026.json");
  });

  it("imports by id, else by name, replacing lists and keeping criteria without an entry", () => {
    const rubric = twoNamed();
    const byId = importComments(rubric, { criteria: [{ id: "criterion-5", feedbackLibrary: { general: ["g"] } }] }, "criterion-1");
    expect(library(byId!, 1)).toEqual({ strengths: [], improvements: [], general: ["g"] });
    const elsewhere = importComments(rubric, { criteria: [{ id: "x", name: "Clarity", strengths: ["s"] }, { id: "y", name: "" }] }, "criterion-1");
    expect(library(elsewhere!, 0)).toEqual({ strengths: ["s"], improvements: [], general: [] });
    expect(elsewhere?.criteria[1]).toBe(rubric.criteria[1]);
    // A hand-written rubric and comment file that number their criteria.
    const numbered = fillRubricDefaults({ criteria: [{ id: 7 }, { id: 8 }] });
    const byNumber = importComments(numbered, { criteria: [{ id: 8, feedbackLibrary: { strengths: ["n"] } }] }, "7");
    expect([library(byNumber!, 0)?.strengths, library(byNumber!, 1)?.strengths]).toEqual([undefined, ["n"]]);
  });

  it("a single comment list replaces the selected criterion's three lists", () => {
    const rubric = twoNamed();
    const single = importComments(rubric, { feedbackLibrary: { strengths: ["a"] } }, "criterion-5");
    expect(library(single!, 1)).toEqual({ strengths: ["a"], improvements: [], general: [] });
    expect(importComments(rubric, { improvements: ["b"] }, "criterion-5")?.criteria[1]?.feedbackLibrary?.improvements).toEqual(["b"]);
  });

  it.each([[null], [[1, 2]], [{ title: "Not comments" }], ["text"]])("refuses %j as no comment list", (parsed) => {
    expect(importComments(twoNamed(), parsed, "criterion-1")).toBeNull();
  });
});
