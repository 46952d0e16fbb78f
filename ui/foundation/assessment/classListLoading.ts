// Taking a class list workbook into the session: read it, build the list and
// store it together with what follows from it in one change, so that the
// session is never seen with the new list and the old course or grading run.
// Home, the project's background load and the Class Manager all load here.

import { toErrorText } from "../bridge/errorText";
import { buildClassList, readClassListFile, sourceSize, type ClassListSource, type ParsedCourseMetadata } from "../model/class-list/classListReader";
import { IDLE_GRADING_SESSION, type ClassList } from "../model/class-list/classListTypes";
import type { AssessmentStore } from "./assessmentStore";
import type { AssessmentWork } from "./sessionWork";
import { stringOf } from "../json/jsonValue";

/** The grading record's course fields that a loaded class list sets. */
export interface ClassListCourse {
  code: string;
  name: string;
  instructor: string;
  term: string;
}


/** The course as the built list holds it, its defaults ("IMPORTED", "TBD") included. */
export function courseOfList(list: ClassList): ClassListCourse {
  const course = list.courseMetadata ?? {};
  return { code: stringOf(course.courseCode), name: stringOf(course.courseName), instructor: stringOf(course.instructor), term: stringOf(course.term) };
}

/** The course as the sheet gives it, without defaults; the professors stand in for a missing instructor. */
export function courseOfSheet(sheet: ParsedCourseMetadata): ClassListCourse {
  return { code: sheet.courseCode, name: sheet.courseName, instructor: sheet.instructor || sheet.professors, term: sheet.term };
}

/**
 * The session with `list` as its class list, replacing the old one whole: a
 * grading run over a copy of a list ends, and the grading record takes the
 * course. Drafts and final grades stay, kept by student id.
 */
export function withClassList(work: AssessmentWork, list: ClassList, course: ClassListCourse): AssessmentWork {
  const running = work.gradingSession.active || work.gradingSession.classListData !== null;
  const gradingData = { ...work.gradingData, course: { ...work.gradingData.course, ...course } };
  // Students who keep their grades show them in the new list's progress: the store keeps that in the write.
  const loaded = { ...work, classList: list, gradingData };
  if (!running) return loaded;
  return { ...loaded, gradingSession: { ...IDLE_GRADING_SESSION }, currentStudent: null };
}

export type ClassListLoad = { loaded: true; list: ClassList } | { loaded: false; error: string } | { loaded: false; error: null };

export interface ClassListLoadOptions {
  /** Which course the grading record takes: the built list's (with its defaults) or the sheet's own. */
  course: "list" | "sheet";
  /** Take the list only while the session still has no students (the background load); else it answers `error` null. */
  onlyIntoEmpty?: boolean;
  /** The session the load is for (its generation): the list is taken only while the session is still that one; else it answers `error` null. */
  forGeneration?: number;
}

const hasStudents = (work: AssessmentWork): boolean => (work.classList?.students.length ?? 0) > 0;

/** Reads `source` as a class list and stores it in one change; never throws. */
export async function loadClassListInto(store: Pick<AssessmentStore, "get" | "updateWork">, source: ClassListSource, options: ClassListLoadOptions): Promise<ClassListLoad> {
  let list: ClassList;
  let course: ClassListCourse;
  try {
    const parsed = await readClassListFile(source);
    if (!parsed.success) return { loaded: false, error: parsed.error === "" ? "The file could not be read." : parsed.error };
    list = buildClassList(parsed, { name: source.name, size: sourceSize(source) });
    course = options.course === "list" ? courseOfList(list) : courseOfSheet(parsed.courseMetadata);
  } catch (error) {
    return { loaded: false, error: toErrorText(error) };
  }
  if (options.onlyIntoEmpty === true && hasStudents(store.get().work)) return { loaded: false, error: null };
  if (options.forGeneration !== undefined && store.get().sessionGeneration !== options.forGeneration) return { loaded: false, error: null };
  store.updateWork((work) => withClassList(work, list, course));
  return { loaded: true, list };
}
