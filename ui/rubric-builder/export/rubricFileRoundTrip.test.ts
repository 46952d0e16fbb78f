// Every rubric file the program writes reads back unchanged: read, then
// written again the same way, it gives the same text.

import { describe, expect, it } from "vitest";

import { applySnapshot } from "../../foundation/assessment/sessionImport";
import { initialSessionWork, snapshotOfWork } from "../../foundation/assessment/sessionWork";
import { readRubric, readRubricFile, rubricFileText, type Rubric } from "../../foundation/model/rubric";
import { libraryCopy } from "../../foundation/rubric-library/libraryStore";
import { createDefaultRubric } from "../model/rubricModel";
import { blankTemplate, fileText, rubricFileValue } from "./rubricFiles";
import { jsonText, UNKNOWN_MEMBERS } from "../../foundation/json/unknownMembers";
import { asWritten } from "../../foundation/testing/asWritten";

function builtRubric(): Rubric {
  const base = createDefaultRubric();
  const cells = base.criteria[0]!.levels;
  return {
    ...base,
    libraryId: "lib-3",
    assignmentInfo: { ...base.assignmentInfo, title: "Pond survey", description: "<p>Count the <b>frogs</b></p>" },
    scoringMode: "levelPoints",
    rubricLevels: base.rubricLevels.map((level, index) => ({ ...level, points: index === 0 ? "" : index * 2 })),
    groups: [{ id: "g1", name: "Field work", description: "Outside", showTotals: true, collapseByDefault: true, order: 0, levels: base.rubricLevels.slice(4) }],
    criteria: [
      { ...base.criteria[0]!, id: "c1", name: "Counting", maxPoints: 12.5, levels: { ...cells, exceptional: { description: "Exact", pointRange: "12-12.5" } } },
      { ...base.criteria[0]!, id: "c2", groupId: "g1", name: "Notes", maxPoints: "", useAutoPointValues: false, feedbackLibrary: { strengths: ["Neat"], improvements: ["Date each page"], general: [] } },
    ],
  };
}

/** The built rubric with a member the program does not know, as a rubric from another program carries it once read. */
const withReviewer = (rubric: Rubric): Rubric => readRubric(Object.assign({ ...rubric }, { reviewer: { initials: "MK" } }));

const session = (rubric: Rubric): string =>
  jsonText(snapshotOfWork({ ...initialSessionWork(), sharedRubric: rubric }, { exportedAt: "2031-05-01T00:00:00.000Z" }), 2);

describe("rubric files written here read back to the same text", () => {
  it.each<[string, () => string, (rubric: Rubric) => string]>([
    ["the Rubric Builder's export", () => fileText(rubricFileValue(builtRubric())), (rubric) => fileText(rubric)],
    ["the Rubric Builder's export of a rubric with a member it does not know", () => fileText(rubricFileValue(withReviewer(builtRubric()))), (rubric) => fileText(rubric)],
    ["the Rubric Builder's draft", () => fileText(rubricFileValue(builtRubric(), true)), (rubric) => fileText(rubric)],
    ["the blank template", () => fileText(blankTemplate()), (rubric) => fileText(rubric)],
    ["a library copy in the project's Rubrics folder", () => rubricFileText(libraryCopy(rubricFileValue(builtRubric()))), (rubric) => rubricFileText(rubric)],
    ["a library copy of a rubric read with a member it does not know", () => rubricFileText(libraryCopy(rubricFileValue(withReviewer(builtRubric())))), (rubric) => rubricFileText(rubric)],
    ["an assignment's rubric file of the default rubric", () => rubricFileText(createDefaultRubric()), (rubric) => rubricFileText(rubric)],
  ])("%s", (_case, write, writeAgain) => {
    const text = write();
    const parsed = JSON.parse(text) as { reviewer?: unknown };
    // A file of declared members only is read as itself; one with other members once, then as itself.
    const once = readRubric(parsed);
    if (parsed.reviewer === undefined) expect(once).toBe(parsed);
    else expect(once[UNKNOWN_MEMBERS]).toEqual({ reviewer: { initials: "MK" } });
    expect(readRubric(once)).toBe(once);
    const read = readRubricFile(text);
    if (read === null) throw new Error("no rubric read");
    expect(writeAgain(read)).toBe(text);
  });

  it("the rubric inside a saved session, opened and saved again", () => {
    const text = session(rubricFileValue(withReviewer(builtRubric()), true));
    const opened = applySnapshot(initialSessionWork(), JSON.parse(text), true);
    expect(session(opened.sharedRubric!)).toBe(text);
    expect(asWritten(readRubricFile(text))).toEqual((JSON.parse(text) as { rubric: unknown }).rubric);
  });
});
