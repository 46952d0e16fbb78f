// The operations on a grading record: its criteria entries, and the record a
// student, a reset or a rubric change gives. Pure; each answers the same
// record when nothing changes.

import { fieldsOf, isRecord, nonEmptyText, positiveFiniteOr } from "../../json/jsonValue";
import { freshRecordFor, studentOf, withoutSavedGrade } from "./freshRecord";
import type { Student } from "../class-list/classListTypes";
import type { CriterionGrading, GradingData, SavedGrade } from "./gradingRecordTypes";
import type { Criterion, Rubric } from "../rubric";
import { levelPointRange } from "../../rubric/rubricArithmetic";
import { roundHalfUp } from "../../rubric/roundHalfUp";
import { appendBankComment } from "../../editor/commentHtml";
import { criterionLevels } from "./gradingScore";

export { freshRecordFor, studentOf, withoutSavedGrade };

type Fields = Record<string, unknown>;
const firstText = (...values: unknown[]): string => {
  for (const value of values) {
    const text = nonEmptyText(value);
    if (text !== null) return text;
  }
  return "";
};

export const MAX_IMAGES = 8;
export const MAX_FRAME_NOTES = 20;

export function blankCriterion(criterionId: string): CriterionGrading {
  return { criterionId, selectedLevel: null, customComments: "" };
}

export function blankGrading(rubric: Rubric | null | undefined): GradingData["rubricGrading"] {
  const grading: GradingData["rubricGrading"] = {};
  for (const criterion of Array.isArray(rubric?.criteria) ? rubric.criteria : []) grading[criterion.id] = blankCriterion(criterion.id);
  return grading;
}

function entryOf(record: GradingData, criterionId: string): CriterionGrading {
  const entry = record.rubricGrading[criterionId];
  return entry === undefined ? blankCriterion(criterionId) : { ...entry, criterionId };
}

function withEntry(record: GradingData, entry: CriterionGrading): GradingData {
  return { ...record, rubricGrading: { ...record.rubricGrading, [entry.criterionId]: entry } };
}

// ---- operations on one criterion ----

/** The criterion's record with `change` applied to it (its images, frame notes and the like). */
export function changeCriterion(record: GradingData, criterionId: string, change: (entry: CriterionGrading) => CriterionGrading): GradingData {
  return withEntry(record, { ...change(entryOf(record, criterionId)), criterionId });
}

export function chooseLevel(record: GradingData, criterionId: string, level: string): GradingData {
  const entry = entryOf(record, criterionId);
  if (entry.selectedLevel === level && Object.hasOwn(record.rubricGrading, criterionId)) return record;
  return withEntry(record, { ...entry, selectedLevel: level, customPoints: null });
}

export function setComment(record: GradingData, criterionId: string, html: string): GradingData {
  const entry = entryOf(record, criterionId);
  if (entry.customComments === html) return record;
  return withEntry(record, { ...entry, customComments: html });
}

/** The criterion's level and adjusted points cleared; its comment, images and frame notes stay. */
export function clearCriterionLevel(entry: Partial<CriterionGrading> | null | undefined, criterionId: string): CriterionGrading {
  return { ...(entry ?? {}), criterionId, selectedLevel: null, customPoints: null, customComments: entry?.customComments ?? "" };
}

export function resetCriterion(record: GradingData, criterionId: string): GradingData {
  return withEntry(record, clearCriterionLevel(record.rubricGrading[criterionId], criterionId));
}

/** Typed points, pulled into the level's range; an empty or unreadable field gives the level's own points back. */
export function adjustPoints(record: GradingData, rubric: Rubric, criterion: Criterion, typed: string): GradingData {
  const entry = entryOf(record, criterion.id);
  if (entry.selectedLevel === null || entry.selectedLevel === undefined) return record;
  const value = typed.trim() === "" ? Number.NaN : Number(typed);
  let customPoints: number | null = null;
  if (Number.isFinite(value)) {
    const range = levelPointRange({ criterion, levelKey: entry.selectedLevel, rubricLevels: criterionLevels(rubric, criterion) });
    customPoints = Math.min(range.max, Math.max(range.min, value));
  }
  if (entry.customPoints === customPoints) return record;
  return withEntry(record, { ...entry, customPoints });
}

export function patchCriterion(record: GradingData, criterionId: string, patch: Partial<CriterionGrading>): GradingData {
  return withEntry(record, { ...entryOf(record, criterionId), ...patch, criterionId });
}

export function appendBankCommentTo(record: GradingData, criterionId: string, text: string): GradingData {
  const entry = entryOf(record, criterionId);
  return setComment(record, criterionId, appendBankComment(entry.customComments ?? "", text));
}

export const isGraded = (entry: CriterionGrading | null | undefined): boolean =>
  typeof entry?.selectedLevel === "string" && entry.selectedLevel !== "";

// ---- whole records ----

/** A saved grade in place of the record; the course and assignment stay, they belong to the assignment. */
export function savedRecordFor(record: GradingData, saved: SavedGrade): GradingData {
  return { ...saved, course: record.course, assignment: record.assignment };
}

export interface CourseDetailsLike {
  course?: unknown;
  assignment?: unknown;
}

/** The record for the next student after finalising: every criterion blank, the late outcome zeroed. */
export function recordForNextStudent(record: GradingData, rubric: Rubric | null, details: CourseDetailsLike | null, student: Partial<Student> | null): GradingData {
  const course = isRecord(details?.course) ? { ...record.course, ...details.course } : record.course;
  const assignment = isRecord(details?.assignment) ? { ...record.assignment, ...details.assignment } : record.assignment;
  return {
    ...withoutSavedGrade(record),
    student: studentOf(student),
    course,
    assignment,
    rubricGrading: blankGrading(rubric),
    feedback: { general: "", strengths: "", improvements: "" },
    attachments: [],
    videoLinks: [],
    latePolicy: { ...record.latePolicy, penaltyApplied: false, penaltyPercentage: 0, daysLate: 0, originalScore: null, adjustedScore: null },
    metadata: { ...record.metadata, submittedAt: "", hasApprovedExtension: false, lateOverrideDays: null },
  };
}

/** The record after a rubric change: its name and maximum from the rubric, blank entries when it has none. */
export function followRubric(record: GradingData, rubric: Rubric | null): GradingData {
  if (rubric === null) return record;
  const title = firstText(rubric.assignmentInfo?.title);
  const total = positiveFiniteOr(rubric.assignmentInfo?.totalPoints, null);
  const assignment = { ...record.assignment, ...(title === "" ? {} : { name: title }), ...(total === null ? {} : { maxPoints: total }) };
  const rubricGrading = Object.keys(record.rubricGrading).length === 0 ? blankGrading(rubric) : record.rubricGrading;
  const unchanged =
    assignment.name === record.assignment.name &&
    assignment.maxPoints === record.assignment.maxPoints &&
    record.metadata.rubricIntegrated === true &&
    rubricGrading === record.rubricGrading;
  if (unchanged) return record;
  return { ...record, assignment, rubricGrading, metadata: { ...record.metadata, rubricIntegrated: true } };
}

/** The record rebuilt when the session hands a rubric to grading or resets it. */
export function rebuiltRecord(session: GradingData, details: CourseDetailsLike | null, rubric: Rubric | null, student: Partial<Student> | null): GradingData {
  const sessionAssignment = session.assignment;
  const base = { name: "", title: "", dueDate: "", dueAt: "", maxPoints: 100, totalPoints: 100 };
  const shared = isRecord(details?.assignment) ? details.assignment : base;
  const merged: Fields = { ...shared, ...sessionAssignment };
  const rubricTotal = positiveFiniteOr(rubric?.assignmentInfo?.totalPoints, null);
  const baseFields = fieldsOf(shared);
  const course = Object.keys(session.course).length > 0 ? session.course : isRecord(details?.course) ? details.course : { code: "", name: "", instructor: "", term: "" };
  return {
    ...withoutSavedGrade(session),
    student: studentOf(student),
    course: { ...course },
    assignment: {
      ...merged,
      name: firstText(merged.name, merged.title, baseFields.name),
      title: firstText(merged.title, merged.name, baseFields.title),
      maxPoints: rubricTotal ?? positiveFiniteOr(sessionAssignment.maxPoints, null) ?? positiveFiniteOr(baseFields.maxPoints, 100),
      totalPoints: rubricTotal ?? positiveFiniteOr(sessionAssignment.totalPoints, null) ?? positiveFiniteOr(baseFields.totalPoints, null) ?? positiveFiniteOr(baseFields.maxPoints, 100),
    },
    feedback: { general: "", strengths: "", improvements: "" },
    attachments: [],
    videoLinks: [],
    latePolicy: { penaltyApplied: false, penaltyPercentage: 0, daysLate: 0, policyId: "default", originalScore: null, adjustedScore: null, ...fieldsOf(session.latePolicy) },
    metadata: {
      gradedBy: "",
      gradedDate: "",
      submittedAt: "",
      aiAssisted: false,
      rubricIntegrated: true,
      hasApprovedExtension: false,
      lateOverrideDays: null,
      ...session.metadata,
    },
    rubricGrading: blankGrading(rubric),
  };
}

/** The due time a due value of Assignment Details stands for: a date alone means the end of that day. */
export function dueTimeOf(value: string): string {
  return value.includes("T") ? value : `${value}T23:59`;
}

/** The record's due time and date for a due value of Assignment Details. */
export const dueFieldsOf = (value: string): { dueAt: string; dueDate: string } => ({ dueAt: dueTimeOf(value), dueDate: value.split("T")[0] ?? value });

/** The record with the Assignment Details due value, when it changed since last seen or the record lost its due time. */
export function withDueDate(record: GradingData, value: string, lastSeen: string | null): GradingData {
  if (value === "") return record;
  const due = dueFieldsOf(value);
  if (record.assignment.dueAt === due.dueAt) return record;
  if (value === lastSeen && (record.assignment.dueAt ?? "") !== "") return record;
  return { ...record, assignment: { ...record.assignment, ...due } };
}

const COURSE_FIELDS = ["code", "name", "instructor", "evaluator", "term"] as const;

/** The session's course details laid over the record's, where the session has them. */
export function withSessionCourse(record: GradingData, sessionCourse: unknown): GradingData {
  const course = fieldsOf(sessionCourse);
  const has = ["code", "name", "instructor", "term"].some((key) => firstText(course[key]) !== "");
  if (!has) return record;
  const differs = COURSE_FIELDS.some((key) => firstText(course[key]) !== firstText(record.course[key]));
  if (!differs) return record;
  const next = { ...record.course };
  for (const key of COURSE_FIELDS) if (firstText(course[key]) !== "") next[key] = firstText(course[key]);
  const changed = COURSE_FIELDS.some((key) => next[key] !== record.course[key]);
  return changed ? { ...record, course: next } : record;
}

// ---- progress ----

export function criteriaCompleted(rubric: Rubric | null, record: GradingData): { done: number; total: number; percent: number } {
  const criteria = Array.isArray(rubric?.criteria) ? rubric.criteria : [];
  const done = criteria.filter((criterion) => isGraded(record.rubricGrading[criterion.id])).length;
  return { done, total: criteria.length, percent: criteria.length === 0 ? 0 : roundHalfUp((done / criteria.length) * 100) };
}

export interface ProgressSource {
  students: readonly Partial<Student>[];
  gradingProgress?: readonly unknown[] | undefined;
}

/** The share of students with a final grade, from the grade state or the class list's progress entries. */
export function classFinalized(source: ProgressSource | null, isFinal: (studentId: string) => boolean): number {
  const students = source?.students ?? [];
  if (students.length === 0) return 0;
  const progress = source?.gradingProgress ?? [];
  const count = students.filter((student, index) => {
    const id = typeof student.id === "string" ? student.id : "";
    if (id === "") return false;
    const entry = fieldsOf(progress[index]);
    return isFinal(id) || entry.gradeType === "final" || entry.status === "completed_final";
  }).length;
  return roundHalfUp((count / students.length) * 100);
}
