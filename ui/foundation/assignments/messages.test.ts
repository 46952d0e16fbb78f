import { describe, expect, it } from "vitest";

import type { ImportReport, TidyPlan } from "../bridge/projectTypes";
import { describeFileMoves, tidyQuestion } from "./messages";

const report = (changes: Partial<ImportReport>): ImportReport => ({ placed: [], already: [], skipped: [], errors: [], merged: [], kept: [], ...changes });
const plan = (changes: Partial<TidyPlan>): TidyPlan => ({ loose: 0, duplicates: [], stray: 0, duplicateRubrics: 0, renames: [], total: 0, ...changes });

describe("describeFileMoves", () => {
  it.each([
    ["an empty report", report({}), "Nothing to do."],
    ["one placed file", report({ placed: [["a", "b"]] }), "1 file put in place."],
    ["a merge, copies and files already there", report({
      merged: [["C:\\P\\Assignments\\A3\\", "C:\\P\\Assignments\\A3 - Jump"]],
      placed: [["a", "b"], ["c", "d"]],
      already: ["x"],
      kept: ["k"],
    }), "\u201cA3\u201d was merged into \u201cA3 - Jump\u201d.\n2 files put in place.\n1 already in the project (not copied again).\n1 older or duplicate copy was set aside in a .history folder (nothing was deleted)."],
    ["two kept copies", report({ kept: ["a", "b"] }), "2 older or duplicate copies were set aside in a .history folder (nothing was deleted)."],
    ["one skipped file", report({ skipped: ["notes.exe: not a project file"] }), "1 file was not imported:\n\u2022 notes.exe: not a project file"],
    ["errors, the first five", report({ errors: ["e1", "e2", "e3", "e4", "e5", "e6"] }), "Problems:\ne1\ne2\ne3\ne4\ne5"],
  ])("%s", (_case, moves, text) => {
    expect(describeFileMoves(moves)).toBe(text);
  });

  it("lists eight of twelve skipped files and how many more", () => {
    const skipped = Array.from({ length: 12 }, (_, index) => `file${index + 1}`);
    const lines = describeFileMoves(report({ skipped })).split("\n");
    expect(lines[0]).toBe("12 files were not imported:");
    expect(lines.slice(1, 9)).toEqual(skipped.slice(0, 8).map((name) => `\u2022 ${name}`));
    expect(lines.slice(9)).toEqual(["\u2022 and 4 more"]);
  });
});

describe("tidyQuestion", () => {
  it("lists what the tidy would do, in order", () => {
    const renames = Array.from({ length: 7 }, (_, index) => [`A${index + 1}`, `A${index + 1} - Task`] as const);
    const text = tidyQuestion(
      "Physics 101",
      plan({ duplicates: [{ code: "A3", keep: "A3 - Jump", merge: ["A3", "A03 jump"] }], stray: 1, duplicateRubrics: 2, renames, loose: 3 }),
    );
    expect(text.split("\n")).toEqual([
      "Tidy up Physics 101?",
      "",
      "\u2022 A3 is in 3 folders: \u201cA3\u201d and \u201cA03 jump\u201d and \u201cA3 - Jump\u201d. They become one folder, \u201cA3 - Jump\u201d.",
      "\u2022 1 loose file inside assignment folders: assignment files are taken into assignment.json, sessions go into Sessions.",
      "\u2022 2 rubric files are an exact copy of another and are set aside.",
      "\u2022 7 folders are named only by number and get the assignment\u2019s name: " +
        renames.slice(0, 6).map(([from, to]) => `\u201c${from}\u201d \u2192 \u201c${to}\u201d`).join(", ") +
        "\u2026.",
      "\u2022 3 loose files in the project go into their folders.",
      "",
      "Nothing is deleted: older and duplicate copies are kept in a .history folder.",
    ]);
  });

  it("singular words for one of each", () => {
    const text = tidyQuestion("P", plan({ duplicateRubrics: 1, renames: [["A1", "A1 - Intro"]], loose: 1 }));
    expect(text).toContain("\u2022 1 rubric file is an exact copy of another and is set aside.");
    expect(text).toContain("\u2022 1 folder is named only by number and gets the assignment\u2019s name: \u201cA1\u201d \u2192 \u201cA1 - Intro\u201d.");
    expect(text).toContain("\u2022 1 loose file in the project go into their folders.");
  });

  it("without a plan has no lines between its first and last sentence", () => {
    expect(tidyQuestion("P", plan({}))).toBe("Tidy up P?\n\nNothing is deleted: older and duplicate copies are kept in a .history folder.");
  });
});
