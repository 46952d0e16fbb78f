import { describe, expect, it } from "vitest";

import { initialSessionWork, type AssessmentWork } from "../assessment/sessionWork";
import type { AssignmentSummary } from "../bridge/projectTypes";
import { UNKNOWN_MEMBERS } from "../json/unknownMembers";
import { readGradebook } from "../model/gradebook/readGradebook";
import { readRubric } from "../model/rubric";
import { criterion, rubric } from "../testing/testRubric";
import { activateAssignment, takeCreatedAssignment, type ActivationInput } from "./assignmentActivation";

type Assignment = ActivationInput["assignment"];

const JUMP: Assignment = { letter: "A", number: 3, name: "Flour Sack Jump", details: null };
const SAVED_DETAILS: AssignmentSummary["details"] = {
  app: "ScoreHarbour",
  letter: "A",
  number: 3,
  name: "Flour Sack Jump",
  version: "1",
  assignmentTitle: "Flour Sack Jump",
  dueWeek: 6,
  clos: [{ id: 1, number: "1", text: "Jump", type: "CLO" }],
};
const WITH_DETAILS: Assignment = { ...JUMP, details: SAVED_DETAILS };

const book = (names: string[], selected: string | null = null) =>
  readGradebook({ projects: names.map((name, index) => ({ id: `g${index + 1}`, name, maxPoints: 100, weight: 10 })), students: [], grades: {}, metadata: { selectedProjectId: selected } });

const ownRubric = readRubric(rubric([criterion("c1", 10)], { assignmentInfo: { title: "My own rubric", description: "", totalPoints: 10 } }));
const libraryRubric = readRubric({ ...rubric([criterion("c2", 20)], { assignmentInfo: { title: "A3: Flour Sack Jump", description: "", totalPoints: 20 } }), libraryId: "lib-7" });
const folderRubric = readRubric(rubric([criterion("c3", 30)], { assignmentInfo: { title: "Flour Sack Jump", description: "", totalPoints: 30 } }));

function work(changes: Partial<AssessmentWork> = {}): AssessmentWork {
  return { ...initialSessionWork(), sharedRubric: ownRubric, ...changes };
}

const named = { assignmentLetter: "A", assignmentNumber: 3, sessionName: "Flour Sack Jump" };

describe("making an assignment active", () => {
  it.each<[string, AssessmentWork, ActivationInput, (after: AssessmentWork, before: AssessmentWork) => void]>([
    ["without details: the info only, the form as it was", work(), { assignment: JUMP, rubric: null }, (after, before) => {
      expect(after.sessionMetadata).toMatchObject(named);
      expect(after.assignmentPromptFormData).toBe(before.assignmentPromptFormData);
      expect(after.sharedRubric).toBe(ownRubric);
    }],
    ["with details: the shown form blanked, then the details without the info keys", work({ assignmentPromptFormData: { topic: "old", assignmentTitle: "Old", rationale: "why", hyperlinks: [{ id: 1, label: "x", url: "y", category: "tool" }] } }), { assignment: WITH_DETAILS, rubric: null }, (after) => {
      const form = after.assignmentPromptFormData;
      expect(form).toMatchObject({ topic: "", assignmentTitle: "Flour Sack Jump", rationale: "", dueWeek: "6", hyperlinks: [], clos: [{ id: 1, number: "1", text: "Jump", type: "CLO" }] });
      expect(form[UNKNOWN_MEMBERS]).toBeUndefined();
    }],
    ["a matching grade item chosen", work({ gradeBook: book(["Quiz", "A3 Flour Sack Jump"]) }), { assignment: JUMP, rubric: null }, (after) => {
      expect(after.gradeBook?.metadata.selectedProjectId).toBe("g2");
    }],
    ["no grade item matching: none chosen", work({ gradeBook: book(["Quiz"], "g1") }), { assignment: JUMP, rubric: null }, (after) => {
      expect(after.gradeBook?.metadata.selectedProjectId).toBeNull();
    }],
    ["the library's rubric taken with its link", work(), { assignment: JUMP, rubric: libraryRubric }, (after) => {
      expect(after.sharedRubric).toEqual(libraryRubric);
      expect(after.sharedRubric?.libraryId).toBe("lib-7");
    }],
    ["the folder's rubric taken", work(), { assignment: JUMP, rubric: folderRubric }, (after) => {
      expect(after.sharedRubric).toEqual(folderRubric);
    }],
    ["no rubric found, or the user kept the current one: the session's stays", work({ gradeBook: book(["A3 Flour Sack Jump"]) }), { assignment: WITH_DETAILS, rubric: null }, (after) => {
      expect(after.sharedRubric).toBe(ownRubric);
      expect(after.gradeBook?.metadata.selectedProjectId).toBe("g1");
    }],
  ])("%s", (_what, before, input, check) => {
    const after = activateAssignment(before, input);
    expect(after).not.toBe(before);
    check(after, before);
    expect(after.drafts).toBe(before.drafts);
    expect(after.classList).toBe(before.classList);
  });

  it("answers the same work when the session already is the assignment's", () => {
    const once = activateAssignment(work({ gradeBook: book(["A3 Flour Sack Jump"]) }), { assignment: WITH_DETAILS, rubric: libraryRubric });
    expect(activateAssignment(once, { assignment: WITH_DETAILS, rubric: null })).toBe(once);
    const plain = activateAssignment(work(), { assignment: JUMP, rubric: null });
    expect(activateAssignment(plain, { assignment: JUMP, rubric: null })).toBe(plain);
  });

  it("keeps the session's letter, number and name where the assignment has none", () => {
    const before = work({ sessionMetadata: { ...work().sessionMetadata, ...named } });
    const after = activateAssignment(before, { assignment: { letter: " ", number: 0, name: "", details: null }, rubric: null });
    expect(after).toBe(before);
  });

  it("fills the form of a new assignment with all of its details, unknown members kept", () => {
    const details = { assignmentTitle: "Bridge", assignmentNumber: "C2", dueNotSet: true, [UNKNOWN_MEMBERS]: { savedDate: "2026", note: "x" } };
    const after = takeCreatedAssignment(work(), { letter: "C", number: 2, name: "Bridge" }, details);
    expect(after.sessionMetadata).toMatchObject({ assignmentLetter: "C", assignmentNumber: 2, sessionName: "Bridge" });
    expect(after.assignmentPromptFormData).toMatchObject({ assignmentTitle: "Bridge", assignmentNumber: "C2", dueNotSet: true, rationale: "" });
    expect(after.assignmentPromptFormData[UNKNOWN_MEMBERS]).toEqual({ savedDate: "2026", note: "x" });
  });
});
