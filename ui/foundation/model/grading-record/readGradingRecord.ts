// The one reading of a grading record that comes from outside (a session, its
// saved drafts and final grades): each known field of its kind or left out,
// each group an object and each list a list of objects, ids as texts,
// unknown members kept. It fills no editing defaults (the session does that
// after reading) and recounts nothing; a record already in shape comes back
// as the same object, and so does every part of one that needs no change.

import { ABSENT, idText, numberOrNull, objectList, objectMembers, optionalBoolean, optionalNumber, optionalText, revised, type Fields, type Fix } from "../../json/fieldReaders";
import { isRecord } from "../../json/jsonValue";
import type { CriterionGrading, GradingData, LateOutcome, SavedGrade } from "./gradingRecordTypes";

/** An object's listed text fields read as texts (numbers as their text), its other members as they are. */
function textFields(value: unknown, keys: readonly string[]): Fields {
  if (!isRecord(value)) return {};
  return revised(value, Object.fromEntries(keys.map((key) => [key, optionalText(value[key])])));
}

const optionalId = (value: unknown): Fix => idText(value) ?? ABSENT;
const optionalObject = (value: unknown): Fix => (isRecord(value) ? value : ABSENT);
const optionalObjects = (value: unknown, read: (entry: Fields) => Fields = (entry) => entry): Fix => objectList(value, read) ?? ABSENT;

const readImage = (image: Fields): Fields => revised(image, { id: optionalId(image.id), name: optionalText(image.name) });
const readFrameNote = (note: Fields): Fields =>
  revised(note, { id: optionalId(note.id), frame: optionalText(note.frame), note: optionalText(note.note), image: isRecord(note.image) ? readImage(note.image) : note.image === null ? null : ABSENT });

function readCriterion(entry: Fields, key: string): CriterionGrading {
  const level = entry.selectedLevel;
  return revised<CriterionGrading>(entry, {
    criterionId: idText(entry.criterionId) ?? key,
    selectedLevel: typeof level === "string" ? level : (idText(level) ?? null),
    customComments: optionalText(entry.customComments),
    customPoints: numberOrNull(entry.customPoints),
    images: optionalObjects(entry.images, readImage),
    frameNotes: optionalObjects(entry.frameNotes, readFrameNote),
  });
}

const readAttachment = (file: Fields): Fields =>
  revised(file, { id: optionalId(file.id), name: optionalText(file.name), type: optionalText(file.type), path: typeof file.path === "string" || file.path === null ? file.path : ABSENT, size: optionalNumber(file.size), print: optionalBoolean(file.print) });
const readVideoLink = (link: Fields): Fields => revised(link, { url: optionalText(link.url), title: optionalText(link.title) });

function readMetadata(value: unknown): Fields {
  if (!isRecord(value)) return {};
  return revised(value, {
    gradedBy: optionalText(value.gradedBy),
    gradedDate: optionalText(value.gradedDate),
    notes: optionalText(value.notes),
    submittedAt: optionalText(value.submittedAt),
    version: optionalText(value.version),
    aiAssisted: optionalBoolean(value.aiAssisted),
    hasApprovedExtension: optionalBoolean(value.hasApprovedExtension),
    rubricIntegrated: optionalBoolean(value.rubricIntegrated),
    lateOverrideDays: numberOrNull(value.lateOverrideDays),
  });
}

/** A total as a number (a numeric text as its number); the empty text of a cleared total stays, so no default replaces it. */
const optionalTotal = (value: unknown): Fix => (value === "" ? value : optionalNumber(value));

function readAssignment(value: unknown): Fields {
  if (!isRecord(value)) return {};
  const texts = textFields(value, ["title", "name", "description", "dueDate", "dueAt"]);
  return revised(texts, { totalPoints: optionalTotal(value.totalPoints), maxPoints: optionalTotal(value.maxPoints) });
}

function readLateOutcome(value: unknown): LateOutcome {
  if (!isRecord(value)) return {} as LateOutcome;
  return revised<LateOutcome>(value, {
    policyId: optionalId(value.policyId),
    penaltyApplied: optionalBoolean(value.penaltyApplied),
    penaltyPercentage: optionalNumber(value.penaltyPercentage),
    daysLate: optionalNumber(value.daysLate),
    originalScore: numberOrNull(value.originalScore),
    adjustedScore: numberOrNull(value.adjustedScore),
  });
}

/** Any value read as a grading record; one that is none reads as an empty one. */
export function readGradingRecord(value: unknown): GradingData {
  const source: Fields = isRecord(value) ? value : {};
  const type = source.type;
  return revised<GradingData>(source, {
    student: textFields(source.student, ["id", "name", "email"]),
    course: textFields(source.course, ["code", "name", "instructor", "evaluator", "term", "semester"]),
    assignment: readAssignment(source.assignment),
    rubricGrading: objectMembers(source.rubricGrading, readCriterion) ?? {},
    feedback: textFields(source.feedback, ["general", "strengths", "improvements"]),
    attachments: objectList(source.attachments, readAttachment) ?? [],
    videoLinks: objectList(source.videoLinks, readVideoLink) ?? [],
    metadata: readMetadata(source.metadata),
    latePolicy: readLateOutcome(source.latePolicy),
    type: type === "draft" || type === "final" ? type : ABSENT,
    savedAt: optionalText(source.savedAt),
    finalizedAt: optionalText(source.finalizedAt),
    totalScore: optionalObject(source.totalScore),
  });
}

/** A saved grade read as a record of its kind: its own kind when it names one, else `type`. */
export function readSavedGrade(value: unknown, type: SavedGrade["type"]): SavedGrade {
  const record = readGradingRecord(value);
  return (record.type === "draft" || record.type === "final" ? record : { ...record, type }) as SavedGrade;
}

/** The saved grades of a map by student id; entries that are no objects are dropped. Null for no map. */
export function readSavedGrades(value: unknown, type: SavedGrade["type"]): Record<string, SavedGrade> | null {
  return objectMembers(value, (entry) => readSavedGrade(entry, type));
}
