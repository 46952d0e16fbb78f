import { describe, expect, it } from "vitest";

import type { GradeStatus } from "../foundation/assessment/gradeOperations";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { rosterStudent, threeStudentList } from "../foundation/testing/classFixtures";
import { classGradingCounts, studentCount } from "./classRoster";

const s = rosterStudent;

const list = threeStudentList;

describe("progress in step with the saved grades", () => {
  const statuses: Record<string, GradeStatus> = { A: "final", B: "draft" };
  const statusOf = (id: string): GradeStatus => statuses[id] ?? "none";

  it("counts skip not-started students and round the percentage", () => {
    const counts = classGradingCounts(
      list([
        { status: "completed_final", gradeType: "final", lastModified: null },
        { status: "not_started", gradeType: null, lastModified: null },
        { status: "pending", gradeType: null, lastModified: null },
      ]),
      statusOf,
    );
    expect(counts).toEqual({ final: 1, draft: 0, completed: 1, total: 3, percentage: 33 });
    expect(classGradingCounts(null, statusOf).percentage).toBe(0);
    // 23 of 40 is 57.49999… in binary: halves still go up, as everywhere else.
    const forty: ClassList = {
      students: Array.from({ length: 40 }, (_, index) => s(`S${index}`, `Student ${index}`)),
      gradingProgress: Array.from({ length: 40 }, () => ({ status: "pending", gradeType: null, lastModified: null })),
    };
    expect(classGradingCounts(forty, (id) => (Number(id.slice(1)) < 23 ? "final" : "none")).percentage).toBe(58);
  });
});

describe("the roster count", () => {
  it.each([[0, "0 students"], [1, "1 student"], [2, "2 students"]])("%i gives %s", (count, expected) => {
    expect(studentCount(count)).toBe(expected);
  });
});
