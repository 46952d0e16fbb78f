import { describe, expect, it } from "vitest";

import { classStatisticsOf, gradebookStatistics, itemStatisticsOf, passingThresholdForPolicy } from "../../foundation/model/gradebook/gradebookStatistics";
import { BUILT_IN_GRADING_POLICIES } from "../../foundation/policies/gradingScales";
import { finalGradesOf, normalizeGradebook } from "./gradebookModel";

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

  it("counts a real 0 % final grade in the class statistics and leaves a student without any mark out", () => {
    // Ana 85, Ben 45, Cy a real 0; Di has no mark.
    expect({ ...stats, items: undefined }).toEqual({ classAverage: 43, highest: 85, lowest: 0, passingRate: 33, items: undefined });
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
