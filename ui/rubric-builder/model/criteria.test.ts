import { describe, expect, it } from "vitest";

import {
  addCriterion,
  addGroup,
  criterionHasWriting,
  criterionSections,
  deleteCriterion,
  deleteGroup,
  freshId,
  groupDraft,
  moveCell,
  renameLevel,
  resizeGroupDraft,
  resizeRubricLevels,
  saveGroup,
  setCellText,
  setPointMode,
  typeCellPoints,
  updateCriterionField,
  weightToPoints,
} from "./criteria";
import { createDefaultRubric, DEFAULT_LEVELS, type Rubric } from "./rubricModel";
import { setScoringMode } from "./scoring";

const only = (rubric: Rubric, index = 0) => {
  const criterion = rubric.criteria[index];
  if (criterion === undefined) throw new Error("no criterion");
  return criterion;
};
const points = (rubric: Rubric, index = 0) => Object.values(only(rubric, index).levels).map((cell) => cell.pointRange);

/** Three criteria: two in a group of four levels, one ungrouped. */
function grouped(): { rubric: Rubric; groupId: string } {
  const made = addGroup(createDefaultRubric(), "Lab", 10);
  const groupId = made.id;
  let rubric = saveGroup(made.rubric, resizeGroupDraft(groupDraft(made.rubric, made.rubric.groups![0]!), 4));
  rubric = addCriterion(rubric, groupId, 11).rubric;
  rubric = addCriterion(rubric, groupId, 12).rubric;
  return { rubric, groupId };
}

describe("criteria", () => {
  it.each([
    ["30", 100, 30, 30],
    ["30", 0, 30, 30],
    ["25", 40, 25, 10],
    ["-5", 100, 0, 0],
    ["30", "50", 30, 15],
    ["30", undefined, 30, 30],
  ])("weight %s with total %s gives weight %d and %d points", (typed, totalPoints, weight, maxPoints) => {
    // A hand-written file may leave the total out or give it as a text.
    const rubric = { ...createDefaultRubric(), assignmentInfo: { title: "", description: "", totalPoints } } as Rubric;
    expect(only(weightToPoints(rubric, "criterion-1", typed))).toMatchObject({ weight, maxPoints });
  });

  it("ignores a weight that is not a number", () => {
    const rubric = createDefaultRubric();
    expect(weightToPoints(rubric, "criterion-1", "lots")).toBe(rubric);
  });

  it("switches to custom with the current points and back without them", () => {
    const custom = setPointMode(createDefaultRubric(), "criterion-1", false);
    expect(points(custom)).toEqual([0, 6, 11, 14, 16, 18, 20]);
    expect(only(custom).useAutoPointValues).toBe(false);
    const automatic = setPointMode(custom, "criterion-1", true);
    expect(points(automatic)).toEqual(Array(7).fill(undefined));
  });

  it("typing 9 into an automatic cell makes the criterion custom, keeping the others", () => {
    const typed = typeCellPoints(createDefaultRubric(), "criterion-1", "developing", "9");
    expect(points(typed)).toEqual([0, 6, 9, 14, 16, 18, 20]);
    expect(points(typeCellPoints(typed, "criterion-1", "developing", ""))[2]).toBe("");
    const levelMode = setScoringMode(createDefaultRubric(), "levelPoints");
    expect(typeCellPoints(levelMode, "criterion-1", "developing", "9")).toBe(levelMode);
  });

  it("asks before deleting only what has writing in it", () => {
    const empty = only(createDefaultRubric());
    expect(criterionHasWriting(empty)).toBe(false);
    expect(criterionHasWriting({ ...empty, feedbackLibrary: { strengths: ["x"], improvements: [], general: [] } })).toBe(false);
    expect(criterionHasWriting(only(setCellText(createDefaultRubric(), "criterion-1", "developing", "Some")))).toBe(true);
  });

  it("deleting moves the selection to the next, else the previous; the last one gives way to a fresh default", () => {
    let rubric = addCriterion(createDefaultRubric(), null, 100).rubric;
    rubric = addCriterion(rubric, null, 200).rubric;
    expect(deleteCriterion(rubric, "criterion-1", "criterion-1").selectedId).toBe("criterion-100");
    expect(deleteCriterion(rubric, "criterion-200", "criterion-200").selectedId).toBe("criterion-100");
    expect(deleteCriterion(rubric, "criterion-100", "criterion-200").selectedId).toBe("criterion-200");
    const single = updateCriterionField(createDefaultRubric(), "criterion-1", "name", "Only");
    const result = deleteCriterion(single, "criterion-1", "criterion-1");
    expect(result.rubric.criteria).toEqual(createDefaultRubric().criteria);
  });

  describe.each([
    ["null", null],
    ["a text", "Outstanding work"],
    ["a number", 7],
  ])("a cell a hand-written file gives as %s counts as an empty cell", (_, odd) => {
    const rubric = (): Rubric => {
      const base = createDefaultRubric();
      const criterion = only(base);
      return { ...base, criteria: [{ ...criterion, levels: { ...criterion.levels, developing: odd as never } }] };
    };
    it.each([
      ["typing its text", (rubric: Rubric) => setCellText(rubric, "criterion-1", "developing", "Some"), { description: "Some" }],
      ["typing its points", (rubric: Rubric) => typeCellPoints(rubric, "criterion-1", "developing", "9"), { description: "", pointRange: 9 }],
      ["switching to custom", (rubric: Rubric) => setPointMode(rubric, "criterion-1", false), { description: "", pointRange: 11 }],
      ["switching to automatic", (rubric: Rubric) => setPointMode(rubric, "criterion-1", true), { description: "" }],
    ])("%s", (_, edit, cell) => {
      expect(only(edit(rubric())).levels.developing).toEqual(cell);
    });
    it("asks nothing before deleting it", () => {
      expect(criterionHasWriting(only(rubric()))).toBe(false);
    });
  });

  it("new ids never repeat, even in one millisecond", () => {
    expect(freshId("criterion", 5, new Set(["criterion-5", "criterion-6"]))).toBe("criterion-7");
  });
});

describe("groups", () => {
  it("moving into a group of four keeps the other cells hidden; moving back shows them again", () => {
    const { rubric, groupId } = grouped();
    let moved = setCellText(rubric, "criterion-1", "incomplete", "Nothing handed in");
    moved = setCellText(moved, "criterion-1", "exceptional", "Superb");
    moved = updateCriterionField(moved, "criterion-1", "groupId", groupId);
    const keys = Object.keys(only(moved).levels);
    expect(keys.slice(0, 4)).toEqual(["acceptable", "emerging", "accomplished", "exceptional"]);
    expect(only(moved).levels.exceptional?.description).toBe("Superb");
    const back = updateCriterionField(moved, "criterion-1", "groupId", null);
    expect(Object.keys(only(back).levels).slice(0, 7)).toEqual(DEFAULT_LEVELS.map((level) => level.level));
    expect(only(back).levels.incomplete?.description).toBe("Nothing handed in");
  });

  it("shows sections per group, then Ungrouped; deleting a group ungroups its criteria", () => {
    const { rubric, groupId } = grouped();
    expect(criterionSections(rubric).map((section) => [section.group?.id ?? null, section.criteria.map((entry) => entry.number)])).toEqual([
      [groupId, [2, 3]],
      [null, [1]],
    ]);
    const empty = addGroup(createDefaultRubric(), "", 1).rubric;
    expect(criterionSections(empty).map((section) => section.group?.name ?? null)).toEqual(["", null]);
    const dropped = deleteGroup(rubric, groupId);
    expect(dropped.groups).toEqual([]);
    expect(criterionSections(dropped)).toHaveLength(1);
  });

  it("a new group copies the rubric levels and counts its order", () => {
    const rubric = resizeRubricLevels(createDefaultRubric(), 3);
    const first = addGroup(rubric, "  Theory ", 1);
    const second = addGroup(first.rubric, "Practice", 1);
    expect(second.rubric.groups?.map((group) => [group.id, group.name, group.order, group.levels?.length])).toEqual([
      ["group-1", "Theory", 0, 3],
      ["group-2", "Practice", 1, 3],
    ]);
  });

  it("fewer rubric levels leave the cells in place, so seven again shows their texts", () => {
    const written = setCellText(createDefaultRubric(), "criterion-1", "incomplete", "Nothing handed in");
    const three = resizeRubricLevels(written, 3);
    expect(three.rubricLevels.map((level) => level.level)).toEqual(["emerging", "accomplished", "exceptional"]);
    expect(three.criteria).toBe(written.criteria);
    const seven = resizeRubricLevels(three, 7);
    expect(seven.rubricLevels.map((level) => level.level)).toEqual(DEFAULT_LEVELS.map((level) => level.level));
    expect(only(seven).levels.incomplete?.description).toBe("Nothing handed in");
  });

  it("renaming a level renames the overall level of that key", () => {
    const renamed = renameLevel(createDefaultRubric(), "developing", "Growing");
    expect(renamed.rubricLevels[2]?.name).toBe("Growing");
    expect(renamed.overallAchievementLevels?.[2]?.name).toBe("Growing");
  });
});

describe("moving in the cell dialog", () => {
  it("keeps the column position between criteria and holds it inside the target's levels", () => {
    const { rubric, groupId } = grouped();
    // Display order: criterion-11 and -12 (group, 4 levels), then criterion-1 (7 levels).
    const last = `criterion-12`;
    expect(groupId).toBe("group-10");
    expect(moveCell(rubric, { criterionId: last, levelKey: "exceptional" }, 1, 0)).toEqual({ criterionId: "criterion-1", levelKey: "acceptable" });
    expect(moveCell(rubric, { criterionId: "criterion-1", levelKey: "exceptional" }, -1, 0)).toEqual({ criterionId: last, levelKey: "exceptional" });
    expect(moveCell(rubric, { criterionId: "criterion-1", levelKey: "exceptional" }, 0, 1)).toEqual({ criterionId: "criterion-1", levelKey: "exceptional" });
    expect(moveCell(rubric, { criterionId: "criterion-1", levelKey: "developing" }, 1, 0)).toBeNull();
  });
});
