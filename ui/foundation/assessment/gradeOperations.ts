// Drafts and final grades, kept per student id. A grade is only ever stored
// while the session is active, and never dropped without being kept elsewhere.

import type { GradeStatus, GradingData, SavedGrade } from "../model/grading-record/gradingRecordTypes";
import { outcome, type OperationContext, type Outcome } from "./outcome";
import { progressWithGrade } from "./progressSync";
import type { AssessmentWork } from "./sessionWork";

export type { GradeStatus } from "../model/grading-record/gradingRecordTypes";

/**
 * A final grade or an unlock sets the student's entry as of now, whichever
 * page saved it; the rest of the class's progress the store keeps in step
 * with every write (`sessionInvariants.ts`).
 */
function withProgress(work: AssessmentWork, studentId: string, saved: "final" | "unlocked", now: Date): AssessmentWork {
  const classList = progressWithGrade(work.classList, studentId, saved === "final" ? "final" : "draft", now);
  return classList === work.classList ? work : { ...work, classList };
}

/** The map without the student's entry (the same map when there is none). */
function without(grades: Record<string, SavedGrade>, studentId: string): Record<string, SavedGrade> {
  if (!Object.hasOwn(grades, studentId)) return grades;
  const rest = { ...grades };
  delete rest[studentId];
  return rest;
}

export function saveDraft(work: AssessmentWork, studentId: string, record: GradingData, context: OperationContext): Outcome<boolean> {
  if (!context.sessionActive) return outcome(work, false, "Cannot save draft - session inactive");
  const draft: SavedGrade = { ...record, savedAt: context.now.toISOString(), type: "draft" };
  return outcome({ ...work, drafts: { ...work.drafts, [studentId]: draft } }, true);
}

export function saveFinalGrade(
  work: AssessmentWork,
  studentId: string,
  record: GradingData,
  context: OperationContext,
): Outcome<boolean> {
  if (!context.sessionActive) return outcome(work, false, "Cannot save final grade - session inactive");
  const final: SavedGrade = { ...record, finalizedAt: context.now.toISOString(), type: "final" };
  const saved = { ...work, finalGrades: { ...work.finalGrades, [studentId]: final }, drafts: without(work.drafts, studentId) };
  return outcome(withProgress(saved, studentId, "final", context.now), true);
}

export function loadDraft(work: AssessmentWork, studentId: string): SavedGrade | null {
  return Object.hasOwn(work.drafts, studentId) ? (work.drafts[studentId] ?? null) : null;
}

export function loadFinalGrade(work: AssessmentWork, studentId: string): SavedGrade | null {
  return Object.hasOwn(work.finalGrades, studentId) ? (work.finalGrades[studentId] ?? null) : null;
}

export function getGradeStatus(work: AssessmentWork, studentId: string): GradeStatus {
  if (loadFinalGrade(work, studentId) !== null) return "final";
  return loadDraft(work, studentId) !== null ? "draft" : "none";
}

/** The student's draft becomes the final grade; false (and no change) without a draft or while inactive. */
export function finalizeGrade(work: AssessmentWork, studentId: string, context: OperationContext): Outcome<boolean> {
  const draft = loadDraft(work, studentId);
  if (draft === null) return outcome(work, false);
  return saveFinalGrade(work, studentId, draft, context);
}

/** Whether the student's draft was saved after the final grade: edits made since finalising. */
export function isDraftNewerThanFinal(draft: SavedGrade | null, final: SavedGrade | null): boolean {
  if (draft === null || final === null) return false;
  const saved = Date.parse(typeof draft.savedAt === "string" ? draft.savedAt : "");
  const finalized = Date.parse(typeof final.finalizedAt === "string" ? final.finalizedAt : "");
  return Number.isFinite(saved) && (!Number.isFinite(finalized) || saved > finalized);
}

/**
 * The final grade goes back to being a draft; false (and no change) without
 * one or while inactive. A draft saved after the final grade stays the draft:
 * it holds the edits made since.
 */
export function unlockGrade(work: AssessmentWork, studentId: string, context: OperationContext): Outcome<boolean> {
  const final = loadFinalGrade(work, studentId);
  if (final === null) return outcome(work, false);
  // Removing the final grade without storing its draft would lose it.
  if (!context.sessionActive) return outcome(work, false, "Cannot unlock grade - session inactive");
  const newer = loadDraft(work, studentId);
  const draft: SavedGrade = isDraftNewerThanFinal(newer, final) && newer !== null ? newer : { ...final, type: "draft", savedAt: context.now.toISOString() };
  const unlocked = { ...work, drafts: { ...work.drafts, [studentId]: draft }, finalGrades: without(work.finalGrades, studentId) };
  return outcome(withProgress(unlocked, studentId, "unlocked", context.now), true);
}
