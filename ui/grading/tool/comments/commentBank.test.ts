import { beforeEach, describe, expect, test } from "vitest";

import type { Criterion } from "../../../foundation/model/rubric";
import { SETTING } from "../../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../../foundation/persistence/settingsStore";
import * as bank from "./commentBank";

const criterion = (feedbackLibrary?: Record<string, string[]>): Criterion =>
  ({ id: "c", name: "Thesis", maxPoints: 10, levels: {}, ...(feedbackLibrary === undefined ? {} : { feedbackLibrary }) }) as unknown as Criterion;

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
