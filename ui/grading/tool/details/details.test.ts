import { describe, expect, test } from "vitest";

import { DEFAULT_LATE_POLICY, normalizeLatePolicy } from "../../../foundation/policies/latePolicy";
import { record } from "../../../foundation/testing/testRubric";
import { timingOptions } from "../side/SidePanels";
import { detailsSummary, dueFieldValue, pullCourseData, withDueField, withMaxPoints } from "./DetailsPanel";
import { INVALID_JSON, INVALID_RUBRIC, gradingRubricFromText } from "./gradingRubricFile";
import { newVideoLink } from "./VideoLinks";
import { videoAddress } from "../../../foundation/editor/videoAddress";

const CLASS = { students: [], gradingProgress: [], courseMetadata: { courseCode: "ENG1", courseName: "English", professors: "Kim", term: "F26", instructor: "" } };

describe("the details panel", () => {
  test("the summary joins what is there", () => {
    const given = record({ student: { name: "Ana", id: "s1" }, assignment: { name: "Essay", dueDate: "2026-03-01" }, course: { code: "ENG1", name: "" } });
    expect(detailsSummary(given, "2026-03-01")).toBe("Ana  \u00b7  s1  \u00b7  Essay  \u00b7  ENG1  \u00b7  Due 2026-03-01");
    expect(detailsSummary(record(), null)).toBe("");
    // A record without a due date of its own shows the one it is graded against.
    expect(detailsSummary(record({ assignment: { name: "Essay" } }), "2026-09-01")).toBe("Essay  \u00b7  Due 2026-09-01");
  });

  test.each<[{ dueAt: string; dueDate: string }, string | null, string]>([
    [{ dueAt: "2026-03-01T10:00", dueDate: "2026-03-01" }, "2026-03-01T10:00", "2026-03-01T10:00"],
    [{ dueAt: "", dueDate: "2026-03-01" }, "2026-03-01", "2026-03-01T23:59"],
    [{ dueAt: "", dueDate: "" }, null, ""],
    [{ dueAt: "", dueDate: "" }, "2026-09-01", "2026-09-01T23:59"],
    [{ dueAt: "", dueDate: "" }, "2026-09-01T09:00", "2026-09-01T09:00"],
  ])("the due field shows %j, graded against %j, as %j", (assignment, graded, value) => expect(dueFieldValue(record({ assignment }), graded)).toBe(value));

  test("the due field sets the time and its date; emptied it keeps the date", () => {
    expect(withDueField(record(), "2026-04-02T09:15").assignment).toMatchObject({ dueAt: "2026-04-02T09:15", dueDate: "2026-04-02" });
    expect(withDueField(record({ assignment: { dueDate: "2026-01-01", dueAt: "2026-01-01T10:00" } }), "").assignment).toMatchObject({ dueAt: "", dueDate: "2026-01-01" });
  });

  test.each([
    ["40", 40],
    ["", 0],
    ["abc", 0],
  ])("max points %j stores %j", (typed, stored) => expect(withMaxPoints(record(), typed).assignment.maxPoints).toBe(stored));

  test("Pull Course Data fills the course and a missing due date, never one that is there", () => {
    const pulled = pullCourseData(record({ course: { code: "OLD", evaluator: "Lee" } }), CLASS, "2026-05-01");
    expect(pulled?.course).toMatchObject({ code: "ENG1", name: "English", instructor: "Kim", term: "F26", evaluator: "Lee" });
    expect(pulled?.assignment).toMatchObject({ dueDate: "2026-05-01", dueAt: "2026-05-01T23:59" });
    const kept = pullCourseData(record({ assignment: { dueDate: "2026-02-02", dueAt: "" } }), CLASS, "2026-05-01");
    expect(kept?.assignment).toMatchObject({ dueDate: "2026-02-02", dueAt: "" });
    expect(pullCourseData(record(), { students: [], gradingProgress: [] }, "")).toBeNull();
  });
});

describe("loading a rubric file", () => {
  test.each([
    ["not json", { error: INVALID_JSON }],
    ['{"assignmentInfo": {}, "criteria": []}', { error: INVALID_RUBRIC }],
    ["[1, 2]", { error: INVALID_RUBRIC }],
    ["null", { error: INVALID_RUBRIC }],
  ])("%j is refused", (text, answer) => expect(gradingRubricFromText(text)).toEqual(answer));

  test("a rubric is taken with its pass/fail wording removed", () => {
    const text = JSON.stringify({ assignmentInfo: { title: "Lab" }, criteria: [], rubricLevels: [{ level: "a", name: "PASS: Good", multiplier: 1 }] });
    const read = gradingRubricFromText(text);
    expect("rubric" in read && read.rubric.rubricLevels[0]?.name).toBe("Good");
  });

  test("each criterion gets an id of its own, so grading one never grades another", () => {
    const text = JSON.stringify({ assignmentInfo: { title: "Lab" }, rubricLevels: [], criteria: [{ id: "a", name: "One" }, { id: "a", name: "Two" }, { name: "Three" }, { name: "Four" }, null] });
    const read = gradingRubricFromText(text);
    const ids = "rubric" in read ? read.rubric.criteria.map((criterion) => criterion.id) : [];
    expect(ids).toHaveLength(4);
    expect(new Set(ids).size).toBe(4);
    expect(ids[0]).toBe("a");
    expect(ids.slice(2)).toEqual(["criterion_2", "criterion_3"]);
  });
});

describe("video links", () => {
  test.each([
    ["  youtu.be/abc  ", "https://youtu.be/abc"],
    ["https://vimeo.com/1", "https://vimeo.com/1"],
    ["javascript:alert(1)", "javascript:alert(1)"],
    ["", ""],
  ])("%j is kept as %j", (typed, stored) => expect(videoAddress(typed)).toBe(stored));

  test("a link without a title is a Video Link", () => {
    expect(newVideoLink("example.org/v", " ", new Date(5))).toMatchObject({ id: 5, url: "https://example.org/v", title: "Video Link" });
  });
});

describe("submission timing", () => {
  test("the default policy's options", () => {
    expect(timingOptions(normalizeLatePolicy(DEFAULT_LATE_POLICY)).map((option) => option.label)).toEqual([
      "On time (use timestamps)",
      "24 hours late (1 day) \u2014 20% penalty",
      "48 hours late (2 days) \u2014 40% penalty",
      "72+ hours late (3+ days) \u2014 100% penalty",
    ]);
  });

  test("the last penalty day takes the plus even below the maximum", () => {
    const policy = normalizeLatePolicy({ penaltiesByDay: { 1: 0.1, 2: 0.25 }, maxLateDays: 5 });
    expect(timingOptions(policy).map((option) => option.days)).toEqual([null, 1, 2]);
    expect(timingOptions(policy)[2]?.label).toBe("48+ hours late (2+ days) \u2014 25% penalty");
  });
});
