import { describe, expect, it } from "vitest";

import {
  applyAssignmentCode,
  assignmentMatchScore,
  bestMatch,
  findGradeItemForSession,
  matchGradeItemForAssignment,
  matchRubricForAssignment,
  parseAssignmentCode,
  sessionTitle,
} from "./codes";

const flourSack = { letter: "A", number: 3, name: "Flour Sack Jump" };
const noCode = { letter: "", number: 0, name: "Flour Sack Jump" };

describe("assignmentMatchScore", () => {
  it.each([
    ["same code and title", flourSack, "A3: Flour Sack Jump", 3],
    ["same title without a code", flourSack, "Flour sack jump", 2],
    ["same code, other title", flourSack, "A3 - Draft", 1],
    ["other code, same title", flourSack, "A4: Flour Sack Jump", 0],
    ["other title without a code", flourSack, "Egg Drop", 0],
    ["leading zeros and lower case", flourSack, "a03 \u00b7 Flour Sack Jump", 3],
    ["an assignment without a code still matches by name", noCode, "Flour Sack Jump", 2],
    ["an assignment without a code: any coded name scores 1", noCode, "B7: Egg Drop", 1],
    ["an assignment without a code: coded same title", noCode, "B7: Flour Sack Jump", 3],
    ["an empty name", flourSack, "", 0],
  ])("%s", (_case, assignment, name, score) => {
    expect(assignmentMatchScore(assignment, [name])).toBe(score);
  });

  it("takes the best of several names", () => {
    expect(assignmentMatchScore(flourSack, ["A4: Other", "Flour Sack Jump", null])).toBe(2);
  });
});

describe("matching items to an assignment", () => {
  const rubric = (name: string, status = "ready", title = name) => ({ name, status, rubric: { assignmentInfo: { title } } });

  it("keeps the earlier of two equally good library rubrics and never matches an archived one", () => {
    const archived = rubric("A3: Flour Sack Jump", "archived");
    const first = rubric("Flour Sack Jump");
    const second = rubric("flour sack jump");
    expect(matchRubricForAssignment([archived, first, second], flourSack)).toBe(first);
  });

  it("scores a library rubric by its rubric's title too", () => {
    const item = rubric("Untitled rubric", "draft", "A3: Flour Sack Jump");
    expect(matchRubricForAssignment([rubric("Flour Sack Jump"), item], flourSack)).toBe(item);
  });

  it("answers null when nothing scores", () => {
    expect(matchRubricForAssignment([rubric("Egg Drop")], flourSack)).toBeNull();
    expect(matchGradeItemForAssignment([{ name: "A4 Egg Drop" }], flourSack)).toBeNull();
    expect(bestMatch([1, 2], () => 0)).toBeNull();
  });

  it("finds the grade item of an assignment by its name, past entries of a hand-made gradebook that are no items", () => {
    const items = [{ name: "Quiz 1" }, { name: "A3 Flour Sack Jump" }];
    expect(matchGradeItemForAssignment(items, flourSack)).toBe(items[1]);
    const handMade = [null, "A3 Flour Sack Jump", ...items] as unknown as { name: string }[];
    expect(matchGradeItemForAssignment(handMade, flourSack)).toBe(items[1]);
    expect(findGradeItemForSession(handMade, { assignmentLetter: "A", assignmentNumber: 3, sessionName: "Flour Sack Jump" })).toBe(items[1]);
  });
});

describe("typed session codes", () => {
  it.each([
    ["a12 - Essay", { letter: "A", number: 12, name: "Essay" }],
    ["  B3: Lab report ", { letter: "B", number: 3, name: "Lab report" }],
    ["J007\u2014Final", { letter: "J", number: 7, name: "Final" }],
    ["C2", { letter: "C", number: 2, name: "" }],
    ["K3 Essay", { letter: null, number: null, name: "K3 Essay" }],
    ["Assignment 3", { letter: null, number: null, name: "Assignment 3" }],
    ["A1234 Essay", { letter: null, number: null, name: "A1234 Essay" }],
    ["", { letter: null, number: null, name: "" }],
  ])("parseAssignmentCode(%j)", (text, expected) => {
    expect(parseAssignmentCode(text)).toEqual(expected);
  });

  it.each([
    [{ assignmentLetter: "B", assignmentNumber: 2, sessionName: "Lab" }, "B2: Lab"],
    [{ assignmentLetter: "B", assignmentNumber: 2, sessionName: "  " }, "B2"],
    [{ assignmentLetter: "", assignmentNumber: Number.NaN, sessionName: "Essay" }, "A1: Essay"],
    [{ assignmentLetter: "C", assignmentNumber: 0, sessionName: "Warm-up" }, "C0: Warm-up"],
    [{ sessionName: "Essay" }, "A1: Essay"],
  ])("sessionTitle(%j) is %j", (metadata, title) => {
    expect(sessionTitle(metadata)).toBe(title);
  });

  it("applies a typed code and name and keeps what was not typed", () => {
    const metadata = { assignmentLetter: "A", assignmentNumber: 1, sessionName: "Old", version: "004" };
    expect(applyAssignmentCode(metadata, "c5 - Poster")).toEqual({ assignmentLetter: "C", assignmentNumber: 5, sessionName: "Poster", version: "004" });
    expect(applyAssignmentCode(metadata, "Poster")).toEqual({ ...metadata, sessionName: "Poster" });
  });

  it("finds the grade item named like the session", () => {
    const items = [{ name: "B2 Lab" }, { name: "b2: lab!" }];
    expect(findGradeItemForSession(items, { assignmentLetter: "B", assignmentNumber: 2, sessionName: "Lab" })).toBe(items[0]);
    expect(findGradeItemForSession(items, { assignmentLetter: "B", assignmentNumber: 3, sessionName: "Lab" })).toBeNull();
  });
});
