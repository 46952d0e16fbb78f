import { beforeEach, describe, expect, test } from "vitest";

import { jsonText } from "../../../foundation/json/unknownMembers";
import { readRubric, type Criterion } from "../../../foundation/model/rubric";
import { SETTING } from "../../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../../foundation/persistence/settingsStore";
import * as bank from "./commentBank";

/** A criterion as a rubric file gives it, read as every rubric is. */
const criterion = (feedbackLibrary?: Record<string, unknown>): Criterion =>
  readRubric({ criteria: [{ id: "c", name: "Thesis", maxPoints: 10, levels: {}, ...(feedbackLibrary === undefined ? {} : { feedbackLibrary }) }] }).criteria[0]!;

describe("the comment bank", () => {
  beforeEach(() => settingsStore.removeItem(SETTING.customFeedback));

  test("an unreadable bank reads as empty", () => {
    settingsStore.setItem(SETTING.customFeedback, "{not json");
    expect(bank.readCommentBank()).toEqual({});
    settingsStore.setItem(SETTING.customFeedback, "[1]");
    expect(bank.readCommentBank()).toEqual({});
  });

  test("saving keeps each text once, in the order added", () => {
    bank.saveBankComment("Thesis", "strengths", "Clear");
    bank.saveBankComment("Thesis", "strengths", "Bold claim");
    bank.saveBankComment("Thesis", "strengths", "Clear");
    expect(bank.readCommentBank()).toEqual({ "Thesis::strengths": ["Clear", "Bold claim"] });
  });

  test("the menu shows each plain form once: library first, tags ignored, empties dropped", () => {
    bank.saveBankComment("Thesis", "general", "<b>Nice</b>");
    bank.saveBankComment("Thesis", "general", "Nice");
    bank.saveBankComment("Thesis", "general", "<p> </p>");
    bank.saveBankComment("Thesis", "general", "Own");
    expect(bank.bankCommentsFor(criterion({ general: ["Nice", "From rubric"] }), "general")).toEqual(["Nice", "From rubric", "Own"]);
    expect(bank.bankCommentsFor(criterion(), "general")).toEqual(["<b>Nice</b>", "Own"]);
  });

  test("editing to the same text changes nothing; to another's text leaves one entry; without a text it deletes", () => {
    bank.saveBankComment("Thesis", "general", "One");
    bank.saveBankComment("Thesis", "general", "Two");
    bank.updateBankComment("Thesis", "general", "One", "One");
    expect(bank.readCommentBank()["Thesis::general"]).toEqual(["Two", "One"]);
    bank.updateBankComment("Thesis", "general", "One", "Two");
    expect(bank.readCommentBank()["Thesis::general"]).toEqual(["Two"]);
    bank.updateBankComment("Thesis", "general", "<i>Two</i>");
    expect(bank.readCommentBank()["Thesis::general"]).toEqual([]);
  });

  test("categories: the three, then the library's own", () => {
    expect(bank.bankCategories(criterion({ general: [], technique: [] }))).toEqual(["strengths", "improvements", "general", "technique"]);
    expect(bank.bankCategories(criterion({ technique: ["Clean lines"], staging: [], strengths: [] }))).toEqual(["strengths", "improvements", "general", "technique", "staging"]);
    expect(bank.bankCategories(criterion())).toEqual(["strengths", "improvements", "general"]);
  });

  test("a criterion is named by its name, else an older rubric's title for it, else \"criterion\"", () => {
    const named = (fields: object): string => bank.criterionName(readRubric({ criteria: [{ id: "c", ...fields }] }).criteria[0]!);
    expect([named({ name: "Voice", title: "Old" }), named({ title: "Voice" }), named({ name: "", title: "" }), named({})]).toEqual(["Voice", "Voice", "criterion", "criterion"]);
  });

  test("a further list of the rubric's library is offered, edited and written back like the three", () => {
    const given = criterion({ strengths: [], technique: ["Clean lines", 4, null] });
    expect(bank.bankCommentsFor(given, "technique", {})).toEqual(["Clean lines"]);
    const added = bank.libraryWithAdded(given, "technique", "Even spacing");
    expect(bank.bankCommentsFor(added, "technique", {})).toEqual(["Clean lines", "Even spacing"]);
    const edited = bank.libraryWithReplaced(added, "technique", "Clean lines", "Crisp lines");
    expect(bank.bankCategories(edited)).toEqual(["strengths", "improvements", "general", "technique"]);
    expect(JSON.parse(jsonText(edited.feedbackLibrary))).toEqual({ strengths: [], improvements: [], general: [], technique: ["Crisp lines", "Even spacing"] });
    expect(bank.libraryWithAdded(criterion(), "pacing", "Tight").feedbackLibrary).toMatchObject({ strengths: [], improvements: [], general: [] });
    expect(bank.bankCommentsFor(bank.libraryWithAdded(criterion(), "pacing", "Tight"), "pacing", {})).toEqual(["Tight"]);
  });

  test("the rubric's list takes a new text once and follows edits and deletions by plain form", () => {
    const given = criterion({ strengths: ["<b>Clear</b>", "Other"], improvements: [], general: [] });
    expect(bank.libraryWithAdded(given, "strengths", "Other")).toBe(given);
    expect(bank.libraryWithAdded(given, "strengths", "New").feedbackLibrary?.strengths).toEqual(["<b>Clear</b>", "Other", "New"]);
    expect(bank.libraryWithReplaced(given, "strengths", "Clear", "Sharp").feedbackLibrary?.strengths).toEqual(["Sharp", "Other"]);
    expect(bank.libraryWithReplaced(given, "strengths", "Clear").feedbackLibrary?.strengths).toEqual(["Other"]);
    expect(bank.libraryWithReplaced(given, "strengths", "Missing", "x")).toBe(given);
    // Every equal entry is replaced where it stands, also when the old text is there twice or the new one is there already.
    const twice = criterion({ strengths: ["<b>Clear</b>", "Other", " Clear "] });
    expect(bank.libraryWithReplaced(twice, "strengths", "Clear", "Sharp").feedbackLibrary?.strengths).toEqual(["Sharp", "Other", "Sharp"]);
    expect(bank.libraryWithReplaced(twice, "strengths", "<p>Clear</p>").feedbackLibrary?.strengths).toEqual(["Other"]);
    const edited = bank.libraryWithReplaced(given, "strengths", "Clear", "<i>Other</i>");
    expect(edited.feedbackLibrary?.strengths).toEqual(["<i>Other</i>", "Other"]);
    // The menu still offers that comment once.
    expect(bank.bankCommentsFor(edited, "strengths", {})).toEqual(["<i>Other</i>"]);
  });
});
