import { describe, expect, it } from "vitest";

import { initialSessionWork, type AssessmentWork } from "../foundation/assessment/sessionWork";
import type { ClassList, GradingProgress } from "../foundation/model/class-list/classListTypes";
import { threeStudentList } from "../foundation/testing/classFixtures";
import { criterion, rubric } from "../foundation/testing/testRubric";
import { chooseClassProgram, classProgramType, NO_STUDENTS_TO_GRADE, RUBRIC_NEEDED, startBatchGrading } from "./classManagerActs";

const NOW = new Date("2031-05-06T07:08:09.000Z");
const PENDING: GradingProgress = { status: "pending", gradeType: null, lastModified: null };
const withClass = (classList: ClassList | null, extra: Partial<AssessmentWork> = {}): AssessmentWork => ({ ...initialSessionWork(), classList, ...extra });

describe("the class's program type", () => {
  const CLASS = { ...threeStudentList([PENDING, PENDING, PENDING]), courseMetadata: { courseCode: "ART101", programType: "Diploma" } };

  it.each<[string, string, string]>([
    ["a type is stored as the class list names it", "degree", "Degree"],
    ["no type counts as Degree", "", "Degree"],
    ["another known type", "Graduate Certificate", "Graduate Certificate"],
  ])("%s", (_case, choice, programType) => {
    const before = withClass(CLASS);
    const after = chooseClassProgram(before, choice);
    expect(after.answer).toBe(programType);
    expect(after.work).toEqual({ ...before, classList: { ...CLASS, courseMetadata: { ...CLASS.courseMetadata, programType } } });
    expect(after.work.gradeBook).toBe(before.gradeBook);
  });

  it.each<[string, AssessmentWork]>([
    ["the type the class already has", withClass(CLASS)],
    ["no class list", withClass(null)],
  ])("%s is no change", (_case, before) => {
    expect(chooseClassProgram(before, "Diploma").work).toBe(before);
  });
});

describe("the program type the page applies", () => {
  const listOf = (programType?: string): ClassList => ({ ...threeStudentList([]), courseMetadata: programType === undefined ? {} : { programType } });
  it.each<[string, ClassList | null, string | null, Record<string, string>, string]>([
    ["the class list's, normalised", listOf("diploma"), "Degree", { Degree: "p1" }, "Diploma"],
    ["the stored selection when the list names none", listOf(), "certificate", { Degree: "p1" }, "Certificate"],
    ["the first program default when nothing is stored", listOf(""), null, { Diploma: "p2", Degree: "p1" }, "Diploma"],
    ["Degree without a list, a selection or defaults", null, null, {}, "Degree"],
  ])("%s", (_case, list, stored, defaults, programType) => {
    expect(classProgramType(list, stored, defaults)).toBe(programType);
  });
});

describe("starting batch grading", () => {
  const RUBRIC = rubric([criterion("c1", 10)], { assignmentInfo: { title: "Essay 2", description: "", totalPoints: 10 } });
  const CLASS = { ...threeStudentList([PENDING, PENDING, PENDING]), courseMetadata: { courseCode: "ART101", courseName: "Drawing", instructor: "Dr. Vale", term: "Fall" } };

  it("starts the run at the first student and shows the Grading Tool in one change, naming the evaluator the record had", () => {
    const before = withClass(CLASS, { sharedRubric: RUBRIC, gradingData: { ...initialSessionWork().gradingData, course: { evaluator: "M. Roe" } } });
    const after = startBatchGrading(before, NOW);
    expect(after.work.gradingSession).toEqual({ active: true, classListData: CLASS, currentStudentIndex: 0, currentStudent: CLASS.students[0], startedAt: NOW.toISOString() });
    expect(after.work.currentStudent?.id).toBe("A");
    expect(after.work.activeTab).toBe("grading-tool");
    expect(after.work.gradingData.course).toMatchObject({ code: "ART101", name: "Drawing", instructor: "Dr. Vale" });
    expect(after.work.gradingData.student).toMatchObject({ id: "A", name: "Ann" });
    expect(after.answer.split("\n")).toEqual([
      "\ud83c\udfaf Batch Grading Started!", "", "Rubric: Essay 2", "Students: 3", "Course: ART101 - Drawing",
      "Course Professor: Dr. Vale", "Course Evaluator: M. Roe", "Term: Fall", "", "Starting with: Ann",
    ]);
  });

  it.each<[string, AssessmentWork, string]>([
    ["no class list", withClass(null, { sharedRubric: RUBRIC }), NO_STUDENTS_TO_GRADE],
    ["a class without students", withClass({ students: [], gradingProgress: [] }, { sharedRubric: RUBRIC }), NO_STUDENTS_TO_GRADE],
    ["no rubric", withClass(CLASS), RUBRIC_NEEDED],
  ])("with %s is no change and says why", (_case, before, message) => {
    const after = startBatchGrading(before, NOW);
    expect(after.work).toBe(before);
    expect(after.answer).toBe(message);
  });
});
