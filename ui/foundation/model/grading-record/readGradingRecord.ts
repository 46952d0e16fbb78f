// The one reading of a grading record that comes from outside (a session, its
// saved drafts and final grades): each known field of its kind or left out,
// each group an object and each list a list of objects, ids as texts,
// unknown members kept apart under `UNKNOWN_MEMBERS`. It fills no editing defaults (the session does that
// after reading) and recounts nothing; a record already in shape comes back
// as the same object, and so does every part of one that needs no change.

import { ABSENT, idText, numberOrNull, objectList, objectMembers, optionalBoolean, optionalNumber, optionalText, revised, type Fields, type Fix } from "../../json/fieldReaders";
import { isRecord } from "../../json/jsonValue";
import { normalizeLatePolicy } from "../../policies/latePolicy";
import { declaredMembers, jsonText, keptApart } from "../../json/unknownMembers";
import type {
  CriterionGrading,
  GradingData,
  LateOutcome,
  RecordAssignment,
  RecordCourse,
  RecordFeedback,
  RecordMetadata,
  SavedGrade,
  SavedTotalScore,
  StoredAttachment,
  StoredFrameNote,
  StoredImage,
  VideoLink,
} from "./gradingRecordTypes";
import { STUDENT_FIELDS, type Student } from "../class-list/classListTypes";
import { COURSE_INFO_FIELDS } from "../rubric/rubricTypes";

const STUDENT_TEXTS = [...STUDENT_FIELDS, "studentNumber", "firstName", "lastName", "_removedAt"] as const;
const STUDENT = declaredMembers<Student>()(...STUDENT_TEXTS);
const COURSE = declaredMembers<RecordCourse>()(...COURSE_INFO_FIELDS);
const ASSIGNMENT = declaredMembers<RecordAssignment>()("title", "name", "description", "dueDate", "dueAt", "totalPoints", "maxPoints");
const FEEDBACK = declaredMembers<RecordFeedback>()("general", "strengths", "improvements");
const METADATA = declaredMembers<RecordMetadata>()(
  "gradedBy", "gradedDate", "notes", "submittedAt", "version", "aiAssisted", "hasApprovedExtension", "rubricIntegrated", "lateOverrideDays", "rubricResetToken",
);
const LATE_OUTCOME = declaredMembers<LateOutcome>()("policyId", "penaltyApplied", "penaltyPercentage", "daysLate", "originalScore", "adjustedScore");
const CRITERION = declaredMembers<CriterionGrading>()("criterionId", "selectedLevel", "customComments", "customPoints", "images", "frameNotes", "frameNotesOpen", "commentTransferToken");
const IMAGE = declaredMembers<StoredImage>()("id", "name", "dataUrl", "width", "height", "size");
const FRAME_NOTE = declaredMembers<StoredFrameNote>()("id", "frame", "note", "image");
const ATTACHMENT = declaredMembers<StoredAttachment>()("id", "name", "fileName", "kind", "type", "size", "path", "dataUrl", "base64Data", "pages", "print", "addedAt");
const VIDEO_LINK = declaredMembers<VideoLink>()("id", "url", "title", "addedDate");
const TOTAL_SCORE = declaredMembers<SavedTotalScore>()(
  "rawScore", "finalScore", "finalPercentage", "totalMaxPoints", "penaltyApplied", "penaltyPercentage", "daysLate", "latePolicyDescription", "appliedPolicy", "percentage",
);
const RECORD = declaredMembers<SavedGrade>()(
  "student", "course", "assignment", "rubricGrading", "feedback", "attachments", "videoLinks", "metadata", "latePolicy", "type", "savedAt", "finalizedAt", "totalScore",
);

/** An object's listed text fields read as texts (numbers as their text), the members it does not declare kept apart. */
function textFields<T extends object>(value: unknown, keys: readonly string[], declared: ReadonlySet<string>): T {
  if (!isRecord(value)) return {} as T;
  return keptApart(revised<T>(value, Object.fromEntries(keys.map((key) => [key, optionalText(value[key])]))), declared);
}

const optionalId = (value: unknown): Fix => idText(value) ?? ABSENT;
const optionalObjects = <T>(value: unknown, read: (entry: Fields) => T): Fix => objectList(value, read) ?? ABSENT;
const textOrNull = (value: unknown): Fix => (typeof value === "string" || value === null ? value : ABSENT);

const readImage = (image: Fields): StoredImage =>
  keptApart(
    revised<StoredImage>(image, {
      id: optionalId(image.id),
      name: optionalText(image.name),
      dataUrl: optionalText(image.dataUrl),
      width: optionalNumber(image.width),
      height: optionalNumber(image.height),
      size: optionalNumber(image.size),
    }),
    IMAGE,
  );
const readFrameNote = (note: Fields): StoredFrameNote =>
  keptApart(
    revised<StoredFrameNote>(note, { id: optionalId(note.id), frame: optionalText(note.frame), note: optionalText(note.note), image: isRecord(note.image) ? readImage(note.image) : note.image === null ? null : ABSENT }),
    FRAME_NOTE,
  );

function readCriterion(entry: Fields, key: string): CriterionGrading {
  const level = entry.selectedLevel;
  const read = revised<CriterionGrading>(entry, {
    criterionId: idText(entry.criterionId) ?? key,
    selectedLevel: typeof level === "string" ? level : (idText(level) ?? null),
    customComments: optionalText(entry.customComments),
    customPoints: numberOrNull(entry.customPoints),
    images: optionalObjects(entry.images, readImage),
    frameNotes: optionalObjects(entry.frameNotes, readFrameNote),
    frameNotesOpen: optionalBoolean(entry.frameNotesOpen),
    commentTransferToken: optionalText(entry.commentTransferToken),
  });
  return keptApart(read, CRITERION);
}

const readAttachment = (file: Fields): StoredAttachment =>
  keptApart(
    revised<StoredAttachment>(file, {
      id: optionalId(file.id),
      name: optionalText(file.name),
      fileName: optionalText(file.fileName),
      kind: optionalText(file.kind),
      type: optionalText(file.type),
      size: optionalNumber(file.size),
      path: textOrNull(file.path),
      dataUrl: textOrNull(file.dataUrl),
      base64Data: optionalText(file.base64Data),
      pages: numberOrNull(file.pages),
      print: optionalBoolean(file.print),
      addedAt: textOrNull(file.addedAt),
    }),
    ATTACHMENT,
  );
const readVideoLink = (link: Fields): VideoLink =>
  keptApart(revised<VideoLink>(link, { id: optionalNumber(link.id), url: optionalText(link.url), title: optionalText(link.title), addedDate: optionalText(link.addedDate) }), VIDEO_LINK);

/** The policy a final grade was scored under, read as every late policy is; the very one when reading changes nothing. */
function readAppliedPolicy(value: unknown): Fix {
  if (value === null) return null;
  if (!isRecord(value)) return ABSENT;
  const read = normalizeLatePolicy(value);
  return jsonText(read) === jsonText(value) ? value : read;
}

function readTotalScore(value: unknown): Fix {
  if (!isRecord(value)) return ABSENT;
  const numbers = ["rawScore", "finalScore", "finalPercentage", "totalMaxPoints", "penaltyPercentage", "daysLate", "percentage"];
  const read = revised<SavedTotalScore>(value, {
    ...Object.fromEntries(numbers.map((key) => [key, optionalNumber(value[key])])),
    penaltyApplied: optionalBoolean(value.penaltyApplied),
    latePolicyDescription: optionalText(value.latePolicyDescription),
    appliedPolicy: readAppliedPolicy(value.appliedPolicy),
  });
  return keptApart(read, TOTAL_SCORE);
}

function readMetadata(value: unknown): RecordMetadata {
  if (!isRecord(value)) return {};
  const read = revised<RecordMetadata>(value, {
    gradedBy: optionalText(value.gradedBy),
    gradedDate: optionalText(value.gradedDate),
    notes: optionalText(value.notes),
    submittedAt: optionalText(value.submittedAt),
    version: optionalText(value.version),
    aiAssisted: optionalBoolean(value.aiAssisted),
    hasApprovedExtension: optionalBoolean(value.hasApprovedExtension),
    rubricIntegrated: optionalBoolean(value.rubricIntegrated),
    lateOverrideDays: numberOrNull(value.lateOverrideDays),
    rubricResetToken: optionalNumber(value.rubricResetToken),
  });
  return keptApart(read, METADATA);
}

/** A total as a number (a numeric text as its number); the empty text of a cleared total stays, so no default replaces it. */
const optionalTotal = (value: unknown): Fix => (value === "" ? value : optionalNumber(value));

function readAssignment(value: unknown): RecordAssignment {
  if (!isRecord(value)) return {};
  const texts = ["title", "name", "description", "dueDate", "dueAt"];
  const read = revised<RecordAssignment>(value, {
    ...Object.fromEntries(texts.map((key) => [key, optionalText(value[key])])),
    totalPoints: optionalTotal(value.totalPoints),
    maxPoints: optionalTotal(value.maxPoints),
  });
  return keptApart(read, ASSIGNMENT);
}

function readLateOutcome(value: unknown): LateOutcome {
  if (!isRecord(value)) return {} as LateOutcome;
  const read = revised<LateOutcome>(value, {
    policyId: optionalId(value.policyId),
    penaltyApplied: optionalBoolean(value.penaltyApplied),
    penaltyPercentage: optionalNumber(value.penaltyPercentage),
    daysLate: optionalNumber(value.daysLate),
    originalScore: numberOrNull(value.originalScore),
    adjustedScore: numberOrNull(value.adjustedScore),
  });
  return keptApart(read, LATE_OUTCOME);
}

/** A record's student, course or assignment group: each an object, its known fields of their kind. */
export const readRecordStudent = (value: unknown): Partial<Student> => textFields(value, STUDENT_TEXTS, STUDENT);
export const readRecordCourse = (value: unknown): RecordCourse => textFields(value, COURSE_INFO_FIELDS, COURSE);
export { readAssignment as readRecordAssignment };

/** Any value read as a grading record; one that is none reads as an empty one. */
export function readGradingRecord(value: unknown): GradingData {
  const source: Fields = isRecord(value) ? value : {};
  const type = source.type;
  const read = revised<GradingData>(source, {
    student: readRecordStudent(source.student),
    course: readRecordCourse(source.course),
    assignment: readAssignment(source.assignment),
    rubricGrading: objectMembers(source.rubricGrading, readCriterion) ?? {},
    feedback: textFields(source.feedback, ["general", "strengths", "improvements"], FEEDBACK),
    attachments: objectList(source.attachments, readAttachment) ?? [],
    videoLinks: objectList(source.videoLinks, readVideoLink) ?? [],
    metadata: readMetadata(source.metadata),
    latePolicy: readLateOutcome(source.latePolicy),
    type: type === "draft" || type === "final" ? type : ABSENT,
    savedAt: optionalText(source.savedAt),
    finalizedAt: optionalText(source.finalizedAt),
    totalScore: readTotalScore(source.totalScore),
  });
  return keptApart(read, RECORD);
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
