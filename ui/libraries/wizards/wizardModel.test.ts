import { describe, expect, it } from "vitest";

import type { AssignmentImport } from "../../foundation/assignments/import/assignmentImport";
import { assignmentSetup, codeHint, countWords, dueFromDetails, firstAssignmentNames, importSummaryText, matchShortName, nextFreeCode, NO_DUE } from "./wizardModel";

const project = [
  { letter: "A", number: 1 },
  { letter: "a", number: 2 },
  { letter: "B", number: 2 },
];

describe("short names", () => {
  it.each([
    ["a07", "A7"],
    [" b 12 ", "B12"],
    ["ABC3", "ABC3"],
    ["A1234", null],
    ["AB", null],
    ["2", null],
    ["A-2", null],
  ])("%j", (text, code) => {
    expect(matchShortName(text)?.code ?? null).toBe(code);
  });

  it("finds the first free code of a letter, whatever the case of the project's letters", () => {
    expect(nextFreeCode(project)).toBe("A3");
    expect(nextFreeCode(project, "b")).toBe("B1");
    expect(nextFreeCode([], "c")).toBe("C1");
  });

  it.each([
    ["A2: ", [], "A", { shortName: "A2", name: "" }],
    ["C4: Poster", [], "A", { shortName: "C4", name: "Poster" }],
    [undefined, [{ letter: "B", number: 1 }, { letter: "B", number: 2 }], "B", { shortName: "B3", name: "" }],
    [undefined, [{ letter: "A", number: 1 }, { letter: "A", number: 2 }], "B", { shortName: "B1", name: "" }],
    [undefined, [], "", { shortName: "A1", name: "" }],
  ])("starts the wizard from the suggestion %j", (suggestion, assignments, letter, expected) => {
    expect(firstAssignmentNames(suggestion, assignments, letter)).toEqual(expected);
  });
});

const fromFile = (details: AssignmentImport["details"], source: AssignmentImport["source"] = "word"): AssignmentImport => ({ details, source });

describe("what a file brings", () => {
  it("takes due values where the file has them, the weight without its %", () => {
    expect(dueFromDetails({ ...NO_DUE, time: "09:00" }, { dueWeek: "6", weightPercentage: "15%", dueDateCustom: "" })).toEqual({
      week: "6",
      date: "",
      time: "09:00",
      weight: "15",
      notSet: false,
    });
  });

  it("sums up the file and says when it names another code", () => {
    const imported = fromFile({ assignmentTitle: "Optics", assignmentNumber: "a4", assignmentDescription: "<p>Bring <b>two</b> lenses.</p>", clos: [{ id: 1, number: "1", text: "", type: "CLO" }, { id: 2, number: "2", text: "", type: "CLO" }] });
    expect(importSummaryText(imported)).toBe("Read as a Word document: \u201cOptics\u201d, 3 words of description, 2 learning outcomes.");
    expect(codeHint(imported, "A5")).toBe("The file calls it A4; it is saved as A5.");
    expect(codeHint(imported, "A4")).toBe("");
    expect(importSummaryText(fromFile({ assignmentTitle: "Notes" }, "text"))).toBe("Read as a text file: \u201cNotes\u201d.");
    expect(countWords("<p>one</p><p>two three</p>")).toBe(3);
  });
});

describe("what is created", () => {
  const shortName = { letters: "A", number: 7, code: "A7" };

  it("overlays the file's details with the due values", () => {
    const imported = fromFile({ assignmentTitle: "Optics", weightPercentage: "15%", dueWeek: "3" });
    expect(assignmentSetup({ shortName, name: " Optics ", imported, due: { week: "6", date: "2031-03-04", time: "", weight: "", notSet: false } })).toEqual({
      letter: "A",
      number: 7,
      name: "Optics",
      details: { assignmentTitle: "Optics", weightPercentage: "15%", dueWeek: "6", dueDateCustom: "2031-03-04", dueTime: "", dueNotSet: false },
    });
  });

  it("saves the due date empty and not set when the box is ticked", () => {
    const setup = assignmentSetup({ shortName, name: "Essay", imported: null, due: { week: "6", date: "2031-03-04", time: "10:00", weight: "20", notSet: true } });
    expect(setup.details).toEqual({ dueWeek: "", dueDateCustom: "", dueTime: "", weightPercentage: "20", dueNotSet: true });
  });
});
