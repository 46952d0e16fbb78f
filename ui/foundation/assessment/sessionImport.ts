// Applying a snapshot to the session: each member the snapshot carries, read
// into the session's shape, replaces the current one; the others stay.

import { nextVersion, type SessionMetadata } from "../session/sessionCode";
import { readClassList, readGradingSession, readStudent } from "../model/class-list/readClassList";
import { readGradebookOrNull } from "../model/gradebook/readGradebook";
import { readRubricOrNull } from "../model/rubric";
import { readSessionSnapshot, type SnapshotReading } from "../session/sessionSnapshot";
import {
  readAiPromptFormData,
  readAssignmentPromptFormData,
  readCourseDetails,
  readCourseLatePolicies,
  readDrafts,
  readFinalGrades,
  readGradingData,
  readLatePolicy,
  readLatePolicyList,
  readPageId,
  readRubricFormData,
} from "./sessionRecords";
import type { AssessmentWork } from "./sessionWork";

/** Absent, null, false, 0 and the empty text carry nothing to apply. */
const carries = (value: unknown): boolean =>
  value !== undefined && value !== null && value !== false && value !== 0 && value !== "";

type MemberReader = {
  [Member in keyof AssessmentWork]: [keyof SnapshotReading, (value: unknown) => AssessmentWork[Member] | null];
};

// In the order they are applied.
const MEMBERS: Partial<MemberReader> = {
  sharedRubric: ["rubric", readRubricOrNull],
  sharedCourseDetails: ["courseDetails", readCourseDetails],
  gradingData: ["gradingData", readGradingData],
  classList: ["classList", readClassList],
  currentStudent: ["currentStudent", readStudent],
  gradingSession: ["gradingSession", readGradingSession],
  rubricFormData: ["rubricFormData", readRubricFormData],
  aiPromptFormData: ["aiPromptFormData", readAiPromptFormData],
  assignmentPromptFormData: ["assignmentPromptFormData", readAssignmentPromptFormData],
  drafts: ["drafts", readDrafts],
  finalGrades: ["finalGrades", readFinalGrades],
  courseLatePolicies: ["courseLatePolicies", readCourseLatePolicies],
  currentLatePolicy: ["currentLatePolicy", readLatePolicy],
  customLatePolicies: ["customLatePolicies", readLatePolicyList],
  gradingResetToken: ["gradingResetToken", (value) => (typeof value === "number" && Number.isFinite(value) ? value : null)],
  gradeBook: ["gradeBook", readGradebookOrNull],
  activeTab: ["activeTab", readPageId],
  sessionExpirationEnabled: ["sessionExpirationEnabled", (value) => (typeof value === "boolean" ? value : null)],
};

/** The session details an import takes: as saved when restoring, else as the next version. */
function importedMetadata(metadata: SessionMetadata, restore: boolean): SessionMetadata {
  return restore ? metadata : { ...metadata, version: nextVersion(metadata.version) };
}

/**
 * The session with the snapshot applied. Throws only when `input` is a text
 * that is not JSON (the parser's error).
 */
export function applySnapshot(work: AssessmentWork, input: unknown, restore: boolean): AssessmentWork {
  const reading = readSessionSnapshot(input);
  const next: Record<string, unknown> = { ...work };
  for (const [member, [key, read]] of Object.entries(MEMBERS)) {
    const raw = reading[key];
    if (!carries(raw)) continue;
    const value = read(raw);
    if (value !== null) next[member] = value;
  }
  // The progress of a hand-made or older file follows its grades in the write that applies it (the store keeps it).
  const applied = next as unknown as AssessmentWork;
  if (reading.sessionMetadata === null) return applied;
  return { ...applied, sessionMetadata: importedMetadata(reading.sessionMetadata, restore) };
}
