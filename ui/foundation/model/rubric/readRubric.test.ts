import { describe, expect, it } from "vitest";

import { readRubric, readRubricFile, readRubricOrNull } from "./readRubric";
import type { Rubric } from "./rubricTypes";
import type { JsonObject } from "../../json/jsonValue";
import { UNKNOWN_MEMBERS } from "../../json/unknownMembers";
import { asWritten, without } from "../../testing/asWritten";

const DEFAULT_INFO = { title: "", description: "", weight: 25, passingThreshold: 60, totalPoints: 100 };

const LEVELS = [
  { level: "developing", name: "Developing", description: "Some", color: "#f59e0b", multiplier: 0.5, overallComment: "" },
  { level: "exceptional", name: "Exceptional", description: "All", color: "#10b981", multiplier: 1, overallComment: "Well done", points: 10 },
];

// A rubric file as written, with members the program does not know (`colour`, `exportNote`).
const WELL_FORMED = {
  assignmentInfo: { title: "Pond survey", description: "Count the frogs", weight: 25, passingThreshold: 60, totalPoints: 30 },
  rubricLevels: LEVELS,
  overallAchievementLevels: LEVELS,
  groups: [{ id: "g1", name: "Field work", description: "", showTotals: true, collapseByDefault: false, order: 0, levels: LEVELS }],
  criteria: [
    {
      id: "c1",
      groupId: "g1",
      name: "Counting",
      description: "Counts each frog once",
      maxPoints: 20,
      weight: 20,
      useAutoPointValues: false,
      levels: { developing: { description: "Misses some", pointRange: "8-12" }, exceptional: { description: "Exact", pointRange: 20 } },
      feedbackLibrary: { strengths: ["Careful"], improvements: [], general: ["See the key"] },
      colour: "teal",
    },
    { id: "c2", groupId: null, name: "Notes", maxPoints: "", levels: {} },
  ],
  scoringMode: "custom",
  libraryId: "lib-7",
  exportNote: "kept",
} satisfies JsonObject;

describe("readRubric", () => {
  it("gives back the very rubric, and each of its parts, when nothing needs a change", () => {
    const declared = without(structuredClone(WELL_FORMED), "exportNote");
    const rubric = { ...declared, criteria: [declared.criteria[1]!] };
    expect(readRubric(rubric)).toBe(rubric);
    const shallow = { ...rubric, criteria: [...rubric.criteria, { id: 3, name: "Map" }] };
    const read = readRubric(shallow);
    expect(read.criteria[0]).toBe(rubric.criteria[0]);
    expect(read.rubricLevels).toBe(rubric.rubricLevels);
    expect(read.groups).toBe(rubric.groups);
  });

  it("moves the members it does not know apart once; read again, the rubric is itself", () => {
    const rubric = structuredClone(WELL_FORMED);
    const once = readRubric(rubric);
    expect(once).not.toHaveProperty("exportNote");
    expect(once[UNKNOWN_MEMBERS]).toEqual({ exportNote: "kept" });
    expect(once.criteria[0]![UNKNOWN_MEMBERS]).toEqual({ colour: "teal" });
    expect(once.rubricLevels).toBe(rubric.rubricLevels);
    expect(readRubric(once)).toBe(once);
    expect(asWritten(once)).toEqual(WELL_FORMED);
  });

  it.each<[string, unknown, Record<string, unknown>]>([
    [
      "numbers for names, titles, ids and level keys become texts",
      {
        assignmentInfo: { title: 2031, description: 7, totalPoints: "50" },
        rubricLevels: [{ level: 1, name: 2 }],
        groups: [{ id: 4, name: 5 }],
        criteria: [{ id: 9, groupId: 4, name: 12, description: 3, maxPoints: "10", levels: { 1: { description: 8, pointRange: 4 } } }],
        libraryId: 77,
      },
      {
        assignmentInfo: { title: "2031", description: "7", totalPoints: 50 },
        rubricLevels: [{ level: "1", name: "2" }],
        groups: [{ id: "4", name: "5" }],
        criteria: [{ id: "9", groupId: "4", name: "12", description: "3", maxPoints: 10, levels: { 1: { description: "8", pointRange: 4 } } }],
        libraryId: "77",
      },
    ],
    [
      "entries that are not objects are dropped, from every list and from a criterion's cells",
      {
        assignmentInfo: { title: "T" },
        rubricLevels: [null, "x", 3, { level: "a", name: "A" }],
        overallAchievementLevels: [[], { level: "a", name: "A" }],
        groups: [null, { id: "g", name: "G", levels: ["x", { level: "b", name: "B" }] }],
        criteria: [null, "Voice", { id: "c", name: "C", levels: { a: "Clear", b: null, c: { description: "Kept" } }, feedbackLibrary: { strengths: ["Good", 4, null], improvements: "none" } }],
      },
      {
        assignmentInfo: { title: "T", description: "" },
        rubricLevels: [{ level: "a", name: "A" }],
        overallAchievementLevels: [{ level: "a", name: "A" }],
        groups: [{ id: "g", name: "G", levels: [{ level: "b", name: "B" }] }],
        criteria: [{ id: "c", name: "C", levels: { c: { description: "Kept" } }, feedbackLibrary: { strengths: ["Good", "4"], improvements: [], general: [] } }],
      },
    ],
    [
      "lists and objects that are not of their kind read as their neutral values, or are left out where absence has a meaning",
      { assignmentInfo: "Lab", rubricLevels: { level: "a" }, overallAchievementLevels: "none", groups: { id: "g" }, criteria: "many", scoringMode: 2 },
      { assignmentInfo: DEFAULT_INFO, rubricLevels: [], criteria: [] },
    ],
    [
      "a hand-written rubric without assignment details is graded with the default ones",
      { criteria: [{ id: "c", name: "Voice", maxPoints: 10 }] },
      { assignmentInfo: DEFAULT_INFO, rubricLevels: [], criteria: [{ id: "c", name: "Voice", maxPoints: 10, levels: {} }] },
    ],
    [
      "a scoring mode the program does not know is kept as written",
      { assignmentInfo: { title: "T" }, scoringMode: "percentOfTotal", criteria: [] },
      { assignmentInfo: { title: "T", description: "" }, scoringMode: "percentOfTotal" },
    ],
    [
      "overall levels without keys take the rubric levels' keys by position, unless another overall level has that key",
      {
        rubricLevels: [{ level: "developing" }, { level: "acceptable" }, { level: "exceptional" }, { level: "extra" }],
        overallAchievementLevels: [{ name: "Low", description: "Own low" }, { level: "", name: "Mid" }, { name: "Top" }, { level: "developing", name: "Dev" }],
        criteria: [],
      },
      {
        overallAchievementLevels: [
          { level: "level_1", name: "Low", description: "Own low" },
          { level: "acceptable", name: "Mid" },
          { level: "exceptional", name: "Top" },
          { level: "developing", name: "Dev" },
        ],
      },
    ],
    [
      "overall levels without keys and without rubric levels take level_<position>",
      { overallAchievementLevels: [{ name: "Low" }, { name: "High" }], criteria: [] },
      { rubricLevels: [], overallAchievementLevels: [{ level: "level_1", name: "Low" }, { level: "level_2", name: "High" }] },
    ],
    [
      "an older criterion's title is one of its own fields, shown when it has no name; one that is no text is left out",
      { criteria: [{ id: "c", title: "Voice" }, { id: "d", name: "Tone", title: 5 }] },
      { criteria: [{ id: "c", name: "", title: "Voice", levels: {} }, { id: "d", name: "Tone", levels: {} }] },
    ],
    [
      "a missing criteria list and missing level lists are empty lists; nothing else is filled in",
      { assignmentInfo: { title: "Old session" } },
      { assignmentInfo: { title: "Old session", description: "" }, rubricLevels: [], criteria: [] },
    ],
    [
      "a level without a key takes level_<position>; a group's levels that are no list are none",
      { rubricLevels: [{ name: "Low" }, { level: "", name: "Mid" }, { level: "top", name: "Top" }], groups: [{ id: "g", levels: null }], criteria: [] },
      {
        rubricLevels: [
          { level: "level_1", name: "Low" },
          { level: "level_2", name: "Mid" },
          { level: "top", name: "Top" },
        ],
        groups: [{ id: "g", name: "", levels: [] }],
      },
    ],
    [
      "repeated or missing ids give the later criterion and group ids of their own; blanks around a criterion id go",
      {
        groups: [{ id: "g", name: "First" }, { id: "g", name: "Copy" }, { name: "No id" }],
        criteria: [{ id: " a ", name: "One" }, { id: "a", name: "Two" }, { name: "Three" }, { id: "criterion_1", name: "Four" }, { id: "", name: "Five" }],
      },
      {
        groups: [
          { id: "g", name: "First" },
          { id: "group_1", name: "Copy" },
          { id: "group_2", name: "No id" },
        ],
        criteria: [
          { id: "a", name: "One", levels: {} },
          { id: "criterion_1_2", name: "Two", levels: {} },
          { id: "criterion_2", name: "Three", levels: {} },
          { id: "criterion_1", name: "Four", levels: {} },
          { id: "criterion_4", name: "Five", levels: {} },
        ],
      },
    ],
    [
      "fields of the wrong kind are left out; the empty text of a field being retyped stays",
      {
        rubricLevels: [{ level: "a", name: "A", color: 5, multiplier: "half", points: "" }],
        criteria: [{ id: "c", name: "C", maxPoints: "", weight: null, useAutoPointValues: "no", groupId: { id: "g" }, feedbackLibrary: "none", levels: { a: { description: "x", pointRange: null } } }],
      },
      {
        rubricLevels: [{ level: "a", name: "A", points: "" }],
        criteria: [{ id: "c", name: "C", maxPoints: "", levels: { a: { description: "x" } } }],
      },
    ],
  ])("%s", (_case, value, expected) => {
    const read = readRubric(value);
    for (const [key, part] of Object.entries(expected)) expect(read[key as keyof Rubric], key).toEqual(part);
    if (!("groups" in expected)) expect(read).not.toHaveProperty("groups");
    if (!("overallAchievementLevels" in expected)) expect(read).not.toHaveProperty("overallAchievementLevels");
    if (!("scoringMode" in expected)) expect(read).not.toHaveProperty("scoringMode");
  });

  it("keeps members it does not know, on the rubric, its details, levels, groups, criteria and cells", () => {
    const read = readRubric({
      assignmentInfo: { title: 1, dueDate: "2031-04-01" },
      rubricLevels: [{ level: 2, glyph: "*" }],
      groups: [{ id: 3, icon: "leaf" }],
      criteria: [{ id: 4, colour: "teal", levels: { 2: { description: 5, hint: "h" } } }],
      format: "v2",
    });
    expect(read[UNKNOWN_MEMBERS]).toEqual({ format: "v2" });
    expect(read.assignmentInfo.dueDate).toBe("2031-04-01");
    expect(read.rubricLevels[0]?.[UNKNOWN_MEMBERS]).toEqual({ glyph: "*" });
    expect(read.groups?.[0]?.[UNKNOWN_MEMBERS]).toEqual({ icon: "leaf" });
    expect(asWritten(read.criteria[0])).toMatchObject({ colour: "teal", levels: { 2: { description: "5", hint: "h" } } });
  });

  it("reads again to the same object and leaves its input alone", () => {
    const input = { criteria: [{ id: 1 }, { id: 1 }, null], rubricLevels: [{}], groups: [{}, {}] };
    const copy = structuredClone(input);
    const once = readRubric(input);
    expect(readRubric(once)).toBe(once);
    expect(input).toEqual(copy);
  });

  it.each([null, undefined, 7, "rubric", [WELL_FORMED]])("reads %j as no rubric for the session and as an empty one otherwise", (value) => {
    expect(readRubricOrNull(value)).toBeNull();
    expect(readRubric(value)).toEqual({ assignmentInfo: DEFAULT_INFO, rubricLevels: [], criteria: [] });
  });
});

describe("readRubricFile", () => {
  const text = JSON.stringify(WELL_FORMED, null, 2);
  it.each<[string, unknown, JsonObject | null]>([
    ["a rubric file's text", text, WELL_FORMED],
    ["the text after a byte-order mark", `\ufeff${text}`, WELL_FORMED],
    ["a parsed rubric", WELL_FORMED, WELL_FORMED],
    ["a saved session's rubric", JSON.stringify({ rubric: WELL_FORMED, sessionExport: true }), WELL_FORMED],
    ["text that is not JSON", "{ rubric", null],
    ["a rubric without a criteria list", JSON.stringify({ assignmentInfo: { title: "T" }, rubricLevels: [] }), null],
    ["a session without a rubric", { rubric: null, gradeBook: {} }, null],
    ["a list", [WELL_FORMED], null],
  ])("%s", (_case, file, expected) => {
    expect(asWritten(readRubricFile(file))).toEqual(expected);
  });

  it("reads a hand-written file's criteria like any rubric", () => {
    const read = readRubricFile('{"criteria": [{"id": 1, "name": 2}, {"id": 1}, "x"], "rubricLevels": [null, {"level": 3}]}');
    expect(read?.criteria.map((criterion) => [criterion.id, criterion.name])).toEqual([
      ["1", "2"],
      ["criterion_1", ""],
    ]);
    expect(read?.rubricLevels).toEqual([{ level: "3", name: "" }]);
  });
});
