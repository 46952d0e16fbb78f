import { describe, expect, it } from "vitest";

import type { CriterionGrading } from "../../../foundation/model/grading-record/gradingRecordTypes";
import { buildCriterionCommentsFile, criterionCommentsFileName, frameNotesNeedingIds, hasCriterionComments, importSummary, mergeCriterionComments } from "./commentsFile";
import { COMMENTS_FILE_TYPE, readCommentsFile, type ReturnedCommentsFile } from "./readCommentsFile";
import { scrubAddress, scrubProfile, scrubText } from "./scrub";

const profile = scrubProfile({ studentName: "Jane Doe", studentId: "4821", studentEmail: "jdoe@college.example", staffNames: ["Sam Lee"] });
const criterion = { id: "c1", name: "Timing", description: "Spacing", maxPoints: 10 };
const card = (fields: Partial<CriterionGrading>): CriterionGrading => ({ criterionId: "c1", selectedLevel: null, ...fields });
/** A returned file as the reader takes it in. */
function returned(fields: object): ReturnedCommentsFile {
  const read = readCommentsFile(JSON.stringify({ type: COMMENTS_FILE_TYPE, ...fields }));
  if ("error" in read) throw new Error(read.error);
  return read.file;
}
const grading = card({
  customComments: '<p>Jane, see <a href="https://example.org/u/4821">your page</a> <img src="data:image/png;base64,iVBO"></p><p></p>',
  commentTransferToken: "ct-1-abc",
  frameNotes: [
    { id: "n1", frame: "12", note: " Jane's arc dips " },
    { id: "n2", frame: "30", note: "" },
  ],
});

describe("the criterion comments file", () => {
  it.each([
    ["Timing & Spacing (Key Poses)", "criterion-comments-timing-and-spacing-key-poses.json"],
    ["", "criterion-comments-criterion.json"],
    ["***", "criterion-comments-criterion.json"],
    ["x".repeat(80), `criterion-comments-${"x".repeat(60)}.json`],
  ])("%j is saved as %j", (name, file) => expect(criterionCommentsFileName(name)).toBe(file));

  it("goes out scrubbed, sanitised, without pictures and with its tracking value", () => {
    const file = buildCriterionCommentsFile({ criterion, grading, token: "ct-1-abc", scrub: (text) => scrubText(text, profile), scrubLink: (href) => scrubAddress(href, profile) });
    expect(Object.keys(file)).toEqual(["type", "version", "instructions", "transferToken", "assignment", "criterion", "comments", "frameNotes"]);
    expect(file.instructions).toHaveLength(12);
    expect(file.comments).toBe('<p>See <a href="https://example.org/u/" target="_blank" rel="noopener noreferrer">your page</a> </p>');
    expect(file.frameNotes).toEqual([{ id: "n1", frame: "12", note: "the student's arc dips" }]);
    expect(hasCriterionComments(grading)).toBe(true);
    expect(hasCriterionComments(card({ customComments: "<p></p>", frameNotes: [{ id: "x", frame: "1", note: " " }] }))).toBe(false);
    expect(hasCriterionComments(undefined)).toBe(false);
  });

  // Older comments may hold only tags the sanitiser unwraps; what is left is escaped text already.
  it.each([
    ["<div>Tom &amp; Jerry: 5 &lt; 6</div>", "<p>Tom &amp; Jerry: 5 &lt; 6</p>"],
    ["<h5>Arcs &amp; timing</h5>", "<p>Arcs &amp; timing</p>"],
    ["<p>Tom &amp; Jerry</p>", "<p>Tom &amp; Jerry</p>"],
    ["Tom & Jerry\n- 5 < 6", "<p>Tom &amp; Jerry</p><ul><li><p>5 &lt; 6</p></li></ul>"],
  ])("the comment %j goes out as %j", (customComments, comments) => {
    expect(buildCriterionCommentsFile({ criterion, grading: card({ customComments }), token: "t" }).comments).toBe(comments);
  });

  it.each([
    ["<div>Tom &amp; Jerry</div>", "<p>x</p>", "<p>Tom &amp; Jerry</p>"],
    ["<div>5 &lt; 6</div>", "<p>x</p>", "<p>5 &lt; 6</p>"],
    ["<div>Same &amp; kept</div>", "<p>Same &amp; kept</p>", undefined],
    // An emptied comment is no wording to take: the grader's comment stays.
    ["<p></p>", "<p>x</p>", undefined],
    ["<p>&nbsp;</p><p><br></p>", "<p>x</p>", undefined],
  ])("a returned comment %j over %j is kept as %j", (comments, customComments, kept) => {
    const merged = mergeCriterionComments({ criterion, grading: card({ customComments }), file: returned({ comments }) });
    if ("error" in merged) throw new Error(merged.error);
    expect(merged.patch.customComments).toBe(kept);
  });

  it("merges new wording, skips unknown notes and checks the tracking value", () => {
    const data = {
      transferToken: "ct-1-abc",
      criterion: { id: "c1" },
      comments: "<p>Your timing is even.</p>",
      frameNotes: [
        { id: "n1", note: "<b>Your arc dips.</b>" },
        { id: "n2", note: "  " },
        { id: "zz", note: "extra" },
      ],
    };
    const merged = mergeCriterionComments({ criterion, grading, file: returned(data) });
    if ("error" in merged) throw new Error(merged.error);
    expect(merged.tokenMatches).toBe(true);
    expect(merged.patch.customComments).toBe('<p>Your timing is even.</p><p><img src="data:image/png;base64,iVBO" style="max-width: 100%; height: auto;"></p>');
    expect(merged.patch.frameNotes?.map((note) => note.note)).toEqual(["Your arc dips.", ""]);
    expect(importSummary(merged.summary)).toBe("Updated the comment and 1 frame note. 1 frame note in the file did not match a note here and was skipped.");
    const stripped = mergeCriterionComments({ criterion, grading, file: returned({ ...data, transferToken: undefined }) });
    expect("tokenMatches" in stripped && stripped.tokenMatches).toBe(false);
  });

  it.each([
    ["every note with its own id", [{ id: "a" }, { id: "b" }], null],
    ["a note of an older record without one", [{ id: "a" }, { frame: "4" }], ["a", "new"]],
    ["a hand-made record repeating one", [{ id: "a" }, { id: "a" }, { id: "b" }], ["a", "new", "b"]],
  ])("%s: the notes %j go out with the ids %j", (_name, frameNotes, ids) => {
    const named = frameNotesNeedingIds(card({ frameNotes }));
    const shown = named?.map((note) => (frameNotes.some((stored) => stored.id === note.id) ? note.id : "new")) ?? null;
    expect(shown).toEqual(ids);
    expect(new Set(named?.map((note) => note.id)).size).toBe(named?.length ?? 0);
  });

  it("keeps the pictures of the comment, which never went out with the file, when the wording comes back", () => {
    const pictured = card({ customComments: '<p>Good arcs</p><p><img src="data:image/png;base64,iVBO" alt="pose"></p>' });
    const sent = buildCriterionCommentsFile({ criterion, grading: pictured, token: "t" });
    expect(sent.comments).not.toContain("<img");
    const same = mergeCriterionComments({ criterion, grading: pictured, file: returned({ comments: sent.comments }) });
    expect("summary" in same && importSummary(same.summary)).toBe("Nothing changed: the file matches what is already here.");
    const merged = mergeCriterionComments({ criterion, grading: pictured, file: returned({ comments: "<p>Good work.</p>" }) });
    if ("error" in merged) throw new Error(merged.error);
    expect(merged.patch.customComments).toBe('<p>Good work.</p><p><img src="data:image/png;base64,iVBO" alt="pose" style="max-width: 100%; height: auto;"></p>');
  });

  it("gives notes of a hand-made record that share an id the file's entries in their order, each entry once", () => {
    const twice = card({ frameNotes: [{ id: "n1", frame: "3", note: "Pop" }, { id: "n1", frame: "9", note: "Drift" }] });
    const data = { frameNotes: [{ id: "n1", note: "The pose pops." }, { id: "n1", note: "The arm drifts." }] };
    const merged = mergeCriterionComments({ criterion, grading: twice, file: returned(data) });
    if ("error" in merged) throw new Error(merged.error);
    expect(merged.patch.frameNotes?.map((note) => [note.frame, note.note])).toEqual([["3", "The pose pops."], ["9", "The arm drifts."]]);
    expect(importSummary(merged.summary)).toBe("Updated 2 frame notes.");
  });

  it("refuses another criterion's file and sees no change in what the sanitiser removes", () => {
    expect(mergeCriterionComments({ criterion, grading, file: returned({ comments: "", criterion: { id: "c9", name: "Polish" } }) })).toEqual({ error: "This file is for the criterion “Polish”, not “Timing”." });
    const same = mergeCriterionComments({ criterion, grading: card({ customComments: "<p>Good</p>" }), file: returned({ comments: '<p onclick="x()">Good</p>' }) });
    expect("summary" in same && importSummary(same.summary)).toBe("Nothing changed: the file matches what is already here.");
  });
});
