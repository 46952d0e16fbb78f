import { describe, expect, test } from "vitest";

import type { CriterionGrading } from "../../../foundation/model/grading-record/gradingRecordTypes";
import { levelBadgeColours } from "../../../foundation/rubric/levelColours";
import { activeCriterionId, descriptionText, feedbackToggleLabel, normalizeCriteriaView, stepLevel } from "./criteriaViewModel";

const ABC = [{ level: "A" }, { level: "B" }, { level: "C" }];

describe("criteria view rules", () => {
  test.each([
    ["editor", "editor"],
    ["quick", "quick"],
    ["list", "grid"],
    [null, "grid"],
  ])("stored view %j opens %s", (stored, view) => expect(normalizeCriteriaView(stored)).toBe(view));

  test.each([
    [ABC, null, 1, "A"],
    [ABC, null, -1, "C"],
    [ABC, "C", 1, "C"],
    [ABC, "B", -1, "A"],
    [ABC, "A", -1, "A"],
    [[], "A", 1, undefined],
  ])("stepLevel(%j, %j, %d) is %j", (levels, current, step, next) => expect(stepLevel(levels, current, step)).toBe(next));

  test("the active criterion falls back to the first", () => {
    expect(activeCriterionId([{ id: "a" }, { id: "b" }], "b")).toBe("b");
    expect(activeCriterionId([{ id: "a" }, { id: "b" }], "deleted")).toBe("a");
    expect(activeCriterionId([], "a")).toBeUndefined();
  });

  test.each([
    ["#fff", { background: "#fff", text: "#111827" }],
    ["#0b4a85", { background: "#0b4a85", text: "#ffffff" }],
    ["teal", { background: "teal", text: "#111827" }],
    [undefined, { background: "#6b7280", text: "#ffffff" }],
    ["#12345", { background: "#12345", text: "#111827" }],
  ])("badge colours of %j", (colour, colours) => expect(levelBadgeColours(colour)).toEqual(colours));

  test.each([
    ["<p>One <strong>bold</strong> and <em>it</em> and <u>u</u></p><p>Two</p>", "One **bold** and *it* and _u_\nTwo"],
    ["<h3>Head</h3><ul><li>a</li><li>b</li></ul>", "### Head\n• a\n• b"],
    ["a<br>b<br/><br>c", "a\nb\nc"],
    ["<span>x &amp; y &lt; z</span>", "x & y < z"],
    [undefined, ""],
  ])("display text of %j", (html, text) => expect(descriptionText(html)).toBe(text));

  const entry = (extra: Partial<CriterionGrading>): CriterionGrading => ({ criterionId: "c", selectedLevel: "A", customComments: "", ...extra });
  const picture = { id: "img-1", name: "a.png", dataUrl: "data:image/png;base64,iVBO", width: 1, height: 1, size: 3 };
  test.each<[string, boolean, CriterionGrading | undefined, string]>([
    ["open", true, entry({}), "Hide Feedback"],
    ["nothing yet", false, entry({}), "Add Feedback"],
    ["no entry", false, undefined, "Add Feedback"],
    ["an empty paragraph", false, entry({ customComments: "<p> </p>" }), "Add Feedback"],
    ["a comment", false, entry({ customComments: "<p>Good</p>" }), "Show Feedback"],
    ["a frame note with text", false, entry({ frameNotes: [{ id: "fn-1", frame: "12", note: "Pose", image: null }] }), "Show Feedback"],
    ["a frame note with a frame only", false, entry({ frameNotes: [{ id: "fn-1", frame: "12", note: " ", image: null }] }), "Add Feedback"],
    ["an image", false, entry({ images: [picture] }), "Show Feedback"],
    ["an entry that is no image", false, entry({ images: [{ id: "x", dataUrl: "https://example.test/a.png" }] }), "Add Feedback"],
  ])("the Quick feedback toggle with %s", (_case, open, graded, label) => expect(feedbackToggleLabel(open, graded)).toBe(label));
});
