// The whole grading session as one JSON object, used for the autosaved
// workspace, session documents and session JSON exports. The key order of
// the object is the order of the text.

import type { JsonValue } from "../json/jsonValue";
import { isRecord } from "../json/jsonValue";
import type { UnknownMembers } from "../json/unknownMembers";
import type { ClassList, GradingSession, Student } from "../model/class-list/classListTypes";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import type { AiPromptFormData } from "../model/aiPromptForm";
import type { AssignmentDetails } from "../model/assignmentDetails";
import type { GradingData, RecordAssignment, RecordCourse, SavedGrade } from "../model/grading-record/gradingRecordTypes";
import type { Rubric } from "../model/rubric";
import type { LatePolicy } from "../policies/latePolicy";
import { padVersion, parseSessionCode, sessionCode, type SessionMetadata } from "./sessionCode";

/** The course and assignment a grading session is about, taken into each new record. */
export interface CourseDetails extends UnknownMembers {
  student?: Partial<Student>;
  course: RecordCourse;
  assignment: RecordAssignment;
}

export interface RubricFormAssignment extends UnknownMembers {
  title?: string;
  description?: string;
  dueDate?: string;
  totalPoints?: number;
  passingThreshold?: number;
}

/** The rubric generator's form: its criteria are carried as written. */
export interface RubricFormData extends UnknownMembers {
  course: RecordCourse;
  assignment: RubricFormAssignment;
  criteria: JsonValue[];
}

/** The work members a snapshot holds under the session state's own names. */
interface CarriedWork {
  gradingData: GradingData;
  classList: ClassList | null;
  currentStudent: Student | null;
  gradingSession: GradingSession;
  rubricFormData: RubricFormData;
  aiPromptFormData: AiPromptFormData;
  /** The Assignment Details record as far as it was filled in; the page shows the default record under it. */
  assignmentPromptFormData: Partial<AssignmentDetails>;
  drafts: Record<string, SavedGrade>;
  finalGrades: Record<string, SavedGrade>;
  courseLatePolicies: Record<string, LatePolicy>;
  currentLatePolicy: LatePolicy;
  customLatePolicies: LatePolicy[];
  gradingResetToken: number;
  gradeBook: Gradebook | null;
  activeTab: string;
  sessionExpirationEnabled: boolean;
}

/** The members of the session state that make up the work. */
export interface SessionWork extends CarriedWork {
  sharedRubric: Rubric | null;
  sharedCourseDetails: CourseDetails | null;
}

export interface SessionSnapshot extends CarriedWork {
  rubric: Rubric | null;
  courseDetails: CourseDetails | null;
  assignmentLetter: string;
  assignmentNumber: number;
  sessionName: string;
  sessionVersion: string;
  exportDisplayName: string;
  exportedAt: string;
  version: string;
  sessionExport: true;
}

/** The snapshot's work members in the file's key order; the session details follow them. */
export const SNAPSHOT_WORK_MEMBERS = [
  "rubric",
  "courseDetails",
  "gradingData",
  "classList",
  "currentStudent",
  "gradingSession",
  "rubricFormData",
  "aiPromptFormData",
  "assignmentPromptFormData",
  "drafts",
  "finalGrades",
  "courseLatePolicies",
  "currentLatePolicy",
  "customLatePolicies",
  "gradingResetToken",
  "gradeBook",
  "activeTab",
  "sessionExpirationEnabled",
] as const satisfies readonly (keyof SessionSnapshot)[];

/** The session details that follow the work members, in the file's key order. */
export const SNAPSHOT_DETAIL_MEMBERS = [
  "assignmentLetter",
  "assignmentNumber",
  "sessionName",
  "sessionVersion",
  "exportDisplayName",
  "exportedAt",
  "version",
  "sessionExport",
] as const satisfies readonly (keyof SessionSnapshot)[];

/** Whether a JSON object carries at least one member of a snapshot: what makes it a session file. */
export function hasSnapshotMember(value: object): boolean {
  return [...SNAPSHOT_WORK_MEMBERS, ...SNAPSHOT_DETAIL_MEMBERS].some((key) => Object.hasOwn(value, key));
}

export interface SnapshotOptions {
  exportedAt?: string;
  version?: string;
}

export function buildSessionSnapshot(state: SessionWork, metadata: SessionMetadata, options: SnapshotOptions = {}): SessionSnapshot {
  const number = metadata.assignmentNumber;
  return {
    rubric: state.sharedRubric,
    courseDetails: state.sharedCourseDetails,
    gradingData: state.gradingData,
    classList: state.classList,
    currentStudent: state.currentStudent,
    gradingSession: state.gradingSession,
    rubricFormData: state.rubricFormData,
    aiPromptFormData: state.aiPromptFormData,
    assignmentPromptFormData: state.assignmentPromptFormData,
    drafts: state.drafts,
    finalGrades: state.finalGrades,
    courseLatePolicies: state.courseLatePolicies,
    currentLatePolicy: state.currentLatePolicy,
    customLatePolicies: state.customLatePolicies,
    gradingResetToken: state.gradingResetToken,
    gradeBook: state.gradeBook,
    activeTab: state.activeTab,
    sessionExpirationEnabled: state.sessionExpirationEnabled,
    assignmentLetter: metadata.assignmentLetter === "" ? "A" : metadata.assignmentLetter,
    assignmentNumber: typeof number === "number" && Number.isFinite(number) ? number : 1,
    sessionName: metadata.sessionName,
    sessionVersion: padVersion(metadata.version),
    exportDisplayName: sessionCode(metadata),
    exportedAt: options.exportedAt ?? new Date().toISOString(),
    version: options.version ?? "2.0",
    sessionExport: true,
  };
}

// The token and the switch are kept only when typed; every other member is copied unchecked.
type TypedMember = "gradingResetToken" | "sessionExpirationEnabled";
type CopiedMember = Exclude<(typeof SNAPSHOT_WORK_MEMBERS)[number], TypedMember>;
const COPIED_MEMBERS = SNAPSHOT_WORK_MEMBERS.filter(
  (key): key is CopiedMember => key !== "gradingResetToken" && key !== "sessionExpirationEnabled",
);

/**
 * A snapshot read back: each member as the file holds it, unchecked (the
 * session state applies and normalises only what is present), and absent
 * when the key is absent.
 */
export type SnapshotReading = { [Member in CopiedMember]?: JsonValue } & {
  gradingResetToken?: number;
  sessionExpirationEnabled?: boolean;
  sessionMetadata: SessionMetadata | null;
};

const present = (value: unknown): boolean => value !== undefined && value !== null && value !== "";

function readMetadata(source: Record<string, unknown>): SessionMetadata | null {
  const { assignmentLetter, assignmentNumber, sessionName, sessionVersion, exportDisplayName } = source;
  if (present(assignmentLetter) || present(sessionVersion) || present(sessionName)) {
    return {
      assignmentLetter: typeof assignmentLetter === "string" && assignmentLetter !== "" ? assignmentLetter : "A",
      assignmentNumber: typeof assignmentNumber === "number" && Number.isFinite(assignmentNumber) ? assignmentNumber : 1,
      sessionName: typeof sessionName === "string" ? sessionName : "",
      version: padVersion(sessionVersion),
    };
  }
  if (exportDisplayName !== undefined) return parseSessionCode(exportDisplayName);
  return null;
}

/**
 * Reads a snapshot from its JSON text or parsed value. Any JSON object is
 * accepted; only a text that is not JSON throws (the parser's SyntaxError).
 */
export function readSessionSnapshot(input: unknown): SnapshotReading {
  const value: unknown = typeof input === "string" ? JSON.parse(input) : input;
  const source: Record<string, unknown> = typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
  const reading: SnapshotReading = { sessionMetadata: isRecord(source) ? readMetadata(source) : null };
  for (const key of COPIED_MEMBERS) {
    if (Object.hasOwn(source, key)) reading[key] = source[key] as JsonValue;
  }
  if (typeof source.gradingResetToken === "number") reading.gradingResetToken = source.gradingResetToken;
  if (typeof source.sessionExpirationEnabled === "boolean") reading.sessionExpirationEnabled = source.sessionExpirationEnabled;
  return reading;
}
