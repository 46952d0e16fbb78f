import { describe, expect, it } from "vitest";

import { threeStudentList as list } from "../testing/classFixtures";
import type { GradeStatus } from "./gradeOperations";
import { syncGradingProgress } from "./progressSync";

const now = new Date("2026-04-01T10:00:00Z");

describe("progress in step with the saved grades", () => {
  const statuses: Record<string, GradeStatus> = { A: "final", B: "draft" };
  const statusOf = (id: string): GradeStatus => statuses[id] ?? "none";

  it("raises drafts and finals, stamps a missing time, leaves ungraded ones", () => {
    const before = list([
      { status: "pending", gradeType: null, lastModified: null },
      { status: "completed_draft", gradeType: "draft", lastModified: "2026-01-01T00:00:00.000Z" },
      { status: "not_started", gradeType: null, lastModified: null },
    ]);
    const next = syncGradingProgress(before, statusOf, now);
    expect(next[0]).toEqual({ status: "completed_final", gradeType: "final", lastModified: now.toISOString() });
    expect(next[1]).toBe(before.gradingProgress[1]);
    expect(next[2]).toBe(before.gradingProgress[2]);
  });

  it("answers the same list when nothing changed", () => {
    const before = list([
      { status: "completed_final", gradeType: "final", lastModified: "x" },
      { status: "completed_draft", gradeType: "draft", lastModified: "y" },
      { status: "pending", gradeType: null, lastModified: null },
    ]);
    expect(syncGradingProgress(before, statusOf, now)).toBe(before.gradingProgress);
  });

});
