import { describe, expect, it } from "vitest";

import type { ClassList, Student } from "../model/class-list/classListTypes";
import type { Rubric } from "../model/rubric";
import * as flow from "./gradingFlow";
import { readClassList } from "../model/class-list/readClassList";
import { asWritten } from "../testing/asWritten";
import { emptyGradingSession, newGradingData } from "./sessionRecords";
import { initialSessionWork, type AssessmentWork } from "./sessionWork";

const NOW = new Date("2031-09-01T10:00:00.000Z");

function student(id: string, name: string): Student {
  return { component: "", id, name, email: `${id}@example.edu`, program: "", level: "", campus: "", status: "" };
}

// Read as a class list comes in: the progress entries' `studentId` is a member the program does not know.
const CLASS: ClassList = readClassList({
  students: [student("s1", "Ada Quill"), student("s2", "Ben Moss"), student("s3", "Cy Fern")],
  gradingProgress: [
    { status: "completed_final", gradeType: "final", lastModified: "2031-08-30T09:00:00.000Z", studentId: "s1" },
    { status: "pending", gradeType: null, lastModified: null, studentId: "s2" },
  ],
  courseMetadata: { courseCode: "MUS 1402", courseName: "Harmony", professors: "R. Lark" },
})!;

const RUBRIC = {
  assignmentInfo: { title: "Essay", description: "Write 800 words", totalPoints: 40 },
  rubricLevels: [],
  criteria: [],
  courseInfo: { code: "MUS 1402" },
} as unknown as Rubric;

function grading(): AssessmentWork {
  const started = flow.initializeGradingSession({ ...initialSessionWork(), classList: CLASS }, CLASS, RUBRIC, NOW);
  return started.work;
}

describe("initializeGradingSession", () => {
  it("starts at the first student and fills the record from the class and the rubric", () => {
    const start = { ...initialSessionWork(), classList: CLASS };
    const { work, answer } = flow.initializeGradingSession(start, CLASS, RUBRIC, NOW);
    expect(answer).toBe(true);
    expect(work.gradingSession).toEqual({
      active: true,
      classListData: CLASS,
      currentStudentIndex: 0,
      currentStudent: CLASS.students[0],
      startedAt: NOW.toISOString(),
    });
    expect(work.currentStudent).toBe(CLASS.students[0]);
    expect(work.classList).toBe(CLASS);
    expect(work.gradingData.course).toMatchObject({ code: "MUS 1402", name: "Harmony", instructor: "R. Lark" });
    expect(work.gradingData.assignment).toMatchObject({ title: "Essay", description: "Write 800 words", totalPoints: 40, maxPoints: 40 });
    expect(work.gradingData.student).toEqual({ name: "Ada Quill", id: "s1", email: "s1@example.edu" });
  });

  it.each<[string, ClassList | null]>([
    ["no class list", null],
    ["a class list of zero students", { students: [], gradingProgress: [] }],
  ])("with %s answers false and starts nothing", (_case, list) => {
    const start = initialSessionWork();
    expect(flow.initializeGradingSession(start, list, RUBRIC, NOW)).toEqual({
      work: start,
      answer: false,
      notice: "Cannot initialize grading session: No students found",
    });
  });

  it("takes 100 points when the rubric has no total, and the instructor before the professors", () => {
    const rubric = { ...RUBRIC, assignmentInfo: { title: "Quiz", description: "" } } as unknown as Rubric;
    const list = { ...CLASS, courseMetadata: { instructor: "J. Wren", professors: "R. Lark" } };
    const { work } = flow.initializeGradingSession(initialSessionWork(), list, rubric, NOW);
    expect(work.gradingData.assignment).toMatchObject({ totalPoints: 100, maxPoints: 100 });
    expect(work.gradingData.course).toMatchObject({ code: "", name: "", instructor: "J. Wren" });
  });

  it("marks the record holds for another student stay that student's, and the first student starts without them", () => {
    const marks = { c1: { criterionId: "c1", selectedLevel: "acceptable", customComments: "<p>Strong close</p>" } };
    const before = { ...initialSessionWork(), gradingData: newGradingData({ student: { id: "s3", name: "Cy Fern" }, rubricGrading: marks }) };
    const { work } = flow.initializeGradingSession(before, CLASS, RUBRIC, NOW);
    expect(work.gradingData.student).toMatchObject({ id: "s1" });
    expect(work.gradingData.rubricGrading).toEqual({});
    expect(work.drafts.s3).toMatchObject({ rubricGrading: marks, type: "draft" });
    expect(work.drafts.s1).toBeUndefined();
  });
});

describe("moving between students", () => {
  it("walks forward and back, copying each student into the record", () => {
    const next = flow.nextStudentInSession(grading(), NOW);
    expect(next.answer).toBe(true);
    expect(next.work.gradingSession).toMatchObject({ currentStudentIndex: 1, currentStudent: CLASS.students[1] });
    expect(next.work.currentStudent).toBe(CLASS.students[1]);
    expect(next.work.gradingData.student).toEqual({ name: "Ben Moss", id: "s2", email: "s2@example.edu" });
    const back = flow.previousStudentInSession(next.work, NOW);
    expect(back.work.gradingSession.currentStudentIndex).toBe(0);
  });

  // The record holds marks given to the first student, s1.
  const MARKS = { c1: { criterionId: "c1", selectedLevel: "acceptable" } };
  const marked = (change: Partial<AssessmentWork> = {}, forStudent = "s1"): AssessmentWork => {
    const work = grading();
    return { ...work, ...change, gradingData: { ...work.gradingData, student: { ...work.gradingData.student, id: forStudent }, rubricGrading: MARKS } };
  };
  const SAVED = { ...grading().gradingData, type: "draft" as const, savedAt: "2031-08-30T10:00:00.000Z" };
  // What the page gives a record for a rubric before anything is graded.
  const BLANK = { c1: { criterionId: "c1", selectedLevel: null, customComments: "", customPoints: null, images: [], frameNotes: [] } };
  it.each<[string, AssessmentWork, (work: AssessmentWork) => AssessmentWork, { draft: unknown; marksStay: boolean }]>([
    ["nothing saved for s1: the marks become s1's draft", marked(), (work) => flow.nextStudentInSession(work, NOW).work,
      { draft: expect.objectContaining({ rubricGrading: MARKS, type: "draft", savedAt: NOW.toISOString() }), marksStay: false }],
    ["picked from a list", marked(), (work) => flow.goToStudentInSession(work, CLASS.students[2], NOW),
      { draft: expect.objectContaining({ rubricGrading: MARKS }), marksStay: false }],
    ["s1 has a draft: it stays as it was", marked({ drafts: { s1: SAVED } }), (work) => flow.nextStudentInSession(work, NOW).work,
      { draft: SAVED, marksStay: false }],
    ["s1 has a final grade: no draft is made", marked({ finalGrades: { s1: { ...SAVED, type: "final" } } }), (work) => flow.nextStudentInSession(work, NOW).work,
      { draft: undefined, marksStay: false }],
    ["the same student again keeps the marks", marked(), (work) => flow.goToStudentInSession(work, CLASS.students[0], NOW),
      { draft: undefined, marksStay: true }],
    ["a record for nobody in particular keeps its marks", marked({}, ""), (work) => flow.nextStudentInSession(work, NOW).work,
      { draft: undefined, marksStay: true }],
    ["blank criterion entries are no work: no draft", { ...marked(), gradingData: { ...marked().gradingData, rubricGrading: BLANK } }, (work) => flow.nextStudentInSession(work, NOW).work,
      { draft: undefined, marksStay: false }],
  ])("moving on with marks in the record, %s", (_case, start, move, { draft, marksStay }) => {
    const moved = move(start);
    expect(moved.drafts.s1).toEqual(draft);
    expect(moved.gradingData.rubricGrading).toEqual(marksStay ? start.gradingData.rubricGrading : {});
    expect(moved.gradingData.course).toEqual(start.gradingData.course);
    expect(moved.gradingData.assignment).toEqual(start.gradingData.assignment);
  });

  it.each<[string, (work: AssessmentWork) => AssessmentWork, "next" | "previous", string]>([
    ["on the last student", (work) => flow.goToStudentInSession(work, CLASS.students[2]), "next", "Reached end of student list"],
    ["on the first student", (work) => work, "previous", "Already at first student"],
    ["without an active session", (work) => ({ ...work, gradingSession: emptyGradingSession() }), "next", "No active grading session"],
  ])("%s the move answers false and keeps the student", (_case, prepare, direction, notice) => {
    const start = prepare(grading());
    const result = direction === "next" ? flow.nextStudentInSession(start) : flow.previousStudentInSession(start);
    expect(result).toEqual({ work: start, answer: false, notice });
  });

  it("goes to a student of the list, and takes a student outside it without moving the index", () => {
    const inList = flow.goToStudentInSession(grading(), CLASS.students[2]);
    expect(inList.gradingSession).toMatchObject({ currentStudentIndex: 2, currentStudent: CLASS.students[2] });
    const visitor = student("v1", "Vi Sorrel");
    const outside = flow.goToStudentInSession(grading(), visitor);
    expect(outside.gradingSession.currentStudentIndex).toBe(0);
    expect(outside.currentStudent).toBe(visitor);
    expect(outside.gradingData.student).toEqual({ name: "Vi Sorrel", id: "v1", email: "v1@example.edu" });
    const unchanged = grading();
    expect(flow.goToStudentInSession(unchanged, null)).toBe(unchanged);
  });
});

describe("opening a student for grading", () => {
  it.each<[string, boolean, Rubric | null, object]>([
    ["from the roster: the rubric's title and total become the record's assignment", true, RUBRIC, { name: "Essay", maxPoints: 40 }],
    ["from the roster with a rubric of no total: 100 points", true, { ...RUBRIC, assignmentInfo: { title: "Essay", description: "" } }, { name: "Essay", maxPoints: 100 }],
    ["from the grade book: the record's assignment stays", false, RUBRIC, { title: "Essay", maxPoints: 40 }],
  ])("%s", (_case, assignmentFromRubric, rubric, assignment) => {
    const before = { ...grading(), sharedRubric: rubric, activeTab: "class-manager" as const };
    // Picked by id elsewhere: the class list's own entry becomes the current student.
    const work = flow.openStudentForGrading(before, { ...student("s2", "B. Moss"), email: "" }, { assignmentFromRubric }, NOW);
    expect(work.currentStudent).toBe(CLASS.students[1]);
    expect(work.gradingSession.currentStudentIndex).toBe(1);
    expect(work.activeTab).toBe("grading-tool");
    expect(work.gradingData.student.id).toBe("s2");
    expect(work.gradingData.assignment).toMatchObject(assignment);
  });
});

describe("pausing and resuming the batch", () => {
  it("keeps the student and the index, and resumes in the Grading Tool", () => {
    const moved = flow.nextStudentInSession(grading(), NOW).work;
    const paused = flow.pauseGrading({ ...moved, activeTab: "class-manager" });
    expect(paused.gradingSession).toMatchObject({ active: false, currentStudentIndex: 1, currentStudent: CLASS.students[1] });
    expect(flow.pauseGrading(paused)).toBe(paused);
    const resumed = flow.resumeGrading(paused);
    expect(resumed.gradingSession).toMatchObject({ active: true, currentStudentIndex: 1 });
    expect(resumed.activeTab).toBe("grading-tool");
  });
});

describe("resetGradingState", () => {
  it("clears marks and grades, resets progress in both lists and keeps the class list", () => {
    const start: AssessmentWork = {
      ...grading(),
      sharedRubric: RUBRIC,
      drafts: { s1: { ...newGradingData(), type: "draft" } },
      finalGrades: { s2: { ...newGradingData(), type: "final" } },
    };
    const work = flow.resetGradingState(start, NOW);
    const reset = [
      { status: "not_started", gradeType: null, lastModified: null, studentId: "s1" },
      { status: "not_started", gradeType: null, lastModified: null, studentId: "s2" },
    ];
    expect(work.drafts).toEqual({});
    expect(work.finalGrades).toEqual({});
    expect(work.currentStudent).toBeNull();
    expect(asWritten(work.classList?.gradingProgress)).toEqual(reset);
    expect(work.classList?.students).toBe(CLASS.students);
    expect(asWritten(work.gradingSession)).toEqual(asWritten({ ...emptyGradingSession(), classListData: { ...CLASS, gradingProgress: reset } }));
    expect(work.gradingResetToken).toBe(NOW.getTime());
    expect(work.gradingData.assignment).toMatchObject({ title: "Essay", name: "Essay", totalPoints: 40, maxPoints: 40 });
    expect(work.gradingData.metadata).toMatchObject({ rubricIntegrated: true, rubricResetToken: NOW.getTime() });
    expect(work.sharedCourseDetails).toEqual({ course: {}, assignment: { title: "Essay", name: "Essay", totalPoints: 40, maxPoints: 40 } });
  });

  it("without a rubric takes the course details' assignment, by name and maximum, and keeps the details", () => {
    const details = { course: { code: "ART 1010" }, assignment: { name: "Portfolio", maxPoints: 25 } };
    const work = flow.resetGradingState({ ...initialSessionWork(), sharedCourseDetails: details }, NOW);
    expect(work.gradingData.course).toMatchObject({ code: "ART 1010" });
    expect(work.gradingData.assignment).toMatchObject({ title: "Portfolio", name: "Portfolio", totalPoints: 25, maxPoints: 25 });
    expect(work.gradingData.metadata.rubricIntegrated).toBe(false);
    expect(work.sharedCourseDetails).toBe(details);
  });
});

describe("handing a rubric to grading", () => {
  const busy: AssessmentWork = {
    ...grading(),
    drafts: { s1: { ...newGradingData(), type: "draft" } },
  };

  it("transferRubricToGrading starts over with the rubric and keeps the class list", () => {
    const work = flow.transferRubricToGrading(busy, RUBRIC, NOW);
    expect(work.sharedRubric).toBe(RUBRIC);
    expect(work.drafts).toEqual({});
    expect(work.gradingSession).toEqual(emptyGradingSession());
    expect(work.currentStudent).toBeNull();
    expect(work.classList).toBe(busy.classList);
    expect(work.gradingData.course).toMatchObject({ code: "MUS 1402" });
    expect(work.gradingData.metadata).toMatchObject({ rubricIntegrated: true, rubricResetToken: NOW.getTime() });
    expect(work.sharedCourseDetails).toEqual({
      course: { code: "MUS 1402" },
      assignment: { title: "Essay", name: "Essay", description: "Write 800 words", totalPoints: 40, maxPoints: 40 },
    });
    expect(flow.transferRubricToGrading(busy, null, NOW)).toBe(busy);
  });

  it.each<[string, AssessmentWork["sharedCourseDetails"], object | undefined, string]>([
    ["given details win", null, { course: { code: "ART 1010" }, assignment: {} }, "ART 1010"],
    ["the earlier details stay without new ones", { course: { code: "OLD 1" }, assignment: {} }, undefined, "MUS 1402"],
    ["without either the new record's course and assignment", null, undefined, "MUS 1402"],
  ])("transferRubricToGradingWithDetails: %s", (_case, previous, details, courseCode) => {
    const work = flow.transferRubricToGradingWithDetails(
      { ...busy, sharedCourseDetails: previous },
      RUBRIC,
      details as AssessmentWork["sharedCourseDetails"],
      NOW,
    );
    expect(work.gradingData.course).toMatchObject({ code: courseCode });
    expect(work.sharedCourseDetails).toEqual(details ?? previous ?? { course: { code: "MUS 1402" }, assignment: expect.objectContaining({ title: "Essay" }) as unknown });
  });
});
