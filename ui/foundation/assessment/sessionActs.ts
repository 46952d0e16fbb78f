// The user's acts on grading that several pages start, declared once for the
// act runner: finalizing, unlocking, moving to another student, the batch's
// start, pause and resumption, its reset and the roster reloaded. Each one
// runs after the work the pages hold back is written, so a move or a grade
// never leaves behind, or carries to another student, what the window shows.

import type { ClassList, Student } from "../model/class-list/classListTypes";
import type { Rubric } from "../model/rubric";
import { declareAct } from "./actRunner";
import * as finalizing from "./finalizing";
import * as grades from "./gradeOperations";
import * as flow from "./gradingFlow";
import { reloadRoster, type RosterReloaded, type RosterUpload } from "./rosterReload";

export const finalizeStudentAct = declareAct<finalizing.FinalizeRequest, finalizing.Finalized>({
  change: (work, request, context) => finalizing.finalizeStudent(work, request, context),
});

export const unlockGradeAct = declareAct<string, boolean>({
  change: (work, studentId, context) => grades.unlockGrade(work, studentId, context),
});

export interface StudentOpening {
  student: Student;
  options: flow.OpenStudentOptions;
}

/** The roster's Edit and View, or a student picked in the grade book. */
export const openStudentAct = declareAct<StudentOpening>({
  change: (work, { student, options }, { now }) => flow.openStudentForGrading(work, student, options, now),
});

export const goToStudentAct = declareAct<Student | null | undefined>({
  change: (work, student, { now }) => flow.goToStudentInSession(work, student, now),
});

export const nextStudentAct = declareAct<void, boolean>({
  change: (work, _input, { now }) => flow.nextStudentInSession(work, now),
});

export const previousStudentAct = declareAct<void, boolean>({
  change: (work, _input, { now }) => flow.previousStudentInSession(work, now),
});

export interface GradingStart {
  classList: ClassList | null | undefined;
  rubric: Rubric | null | undefined;
}

export const initializeGradingAct = declareAct<GradingStart, boolean>({
  change: (work, { classList, rubric }, { now }) => flow.initializeGradingSession(work, classList, rubric, now),
});

export const pauseGradingAct = declareAct({ change: (work) => flow.pauseGrading(work) });

export const resumeGradingAct = declareAct({ change: (work) => flow.resumeGrading(work) });

export const resetGradingAct = declareAct({ change: (work, _input, { now }) => flow.resetGradingState(work, now) });

export const reloadRosterAct = declareAct<RosterUpload, RosterReloaded | null>({
  change: (work, upload, { now }) => reloadRoster(work, upload, now),
});
