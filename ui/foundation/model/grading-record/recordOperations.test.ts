import { describe, expect, test } from "vitest";

import { DEFAULT_LATE_POLICY, normalizeLatePolicy } from "../../policies/latePolicy";
import * as ops from "./recordOperations";
import { criterionLevels, finalGradeRecord, gradeTotal, gradingScore, totalScoreOf, withLateOutcome } from "./gradingScore";
import { criterion, LEVELS, record, rubric } from "../../testing/testRubric";

const POLICY = normalizeLatePolicy(DEFAULT_LATE_POLICY);
const RULES = { policy: POLICY, assignmentDetailsDue: "" };

// Levels worth 14, 16 and 18 of 20.
const twenty = criterion("c1", 20, { levels: { dev: { description: "", pointRange: 14 }, pro: { description: "", pointRange: 16 }, exc: { description: "", pointRange: "18 pts" } } });
const R = rubric([twenty]);

describe("the score", () => {
  const graded = (level: string | null, customPoints: number | null = null, metadata = {}) =>
    record({ rubricGrading: { c1: { criterionId: "c1", selectedLevel: level, customPoints } }, metadata });

  test.each([
    ["ungraded", graded(null), { rawScore: 0, finalScore: 0, finalPercentage: 0, percentage: 0, penaltyPercentage: 0 }],
    ["top level", graded("exc"), { rawScore: 18, finalScore: 18, finalPercentage: 90, percentage: 90 }],
    ["adjusted 17.5", graded("pro", 17.5), { rawScore: 17.5, finalScore: 18, finalPercentage: 88, percentage: 90 }],
    ["one day late", graded("pro", 17.5, { lateOverrideDays: 1 }), { finalScore: 14, percentage: 70, penaltyPercentage: 0.2, daysLate: 1 }],
    ["three days late", graded("exc", null, { lateOverrideDays: 5 }), { finalScore: 0, percentage: 0, penaltyPercentage: 1 }],
    ["extension beats the override", graded("pro", 17.5, { lateOverrideDays: 2, hasApprovedExtension: true }), { finalScore: 18, penaltyPercentage: 0, daysLate: 0 }],
    [
      "late by the timestamps, against a date-only due date",
      record({
        rubricGrading: { c1: { criterionId: "c1", selectedLevel: "exc" } },
        assignment: { dueDate: "2026-03-01", dueAt: "" },
        metadata: { submittedAt: "2026-03-02T10:00:00" },
      }),
      { daysLate: 1, finalScore: 14, penaltyPercentage: 0.2 },
    ],
    [
      "a date-only due date shown as 23:59 still counts to the end of the day",
      record({
        rubricGrading: { c1: { criterionId: "c1", selectedLevel: "exc" } },
        assignment: { dueDate: "2026-03-01", dueAt: "2026-03-01T23:59" },
        metadata: { submittedAt: "2026-03-01T23:59:40" },
      }),
      { daysLate: 0, finalScore: 18 },
    ],
    [
      "a due time of its own counts from that time",
      record({
        rubricGrading: { c1: { criterionId: "c1", selectedLevel: "exc" } },
        assignment: { dueDate: "2026-03-01", dueAt: "2026-03-01T12:00" },
        metadata: { submittedAt: "2026-03-01T12:30" },
      }),
      { daysLate: 1, finalScore: 14 },
    ],
  ])("%s", (_name, given, expected) => {
    expect(gradingScore(R, given, RULES)).toMatchObject(expected);
  });

  test("the grade counts against the criteria's points; the rubric total only when they add up to 0", () => {
    expect(gradeTotal(R, record())).toBe(20);
    expect(gradeTotal(rubric([criterion("a", 0)]), record())).toBe(100);
    expect(gradeTotal(rubric([], { assignmentInfo: { title: "", description: "", totalPoints: 0 } }), record({ assignment: { maxPoints: 40 } }))).toBe(40);
  });

  test("no rubric or no criteria scores 0", () => {
    expect(gradingScore(null, record(), RULES)).toMatchObject({ rawScore: 0, finalScore: 0, percentage: 0 });
    expect(gradingScore(rubric([]), record(), RULES)).toMatchObject({ rawScore: 0, finalPercentage: 0 });
  });

  test("a criterion of a group with levels uses them, one without uses the rubric's", () => {
    const groupLevels = [{ level: "y", name: "Yes", multiplier: 1 }, { level: "n", name: "No", multiplier: 0 }];
    const grouped = rubric([criterion("g", 10, { groupId: "G", levels: {} }), criterion("h", 10, { groupId: "E", levels: {} })], {
      groups: [{ id: "G", name: "G", levels: groupLevels }, { id: "E", name: "E", levels: [] }],
    });
    expect(criterionLevels(grouped, grouped.criteria[0])).toBe(groupLevels);
    expect(criterionLevels(grouped, grouped.criteria[1])).toBe(LEVELS);
    const score = gradingScore(grouped, record({ rubricGrading: { g: { criterionId: "g", selectedLevel: "y" }, h: { criterionId: "h", selectedLevel: "exc" } } }), RULES);
    expect(score.rawScore).toBe(19);
  });

  test("the late outcome follows the score and leaves an unchanged record alone", () => {
    const given = graded("pro", 17.5, { lateOverrideDays: 1 });
    const score = gradingScore(R, given, RULES);
    const next = withLateOutcome(given, score);
    expect(next.latePolicy).toMatchObject({ penaltyApplied: true, penaltyPercentage: 0.2, daysLate: 1, policyId: "default", originalScore: 17.5, adjustedScore: 14 });
    expect(withLateOutcome(next, score)).toBe(next);
  });

  test("the final grade carries the total score and the time it was finalised", () => {
    const given = graded("exc");
    const now = new Date("2026-04-01T12:00:00Z");
    const final = finalGradeRecord(given, gradingScore(R, given, RULES), now, true);
    expect(final.totalScore).toEqual({ ...totalScoreOf(gradingScore(R, given, RULES)), rawScore: 18, totalMaxPoints: 20, latePolicyDescription: POLICY.description });
    expect(final.metadata).toMatchObject({ gradedDate: now.toISOString(), rubricIntegrated: true });
  });
});

describe("operations on a criterion", () => {
  const start = record({ rubricGrading: { c1: { criterionId: "c1", selectedLevel: "pro", customPoints: 17, customComments: "<p>k</p>", images: [{ id: "i" }] } } });

  test("choosing another level clears the adjusted points; the same level keeps them", () => {
    expect(ops.chooseLevel(start, "c1", "pro")).toBe(start);
    expect(ops.chooseLevel(start, "c1", "exc").rubricGrading.c1).toMatchObject({ selectedLevel: "exc", customPoints: null, customComments: "<p>k</p>" });
    expect(ops.chooseLevel(record(), "new", "dev").rubricGrading.new).toEqual({ criterionId: "new", selectedLevel: "dev", customComments: "", customPoints: null });
  });

  test("a comment keeps the level and its points", () => {
    expect(ops.setComment(start, "c1", "<p>new</p>").rubricGrading.c1).toMatchObject({ selectedLevel: "pro", customPoints: 17, customComments: "<p>new</p>" });
  });

  test("reset keeps the comment and the images", () => {
    expect(ops.resetCriterion(start, "c1").rubricGrading.c1).toEqual({ criterionId: "c1", selectedLevel: null, customPoints: null, customComments: "<p>k</p>", images: [{ id: "i" }] });
  });

  test.each([
    ["pro", "17", 17],
    ["pro", "30", 17],
    ["pro", "2", 16],
    ["exc", "25", 20],
    ["exc", "3", 18],
    ["exc", "19.5", 19.5],
    ["exc", "", null],
    ["exc", "abc", null],
  ])("adjusting %s to %j stores %j", (level, typed, stored) => {
    const given = record({ rubricGrading: { c1: { criterionId: "c1", selectedLevel: level, customPoints: 5 } } });
    expect(ops.adjustPoints(given, R, twenty, typed).rubricGrading.c1?.customPoints).toBe(stored);
  });

  test("a level whose next level is worth as much gives its own points whatever is typed", () => {
    // Levels worth 4, 4 and 5 of 5 (multipliers 0.7, 0.8, 0.9): the range of the first is 4 to 3.
    const five = criterion("c5", 5);
    const given = record({ rubricGrading: { c5: { criterionId: "c5", selectedLevel: "dev" } } });
    expect(ops.adjustPoints(given, rubric([five]), five, "2").rubricGrading.c5?.customPoints).toBe(4);
    expect(ops.adjustPoints(given, rubric([five]), five, "9").rubricGrading.c5?.customPoints).toBe(4);
  });

  test("adjusting without a level changes nothing", () => {
    const given = record();
    expect(ops.adjustPoints(given, R, twenty, "12")).toBe(given);
  });

  test("a bank comment becomes a bullet of the comment", () => {
    expect(ops.appendBankCommentTo(start, "c1", "- more").rubricGrading.c1?.customComments).toBe("<p>k</p><ul><li><p>more</p></li></ul>");
  });
});

describe("whole records", () => {
  const student = { id: "s2", name: "Bo", email: "bo@x.example" };

  test("a student with nothing saved keeps only the course and assignment", () => {
    const given = record({
      course: { code: "C1" },
      assignment: { name: "Essay" },
      rubricGrading: { c1: { criterionId: "c1", selectedLevel: "pro" } },
      feedback: { general: "g" },
      videoLinks: [{ id: 1 }],
      metadata: { lateOverrideDays: 2, hasApprovedExtension: true, notes: "kept" },
    });
    const next = ops.freshRecordFor(given, student, "late-1");
    expect(next).toMatchObject({ student, course: { code: "C1" }, assignment: { name: "Essay" }, rubricGrading: {}, videoLinks: [], feedback: { general: "" } });
    expect(next.metadata).toMatchObject({ lateOverrideDays: null, hasApprovedExtension: false, submittedAt: "", notes: "kept" });
    expect(next.latePolicy).toMatchObject({ policyId: "late-1", penaltyApplied: false, daysLate: 0 });
  });

  test("the next student after finalising gets blank criteria and the shared course details", () => {
    const given = record({ course: { code: "OLD" }, rubricGrading: { c1: { criterionId: "c1", selectedLevel: "pro" } } });
    const next = ops.recordForNextStudent(given, R, { course: { code: "NEW" } }, student);
    expect(next.rubricGrading).toEqual({ c1: { criterionId: "c1", selectedLevel: null, customComments: "" } });
    expect(next.course.code).toBe("NEW");
    expect(next.latePolicy).toMatchObject({ originalScore: null, adjustedScore: null });
  });

  // A saved grade shown before is what these start from; its score belongs to that student alone.
  const finalised = () =>
    record({ totalScore: { rawScore: 18, finalScore: 18 }, type: "final", finalizedAt: "2026-01-02T00:00:00.000Z", savedAt: "2026-01-01T00:00:00.000Z", metadata: { rubricResetToken: 7 } });
  test.each([
    ["a student with nothing saved", () => ops.freshRecordFor(finalised(), student, "late-1")],
    ["the next student after finalising", () => ops.recordForNextStudent(finalised(), R, null, null)],
    ["a record rebuilt from the session's", () => ops.rebuiltRecord(finalised(), null, R, student)],
  ])("%s carries no saved grade's score, kind or times", (_case, make) => {
    const next = make();
    for (const key of ["totalScore", "type", "finalizedAt", "savedAt"]) expect(next).not.toHaveProperty(key);
  });

  test("following the rubric fills blank entries only when there are none", () => {
    const empty = record({ assignment: { name: "x", maxPoints: 50 } });
    const followed = ops.followRubric(empty, R);
    expect(followed.assignment).toMatchObject({ name: "Essay 1", maxPoints: 100 });
    expect(Object.keys(followed.rubricGrading)).toEqual(["c1"]);
    expect(ops.followRubric(followed, R)).toBe(followed);
    const graded = record({ rubricGrading: { other: { criterionId: "other", selectedLevel: "a" } }, metadata: { rubricIntegrated: true } });
    expect(ops.followRubric(graded, R).rubricGrading).toBe(graded.rubricGrading);
  });

  test("a reset rebuilds the record from the session's", () => {
    const session = record({ course: { code: "C9" }, assignment: { title: "Lab", name: "" }, metadata: { rubricResetToken: 5 } });
    const rebuilt = ops.rebuiltRecord(session, null, R, student);
    expect(rebuilt.assignment).toMatchObject({ name: "Lab", title: "Lab", maxPoints: 100, totalPoints: 100 });
    expect(rebuilt.metadata).toMatchObject({ rubricResetToken: 5 });
    expect(rebuilt.rubricGrading).toEqual({ c1: { criterionId: "c1", selectedLevel: null, customComments: "" } });
  });

  test.each([
    ["a new due date", { dueAt: "2026-01-01T23:59", dueDate: "2026-01-01" }, "2026-02-03", "2026-01-01", { dueAt: "2026-02-03T23:59", dueDate: "2026-02-03" }],
    ["an emptied due time comes back", { dueAt: "", dueDate: "" }, "2026-02-03T09:30", "2026-02-03T09:30", { dueAt: "2026-02-03T09:30", dueDate: "2026-02-03" }],
    ["the same value leaves an edited due time", { dueAt: "2026-02-05T10:00", dueDate: "2026-02-05" }, "2026-02-03", "2026-02-03", { dueAt: "2026-02-05T10:00" }],
    ["no due value", { dueAt: "x" }, "", null, { dueAt: "x" }],
  ])("%s", (_name, assignment, value, lastSeen, expected) => {
    expect(ops.withDueDate(record({ assignment }), value, lastSeen).assignment).toMatchObject(expected);
  });

  test("the session's course fills the fields it has", () => {
    const given = record({ course: { code: "A", name: "Old", instructor: "Kim", evaluator: "Lee", term: "" } });
    expect(ops.withSessionCourse(given, { code: "B", name: "", term: "F26" }).course).toMatchObject({ code: "B", name: "Old", instructor: "Kim", evaluator: "Lee", term: "F26" });
    expect(ops.withSessionCourse(given, { code: "" })).toBe(given);
  });

  test("progress: criteria completed and class finalised", () => {
    const two = rubric([criterion("a", 5), criterion("b", 5), criterion("c", 5)]);
    expect(ops.criteriaCompleted(two, record({ rubricGrading: { a: { criterionId: "a", selectedLevel: "dev" }, b: { criterionId: "b", selectedLevel: null } } }))).toEqual({ done: 1, total: 3, percent: 33 });
    expect(ops.criteriaCompleted(rubric([]), record()).percent).toBe(0);
    const source = {
      students: [{ id: "1" }, { id: "2" }, { id: "" }, { id: "4" }],
      gradingProgress: [{}, { gradeType: "final" }, { status: "completed_final" }, { status: "completed_draft" }],
    };
    expect(ops.classFinalized(source, (id) => id === "1")).toBe(50);
    expect(ops.classFinalized({ students: [] }, () => true)).toBe(0);
  });

  // 23 / 40 × 100 is 57.49999999999999 in floating point; the half still rounds up.
  test.each([
    [1, 8, 13],
    [23, 40, 58],
    [2, 3, 67],
  ])("progress: %i of %i rounds to %i", (done, total, percent) => {
    const ids = Array.from({ length: total }, (_unused, index) => `c${index}`);
    const grading = Object.fromEntries(ids.slice(0, done).map((id) => [id, { criterionId: id, selectedLevel: "dev" }]));
    expect(ops.criteriaCompleted(rubric(ids.map((id) => criterion(id, 5))), record({ rubricGrading: grading })).percent).toBe(percent);
    const students = ids.map((id) => ({ id }));
    expect(ops.classFinalized({ students }, (id) => ids.indexOf(id) < done)).toBe(percent);
  });
});
