import { describe, expect, it } from "vitest";

import { BUILT_IN_GRADING_POLICIES } from "../../foundation/policies/gradingScales";
import { finalGradesOf, normalizeGradebook } from "./gradebookModel";
import { classStatisticsOf, gradebookStatistics, itemStatisticsOf, passingThresholdForPolicy } from "./gradebookStatistics";
import { newGradeItem, nextItemName, remainingWeight } from "./gradeItems";
import type { GradeItem } from "./gradebookTypes";

const [diplomaPolicy, degreePolicy] = BUILT_IN_GRADING_POLICIES;

describe("passingThresholdForPolicy", () => {
  it.each<[string, unknown, string, number]>([
    ["a degree policy whose passing rows start at 60", degreePolicy, "Degree", 60],
    ["a diploma policy passes from D at 55", diplomaPolicy, "Diploma", 55],
    ["no policy", null, "Degree", 50],
    ["no policy for a certificate program", null, "Certificate", 60],
    ["rows without a passing one", { gradeScale: [{ alphaGrade: "F", gradePoint: 0, lowPercent: 0 }] }, "degree", 50],
    [
      "rows read by letter, grade point and description",
      {
        gradeScale: [
          { letter: "P", lowPercent: 70 },
          { alphaGrade: "R", gradePoint: 0, lowPercent: 10 },
          { alphaGrade: "f", lowPercent: 5 },
          { alphaGrade: "M", description: "Marginal FAIL", lowPercent: 20 },
          { alphaGrade: "S", minPercentage: 65 },
        ],
      },
      "Degree",
      65,
    ],
  ])("%s", (_name, policy, programType, expected) => {
    expect(passingThresholdForPolicy(policy, programType)).toBe(expected);
  });
});

describe("gradebookStatistics", () => {
  const book = normalizeGradebook({
    projects: [
      { id: "A", name: "A", maxPoints: 100, weight: 50 },
      { id: "B", name: "B", maxPoints: 100, weight: 50 },
      { id: "Z", name: "Zeroes", maxPoints: 100, weight: 0 },
      { id: "E", name: "Empty", maxPoints: 100, weight: 0 },
    ],
    students: [{ id: "s1", name: "Ana" }, { id: "s2", name: "Ben" }, { id: "s3", name: "Cy" }, { id: "s4", name: "Di" }],
    grades: {
      s1: { A: { rawScore: 90, percentage: 90 }, B: { rawScore: 80, percentage: 80 }, Z: { rawScore: 0, percentage: 0 } },
      s2: { A: { rawScore: 45, percentage: 45 }, Z: { rawScore: 0, percentage: 0 } },
      s3: { A: { rawScore: 0, percentage: 0 } },
    },
  });
  const stats = gradebookStatistics(book, finalGradesOf(book, "Degree"), 60);

  it("leaves students at 0 or without a final grade out of the class statistics", () => {
    expect({ ...stats, items: undefined }).toEqual({ classAverage: 65, highest: 85, lowest: 45, passingRate: 50, items: undefined });
  });

  it("counts every entered mark, 0 % included, in an item's statistics", () => {
    expect(stats.items.A).toEqual({ average: 45, highest: 90, lowest: 0, passingRate: 33, gradedCount: 3, totalStudents: 4, stdDev: 36.7 });
    expect(stats.items.Z).toEqual({ average: 0, highest: 0, lowest: 0, passingRate: 0, gradedCount: 2, totalStudents: 4, stdDev: 0 });
    expect(stats.items.E).toBeNull();
  });

  it("is all 0 for a class where nobody has a final grade above 0", () => {
    const none = normalizeGradebook({ ...book, grades: { s3: { A: { rawScore: 0, percentage: 0 } } } });
    expect(gradebookStatistics(none, finalGradesOf(none, "Degree"), 50)).toMatchObject({ classAverage: 0, highest: 0, lowest: 0, passingRate: 0 });
  });
});

describe("new grade items", () => {
  const named = (...names: (string | undefined)[]): GradeItem[] =>
    names.map((name, index) => ({ id: `i${index}`, name: name as string, maxPoints: 100, weight: 0 }));

  it.each<[string, GradeItem[], string]>([
    ["after the highest project number", named("Project 2", "Essay"), "Project 3"],
    ["counting the items when no name has a number", named("Essay"), "Project 2"],
    ["the first item", [], "Project 1"],
    ["the first number in a name", named("Final Project 7 (Project 9)"), "Project 8"],
    ["an item without a name", named(undefined, "Project 4"), "Project 5"],
    ["case matters", named("project 5"), "Project 2"],
  ])("is named %s", (_name, items, expected) => {
    expect(nextItemName(items)).toBe(expected);
  });

  it.each<[number[], number]>([
    [[40, 30], 30],
    [[60, 50], 0],
    [[], 100],
    [[33.3, 33.3, 33.3], 0.1],
    [[12.5, 0.1, 0.2], 87.2],
  ])("with weights %j gets weight %d", (weights, expected) => {
    expect(remainingWeight(weights.map((weight) => ({ weight })))).toBe(expected);
  });

  it("counts bonus weights and reads unreadable ones as 0", () => {
    expect(remainingWeight([{ weight: 50 }, { weight: 10, bonus: true } as GradeItem, { weight: "x" as unknown as number }])).toBe(40);
  });

  it("takes an id no other item holds", () => {
    const now = new Date(1_700_000_000_000);
    const first = newGradeItem([], now);
    expect(first).toEqual({ id: "project_1700000000000", name: "Project 1", maxPoints: 100, weight: 100, created: now.toISOString() });
    expect(newGradeItem([first], now).id).toBe("project_1700000000001");
  });
});

describe("statistics in parts", () => {
  it("gives the class and each item's statistics as the whole does", () => {
    const book = normalizeGradebook({
      projects: [{ id: "lab", maxPoints: 40, weight: 50 }, { id: "essay", maxPoints: 100, weight: 50 }],
      students: [{ id: "s1" }, { id: "s2" }, { id: "s3" }],
      grades: { s1: { lab: { rawScore: 20, percentage: 50 } }, s2: { lab: { rawScore: 40, percentage: 100 }, essay: { rawScore: 0, percentage: 0 } } },
    });
    const finals = finalGradesOf(book, "Degree");
    const whole = gradebookStatistics(book, finals, 50);
    const { items, ...classPart } = whole;
    expect(classStatisticsOf(book, finals, 50)).toEqual(classPart);
    for (const id of ["lab", "essay"]) expect(itemStatisticsOf(book, id, 50)).toEqual(items[id]);
    expect(itemStatisticsOf(book, "none", 50)).toBeNull();
  });
});
