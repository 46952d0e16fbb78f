// Starting, moving through and resetting the grading of a class, and handing
// a rubric to grading. Pure: each takes the session and answers the next one.

import type { ClassList, GradingProgress, Student } from "../model/class-list/classListTypes";
import type { GradingData, RecordAssignment, RecordCourse } from "../model/grading-record/gradingRecordTypes";
import { fieldsOf, positiveFiniteOr, stringOf } from "../json/jsonValue";
import type { Rubric } from "../model/rubric";
import type { CourseDetails } from "../session/sessionSnapshot";
import { freshRecordFor } from "../model/grading-record/freshRecord";
import { outcome, type Outcome } from "./outcome";
import { emptyGradingSession, newGradingData } from "./sessionRecords";
import type { AssessmentWork } from "./sessionWork";


const firstText = (...values: unknown[]): string => {
  for (const value of values) if (typeof value === "string" && value !== "") return value;
  return "";
};
/** The first of the points that is a number, else 100. */
const firstPoints = (...values: (number | "" | undefined)[]): number => values.find((value): value is number => typeof value === "number") ?? 100;

function studentFields(student: Partial<Student>): GradingData["student"] {
  return { name: stringOf(student.name), id: stringOf(student.id), email: stringOf(student.email) };
}

function withStudent(gradingData: GradingData, student: Partial<Student>): GradingData {
  return { ...gradingData, student: { ...gradingData.student, ...studentFields(student) } };
}

const filled = (value: unknown): boolean => (typeof value === "string" ? value !== "" : Array.isArray(value) ? value.length > 0 : typeof value === "number");

/** A criterion's entry holds work: a level, adjusted points, a comment, images or frame notes (blank entries are none). */
const criterionHoldsWork = (entry: unknown): boolean => {
  const given = fieldsOf(entry);
  return filled(given.selectedLevel) || filled(given.customPoints) || filled(given.customComments) || filled(given.images) || filled(given.frameNotes);
};

const holdsWork = (record: GradingData): boolean =>
  Object.values(fieldsOf(record.rubricGrading)).some(criterionHoldsWork) ||
  Object.values(fieldsOf(record.feedback)).some((value) => typeof value === "string" && value !== "") ||
  (Array.isArray(record.attachments) && record.attachments.length > 0) ||
  (Array.isArray(record.videoLinks) && record.videoLinks.length > 0);

/**
 * The record and drafts once `student` is the current one. The record's marks
 * belong to the student it was for: they are kept as that student's draft when
 * nothing is saved for them (the page may not have been open to save it), and
 * the next student starts without them, so no student is graded with another's
 * marks. A record for nobody in particular keeps its marks.
 */
function movedTo(work: AssessmentWork, student: Student, now: Date): Pick<AssessmentWork, "gradingData" | "drafts"> {
  const record = work.gradingData;
  const before = typeof record.student.id === "string" ? record.student.id : "";
  if (before === "" || before === student.id) return { gradingData: withStudent(record, student), drafts: work.drafts };
  const unsaved = !Object.hasOwn(work.drafts, before) && !Object.hasOwn(work.finalGrades, before) && holdsWork(record);
  const drafts = unsaved ? { ...work.drafts, [before]: { ...record, savedAt: now.toISOString(), type: "draft" as const } } : work.drafts;
  const cleared = freshRecordFor(record, record.student, work.currentLatePolicy.id);
  return { gradingData: withStudent(cleared, student), drafts };
}

function resetProgress<T extends { gradingProgress?: unknown }>(list: T): T {
  if (!Array.isArray(list.gradingProgress)) return list;
  const gradingProgress = list.gradingProgress.map(
    (entry): GradingProgress => ({ ...fieldsOf(entry), status: "not_started", gradeType: null, lastModified: null }),
  );
  return { ...list, gradingProgress };
}

/** A fresh start of grading with the same class list and rubric: no marks, no grades, no current student. */
export function resetGradingState(work: AssessmentWork, now: Date): AssessmentWork {
  const token = now.getTime();
  const classList = work.classList === null ? null : resetProgress(work.classList);
  const sessionList = work.gradingSession.classListData === null ? null : resetProgress(work.gradingSession.classListData);
  const source: RecordAssignment = work.sharedRubric?.assignmentInfo ?? work.sharedCourseDetails?.assignment ?? {};
  const title = firstText(source.title, source.name);
  const points = firstPoints(source.totalPoints, source.maxPoints);
  const base: RecordAssignment = { title, name: title, totalPoints: points, maxPoints: points };
  const course = work.sharedCourseDetails?.course ?? {};
  return {
    ...work,
    drafts: {},
    finalGrades: {},
    currentStudent: null,
    classList,
    gradingSession: { ...emptyGradingSession(), classListData: sessionList },
    gradingData: newGradingData({
      course,
      assignment: { ...base, ...source },
      metadata: { rubricIntegrated: work.sharedRubric !== null, rubricResetToken: token },
    }),
    sharedCourseDetails: work.sharedCourseDetails ?? { course, assignment: base },
    gradingResetToken: token,
  };
}

/** Starts grading the class list at its first student; false when it has no students. */
export function initializeGradingSession(
  work: AssessmentWork,
  classList: ClassList | null | undefined,
  rubric: Rubric | null | undefined,
  now: Date,
): Outcome<boolean> {
  const first = classList?.students[0];
  if (classList === null || classList === undefined || first === undefined) {
    return outcome(work, false, "Cannot initialize grading session: No students found");
  }
  // Marks in the record stay with the student they were given for, as when moving on.
  const { gradingData: moved, drafts } = movedTo(work, first, now);
  let gradingData = moved;
  const course = classList.courseMetadata;
  if (course !== undefined && course !== null) {
    gradingData = {
      ...gradingData,
      course: {
        ...gradingData.course,
        code: stringOf(course.courseCode),
        name: stringOf(course.courseName),
        instructor: firstText(course.instructor, course.professors),
      },
    };
  }
  const info = rubric?.assignmentInfo;
  if (info !== undefined && info !== null) {
    // The record keeps points as a number; a rubric total that reads as none leaves the start value.
    const points = firstPoints(info.totalPoints);
    gradingData = {
      ...gradingData,
      assignment: {
        ...gradingData.assignment,
        title: stringOf(info.title),
        description: stringOf(info.description),
        totalPoints: points,
        maxPoints: points,
      },
    };
  }
  return outcome(
    {
      ...work,
      gradingSession: { active: true, classListData: classList, currentStudentIndex: 0, currentStudent: first, startedAt: now.toISOString() },
      currentStudent: first,
      gradingData,
      drafts,
    },
    true,
  );
}

function moveBy(work: AssessmentWork, step: 1 | -1, now: Date): Outcome<boolean> {
  const session = work.gradingSession;
  const students = session.classListData?.students;
  if (!session.active || students === undefined) return outcome(work, false, "No active grading session");
  const index = session.currentStudentIndex + step;
  if (index >= students.length) return outcome(work, false, "Reached end of student list");
  const student = students[index];
  if (index < 0 || student === undefined) return outcome(work, false, "Already at first student");
  return outcome(
    {
      ...work,
      gradingSession: { ...session, currentStudentIndex: index, currentStudent: student },
      currentStudent: student,
      ...movedTo(work, student, now),
    },
    true,
  );
}

export const nextStudentInSession = (work: AssessmentWork, now = new Date()): Outcome<boolean> => moveBy(work, 1, now);
export const previousStudentInSession = (work: AssessmentWork, now = new Date()): Outcome<boolean> => moveBy(work, -1, now);

export function goToStudentInSession(work: AssessmentWork, student: Student | null | undefined, now = new Date()): AssessmentWork {
  if (student === null || student === undefined) return work;
  const session = work.gradingSession;
  const index = session.classListData?.students.findIndex((entry) => entry.id === student.id) ?? -1;
  return {
    ...work,
    gradingSession: index < 0 ? session : { ...session, currentStudentIndex: index, currentStudent: student },
    currentStudent: student,
    ...movedTo(work, student, now),
  };
}

export interface OpenStudentOptions {
  /** The record takes the rubric's title and total as its assignment's name and points (the roster's Edit and View). */
  assignmentFromRubric: boolean;
}

/** A student opened from the roster or the grade book: the current student, and the Grading Tool shown, in one change. */
export function openStudentForGrading(work: AssessmentWork, student: Student, options: OpenStudentOptions, now = new Date()): AssessmentWork {
  // The class list's own entry, when the student was picked by id elsewhere (a grade book row).
  const listed = work.gradingSession.classListData?.students.find((entry) => entry.id === student.id) ?? work.classList?.students.find((entry) => entry.id === student.id);
  const moved = goToStudentInSession(work, listed ?? student, now);
  const info = work.sharedRubric?.assignmentInfo;
  if (!options.assignmentFromRubric || work.sharedRubric === null) return { ...moved, activeTab: "grading-tool" };
  const assignment = { ...moved.gradingData.assignment, name: stringOf(info?.title), maxPoints: positiveFiniteOr(info?.totalPoints, 100) };
  return { ...moved, gradingData: { ...moved.gradingData, assignment }, activeTab: "grading-tool" };
}

/** The batch stops where it is: the student and the index stay for its resumption. */
export function pauseGrading(work: AssessmentWork): AssessmentWork {
  return work.gradingSession.active ? { ...work, gradingSession: { ...work.gradingSession, active: false } } : work;
}

/** The paused batch goes on at its student, in the Grading Tool. */
export function resumeGrading(work: AssessmentWork): AssessmentWork {
  return { ...work, gradingSession: { ...work.gradingSession, active: true }, activeTab: "grading-tool" };
}

/** The course and assignment of grading with a rubric, and the record that starts it. */
function gradingStart(rubric: Rubric, course: RecordCourse, token: number) {
  const info = rubric.assignmentInfo;
  const title = firstText(info.title, info.name);
  const points = firstPoints(info.totalPoints);
  const assignment: RecordAssignment = { ...info, title, name: title, totalPoints: points, maxPoints: points };
  const gradingData = newGradingData({ course, assignment, metadata: { rubricIntegrated: true, rubricResetToken: token } });
  return { course, assignment, gradingData };
}

function startGradingWith(work: AssessmentWork, rubric: Rubric, gradingData: GradingData): AssessmentWork {
  return {
    ...work,
    sharedRubric: rubric,
    currentStudent: null,
    gradingSession: emptyGradingSession(),
    drafts: {},
    finalGrades: {},
    gradingData,
  };
}

/** The rubric becomes the session's and grading starts over with it; the class list stays. */
export function transferRubricToGrading(work: AssessmentWork, rubric: Rubric | null | undefined, now: Date): AssessmentWork {
  if (rubric === null || rubric === undefined) return work;
  const { course, assignment, gradingData } = gradingStart(rubric, rubric.courseInfo ?? {}, now.getTime());
  return { ...startGradingWith(work, rubric, gradingData), sharedCourseDetails: { course, assignment } };
}

/** As transferRubricToGrading, with the course details given by the caller kept as the session's. */
export function transferRubricToGradingWithDetails(
  work: AssessmentWork,
  rubric: Rubric | null | undefined,
  details: CourseDetails | null | undefined,
  now: Date,
): AssessmentWork {
  if (rubric === null || rubric === undefined) return work;
  const given = details ?? null;
  const course = given?.course ?? rubric.courseInfo ?? {};
  const start = gradingStart(rubric, course, now.getTime());
  return {
    ...startGradingWith(work, rubric, start.gradingData),
    sharedCourseDetails: given ?? work.sharedCourseDetails ?? { course: start.course, assignment: start.assignment },
  };
}
