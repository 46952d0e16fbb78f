import { describe, expect, it } from "vitest";

import { fillRubricDefaults, normalizeLevels, normalizeRubricShape } from "./normalize";
import { createDefaultRubric, defaultLevelsForCount, DEFAULT_LEVELS, resizeLevels, type Rubric } from "./rubricModel";

const keys = (list: readonly { level: string }[]) => list.map((level) => level.level);

describe("fillRubricDefaults", () => {
  it("gives the default rubric for an absent or non-object input", () => {
    for (const input of [null, undefined, 7, "rubric", [1, 2]]) {
      const rubric = fillRubricDefaults(input);
      expect(rubric).toEqual(createDefaultRubric());
    }
    const rubric = fillRubricDefaults(null);
    expect(keys(rubric.rubricLevels)).toEqual(keys(DEFAULT_LEVELS));
    expect(rubric.criteria).toHaveLength(1);
    expect(rubric.criteria[0]).toMatchObject({ id: "criterion-1", maxPoints: 20, weight: 20, useAutoPointValues: true, groupId: null });
    expect(Object.keys(rubric.criteria[0]?.levels ?? {})).toHaveLength(7);
  });

  it.each([
    {
      name: "empty rubric levels take the overall levels",
      input: { rubricLevels: [], overallAchievementLevels: [{ level: "a" }, { level: "b" }] },
      check: (rubric: Rubric) => {
        expect(keys(rubric.rubricLevels)).toEqual(["a", "b"]);
        expect(keys(rubric.overallAchievementLevels ?? [])).toEqual(["a", "b"]);
      },
    },
    {
      name: "an assignmentInfo with only a title gets no numbers, only the empty description the page reads",
      input: { assignmentInfo: { title: "Lab" } },
      check: (rubric: Rubric) => expect(rubric.assignmentInfo).toEqual({ title: "Lab", description: "" }),
    },
    {
      name: "texts the page reads are text: titles and names that are missing or numbers, descriptions that are numbers",
      input: {
        assignmentInfo: { totalPoints: 10 },
        rubricLevels: [{ level: "a", name: 5 }, { level: "b" }],
        groups: [{ id: "g", description: null }],
        criteria: [{ id: "a", groupId: "g", description: 7 }, { id: "b", name: 12 }],
      },
      check: (rubric: Rubric) => {
        expect(rubric.assignmentInfo).toEqual({ totalPoints: 10, title: "", description: "" });
        expect(rubric.rubricLevels).toEqual([{ level: "a", name: "5" }, { level: "b" }]);
        expect(rubric.groups?.[0]).toEqual({ id: "g", description: null, name: "" });
        expect(rubric.criteria.map((criterion) => [criterion.name, criterion.description, criterion.groupId])).toEqual([
          ["", "7", "g"],
          ["12", undefined, null],
        ]);
      },
    },
    {
      name: "an assignmentInfo that is no object takes the default",
      input: { assignmentInfo: "Lab" },
      check: (rubric: Rubric) => expect(rubric.assignmentInfo.totalPoints).toBe(100),
    },
    {
      name: "ids are trimmed, repeats and numbers made unique text",
      input: { criteria: [{ id: " a " }, { id: "a" }, { id: 5 }, {}] },
      check: (rubric: Rubric) => {
        const [first, second, third, fourth] = rubric.criteria.map((criterion) => criterion.id);
        expect(first).toBe("a");
        expect(second).toMatch(/^a_[0-9a-z]{4}$/);
        expect(third).toBe("5");
        expect(fourth).toBe("criterion_3");
      },
    },
    {
      name: "entries that are not objects are skipped, lists that are no lists count as empty",
      input: { criteria: "many", groups: { id: "g" }, rubricLevels: [3, { level: "x" }] },
      check: (rubric: Rubric) => {
        expect(rubric.criteria.map((criterion) => criterion.id)).toEqual(["criterion-1"]);
        expect(rubric.groups).toEqual([]);
        expect(keys(rubric.rubricLevels)).toEqual(["x"]);
      },
    },
    {
      name: "a criterion naming a missing group becomes ungrouped; numeric group ids are text",
      input: { groups: [{ id: 4, name: "G" }, null], criteria: [{ id: "a", groupId: "nope" }, { id: "b", groupId: 4 }] },
      check: (rubric: Rubric) => {
        expect(rubric.groups?.map((group) => group.id)).toEqual(["4"]);
        expect(rubric.criteria.map((criterion) => criterion.groupId)).toEqual([null, "4"]);
      },
    },
    {
      name: "a criterion without cells, or with cells that are no object, gets an empty set of cells",
      input: { criteria: [{ id: "a", name: "Voice" }, { id: "b", levels: null }, { id: "c", levels: [1] }] },
      check: (rubric: Rubric) => expect(rubric.criteria.map((criterion) => criterion.levels)).toEqual([{}, {}, {}]),
    },
    {
      name: "level keys are text: a number as text, a missing or empty one level_<n>, in rubric, overall and group levels",
      input: {
        rubricLevels: [{ level: 1, name: "Low" }, { name: "High" }],
        overallAchievementLevels: [{ level: "", name: "Low" }, { level: "top" }],
        groups: [{ id: "g", levels: [{ level: 2 }, "x"] }],
        criteria: [{ id: "a", groupId: "g" }],
      },
      check: (rubric: Rubric) => {
        expect(keys(rubric.rubricLevels)).toEqual(["1", "level_2"]);
        expect(rubric.rubricLevels[0]).toEqual({ level: "1", name: "Low" });
        expect(keys(rubric.overallAchievementLevels ?? [])).toEqual(["level_1", "top"]);
        expect(keys(rubric.groups?.[0]?.levels ?? [])).toEqual(["2"]);
        expect(rubric.criteria[0]?.groupId).toBe("g");
      },
    },
    {
      name: "group levels that are no list count as none, so the group's criteria use the rubric levels",
      input: { groups: [{ id: "g", levels: null }, { id: "h", levels: "x" }, { id: "i" }] },
      check: (rubric: Rubric) => expect(rubric.groups?.map((group) => group.levels)).toEqual([[], [], undefined]),
    },
    {
      name: "a group without an id, or with an earlier group's, gets its own, which no criterion of the input names",
      input: { groups: [{ name: "A" }, { name: "B", id: "" }, { id: "g" }, { id: "g", name: "Copy" }], criteria: [{ id: "a", groupId: "group_0" }, { id: "b", groupId: "g" }] },
      check: (rubric: Rubric) => {
        expect(rubric.groups?.map((group) => group.id)).toEqual(["group_0", "group_1", "g", "group_3"]);
        expect(rubric.criteria.map((criterion) => criterion.groupId)).toEqual([null, "g"]);
      },
    },
    {
      name: "unknown keys, the scoring mode and the library link come along",
      input: { scoringMode: "levelPoints", libraryId: "rubric-1", extra: { kept: true } },
      check: (rubric: Rubric) => expect(rubric).toMatchObject({ scoringMode: "levelPoints", libraryId: "rubric-1", extra: { kept: true } }),
    },
  ])("$name", ({ input, check }) => check(fillRubricDefaults(input)));

  it("answers a rubric that needs nothing as it is, and never changes its input", () => {
    const rubric = createDefaultRubric();
    expect(fillRubricDefaults(rubric)).toBe(rubric);
    const input = { criteria: [{ id: " a " }] };
    const frozen = JSON.stringify(input);
    fillRubricDefaults(input);
    expect(JSON.stringify(input)).toBe(frozen);
  });
});

describe("normalizeRubricShape", () => {
  const rubric = normalizeRubricShape({
    groups: [{ name: "First", order: 0, extra: 1 }, { id: "", levels: [{ level: "x", name: "X" }] }],
    criteria: [
      { id: "a", maxPoints: "12", weight: "heavy", levels: { developing: { description: "ok", pointRange: "5" }, gone: { description: "kept" } }, stray: 1 },
      { id: "b", groupId: "group_1", levels: { x: { description: "x" } }, feedbackLibrary: { strengths: ["s", 3], more: ["m"] } },
    ],
  });

  it("repairs groups with exact keys", () => {
    expect(rubric.groups?.map((group) => group.id)).toEqual(["group_0", "group_1"]);
    expect(rubric.groups?.[0]).toEqual({
      id: "group_0",
      name: "First",
      description: "",
      showTotals: true,
      collapseByDefault: false,
      order: 0,
      levels: DEFAULT_LEVELS.map((level) => ({ ...level })),
    });
    expect(rubric.groups?.[1]?.order).toBe(1);
  });

  it("turns criteria into exact ones, keeping cells of other keys", () => {
    const [first, second] = rubric.criteria;
    expect(Object.keys(first ?? {})).toEqual(["id", "name", "description", "maxPoints", "weight", "useAutoPointValues", "groupId", "levels", "feedbackLibrary"]);
    expect(first).toMatchObject({ maxPoints: 12, weight: 0, groupId: null });
    expect(first?.levels.developing).toEqual({ description: "ok", pointRange: "5" });
    expect(first?.levels.gone).toEqual({ description: "kept" });
    expect(Object.keys(first?.levels ?? {})).toEqual([...keys(DEFAULT_LEVELS), "gone"]);
    // Its group was nulled by the light normaliser: the id only exists after repair.
    expect(second?.groupId).toBeNull();
    expect(second?.feedbackLibrary).toEqual({ strengths: ["s"], improvements: [], general: [] });
  });

  it("fills the overall levels from the rubric levels", () => {
    expect(rubric.overallAchievementLevels).toEqual(normalizeLevels(DEFAULT_LEVELS));
  });
});

describe("normalizeLevels", () => {
  it.each([
    { name: "not a list", list: "x", expected: [] },
    {
      name: "a name only takes the fallback's key, colour and multiplier",
      list: [{ name: "Weak" }],
      expected: [{ level: "incomplete", name: "Weak", description: "", color: "#95a5a6", multiplier: 0, overallComment: "" }],
    },
    {
      name: "beyond the fallback: level_<n>, grey, 0",
      list: [{}, {}],
      fallback: [],
      expected: [1, 2].map((n) => ({ level: `level_${n}`, name: "", description: "", color: "#6b7280", multiplier: 0, overallComment: "" })),
    },
    {
      name: "the overall comment fills the description, points are dropped",
      list: [{ level: "a", overallComment: "Well done", points: 4, multiplier: "high" }],
      fallback: [],
      expected: [{ level: "a", name: "", description: "Well done", color: "#6b7280", multiplier: 0, overallComment: "Well done" }],
    },
  ])("$name", ({ list, fallback, expected }) => {
    expect(normalizeLevels(list, fallback)).toEqual(expected);
  });
});

describe("level counts", () => {
  it("sizes a list to the n highest default levels, carrying what was set", () => {
    expect(keys(defaultLevelsForCount(2))).toEqual(["accomplished", "exceptional"]);
    const named = DEFAULT_LEVELS.map((level) => ({ ...level, name: `My ${level.name}`, points: 3 }));
    const three = resizeLevels(named, 3);
    expect(three.map((level) => [level.level, level.name, level.points])).toEqual([
      ["emerging", "My Emerging", 3],
      ["accomplished", "My Accomplished", 3],
      ["exceptional", "My Exceptional", 3],
    ]);
    expect(resizeLevels(three, 7).map((level) => level.name)).toEqual([...DEFAULT_LEVELS.slice(0, 4).map((level) => level.name), "My Emerging", "My Accomplished", "My Exceptional"]);
  });

  it("gives plain defaults for keys that match none", () => {
    const loose = [{ level: "level_1", name: "One", multiplier: 0 }, { level: "level_2", name: "Two", multiplier: 1 }];
    expect(resizeLevels(loose, 2)).toEqual(defaultLevelsForCount(2));
  });
});
