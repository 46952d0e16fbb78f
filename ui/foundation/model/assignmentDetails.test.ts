import { describe, expect, it } from "vitest";

import { UNKNOWN_MEMBERS } from "../json/unknownMembers";
import {
  assignmentDetailsJson,
  defaultAssignmentDetails,
  LINK_CATEGORIES,
  OUTCOME_NUMBERS,
  overlaidDetails,
  plainDetails,
  readAssignmentDetails,
} from "./assignmentDetails";

describe("the assignment description record", () => {
  it("has the page's default record and choices", () => {
    const record = defaultAssignmentDetails();
    expect(Object.keys(record)).toEqual([
      "assignmentTitle", "assignmentNumber", "weightPercentage", "courseCode", "subjectArea", "assignmentDescription", "rationale", "clos",
      "directions", "gradingDetails", "gradingCriteria", "dueWeek", "dueDateCustom", "submissionFolderNumber", "specialInstructions",
      "tipsForSuccess", "hyperlinks",
    ]);
    expect(record.clos.map((outcome) => [outcome.id, outcome.number, outcome.type])).toEqual([[1, "1", "CLO"], [2, "2", "CLO"], [3, "3", "CLO"], [4, "4", "CLO"]]);
    expect(OUTCOME_NUMBERS).toHaveLength(90);
    expect(OUTCOME_NUMBERS.slice(0, 7)).toEqual(["1", "1.1", "1.2", "1.3", "1.4", "1.5", "2"]);
    expect(OUTCOME_NUMBERS.at(-1)).toBe("15.5");
    expect(LINK_CATEGORIES.map((entry) => entry.value)).toEqual(["handout", "d2l", "reference", "tool", "video", "other"]);
  });

  it.each([
    ["texts from numbers and booleans; objects and lists in a text key emptied", { assignmentTitle: 7, dueWeek: true, rationale: { a: 1 }, directions: ["x"] }, { assignmentTitle: "7", dueWeek: "true", rationale: "", directions: "" }],
    ["outcomes and links read into their shape, others dropped", {
      clos: [{ id: "5", number: 2, text: "Plan", type: "ulo" }, "x", null, { text: 3 }],
      hyperlinks: [{ label: "Notes", url: "https://example.org", category: "weird" }, 4, { id: 3, label: "Demo", url: "https://example.org/v", category: " Video " }],
    }, {
      clos: [{ id: 5, number: "2", text: "Plan", type: "ULO" }, { id: 4, number: "", text: "3", type: "CLO" }],
      hyperlinks: [
        { id: 1, label: "Notes", url: "https://example.org", category: "weird" },
        { id: 3, label: "Demo", url: "https://example.org/v", category: "video" },
      ],
    }],
    ["lists that are no lists become empty", { clos: "none", hyperlinks: { a: 1 } }, { clos: [], hyperlinks: [] }],
    ["a repeated id given a new one, the first keeping it", {
      clos: [{ id: 1, text: "a" }, { id: 1, text: "b" }, { text: "c" }],
      hyperlinks: [{ id: 7, label: "x", url: "u" }, { id: 7, label: "y", url: "v" }],
    }, {
      clos: [{ id: 1, number: "", text: "a", type: "CLO" }, { id: 4, number: "", text: "b", type: "CLO" }, { id: 3, number: "", text: "c", type: "CLO" }],
      hyperlinks: [{ id: 7, label: "x", url: "u", category: "other" }, { id: 8, label: "y", url: "v", category: "other" }],
    }],
    ["other keys kept apart as plain JSON, prototype names skipped at every depth", JSON.parse('{"programLevel":"diploma","__proto__":{"x":1},"prototype":1,"constructor":2,"extra":{"constructor":{"y":1},"list":[{"__proto__":{"z":1},"k":1}]}}'), {
      programLevel: "diploma",
      [UNKNOWN_MEMBERS]: { extra: { list: [{ k: 1 }] } },
    }],
    ["the first form's texts: scalars as texts, a list or an object kept apart as the file had it", { topic: 4, programLevel: "degree", deliverables: [{ file: "report" }], dueNotSet: "yes", dueTime: "09:30" }, {
      topic: "4",
      programLevel: "degree",
      dueTime: "09:30",
      [UNKNOWN_MEMBERS]: { deliverables: [{ file: "report" }], dueNotSet: "yes" },
    }],
    ["an outcome's and a link's unknown members kept apart on them", { clos: [{ id: 1, number: "1", text: "a", type: "CLO", weight: 2 }], hyperlinks: [{ id: 2, label: "l", url: "u", category: "tool", seen: true }] }, {
      clos: [{ id: 1, number: "1", text: "a", type: "CLO", [UNKNOWN_MEMBERS]: { weight: 2 } }],
      hyperlinks: [{ id: 2, label: "l", url: "u", category: "tool", [UNKNOWN_MEMBERS]: { seen: true } }],
    }],
  ])("%s", (_what, value, expected) => {
    expect(readAssignmentDetails(value)).toEqual(expected);
  });

  it("sets only the keys a value brings, and is null for what is no object", () => {
    expect(readAssignmentDetails({ assignmentTitle: "Essay" })).toEqual({ assignmentTitle: "Essay" });
    for (const value of [null, "text", 3, [1]]) expect(readAssignmentDetails(value)).toBeNull();
  });

  it("gives a record in shape back as itself, read once or read again", () => {
    const inShape = { ...defaultAssignmentDetails(), clos: [{ id: 1, number: "1", text: "a", type: "CLO" as const }] };
    expect(readAssignmentDetails(inShape)).toBe(inShape);
    const once = readAssignmentDetails({ assignmentTitle: "Essay", clos: [{ id: 1, number: "1", text: "a", type: "CLO", extra: 1 }], note: "kept" });
    expect(readAssignmentDetails(once)).toBe(once);
  });

  it("writes what it kept apart back where the file had it, inside outcomes and links too", () => {
    const file = { assignmentTitle: "Essay", note: { by: "hand" }, clos: [{ id: 1, number: "1", text: "a", type: "CLO", weight: 2 }], hyperlinks: [] };
    const read = readAssignmentDetails(file) ?? {};
    expect(assignmentDetailsJson(read)).toEqual(file);
    expect(assignmentDetailsJson({ ...read, assignmentTitle: "Essay 2" })).toEqual({ ...file, assignmentTitle: "Essay 2" });
  });

  it("lays one record over another, unknown members member by member", () => {
    const base = readAssignmentDetails({ assignmentTitle: "A", note: 1, deliverables: ["x"], other: 2 }) ?? {};
    const over = readAssignmentDetails({ note: 3, deliverables: "text", more: 4 }) ?? {};
    const laid = overlaidDetails(base, over);
    expect(laid).toEqual({ assignmentTitle: "A", deliverables: "text", [UNKNOWN_MEMBERS]: { other: 2, note: 3, more: 4 } });
    expect(plainDetails(overlaidDetails(over, base))).toEqual({ assignmentTitle: "A", note: 1, deliverables: ["x"], other: 2, more: 4 });
  });
});
