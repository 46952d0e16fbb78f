// The start values of the session's records, and the readers that turn a
// member read from a snapshot into the shape the session holds.

import { isRecord, type JsonObject } from "../json/jsonValue";
import { IDLE_GRADING_SESSION, type GradingSession } from "../model/class-list/classListTypes";
import type { AiPromptFormData } from "../model/aiPromptForm";
import type { GradingData, SavedGrade } from "../model/grading-record/gradingRecordTypes";
import { readAssignmentDetails, type AssignmentDetails } from "../model/assignmentDetails";
import { readGradingRecord, readRecordAssignment, readRecordCourse, readRecordStudent, readSavedGrades } from "../model/grading-record/readGradingRecord";
import { ABSENT, optionalNumber, optionalText, revised } from "../json/fieldReaders";
import { declaredMembers, keptApart } from "../json/unknownMembers";
import { DEFAULT_LATE_POLICY, normalizeLatePolicy, type LatePolicy } from "../policies/latePolicy";
import type { CourseDetails, RubricFormAssignment, RubricFormData } from "../session/sessionSnapshot";

/** A grading record: each group of the partial laid over the empty defaults. */
export function newGradingData(given: Partial<GradingData> = {}): GradingData {
  return {
    ...given,
    student: { name: "", id: "", email: "", ...given.student },
    course: { code: "", name: "", instructor: "", evaluator: "", semester: "", year: "", ...given.course },
    assignment: {
      title: "",
      name: "",
      description: "",
      dueDate: "",
      dueAt: "",
      totalPoints: 100,
      maxPoints: 100,
      ...given.assignment,
    },
    rubricGrading: given.rubricGrading ?? {},
    feedback: { strengths: "", improvements: "", general: "", ...given.feedback },
    attachments: given.attachments ?? [],
    videoLinks: given.videoLinks ?? [],
    metadata: {
      gradedBy: "",
      gradedDate: "",
      notes: "",
      submittedAt: "",
      version: "1.0",
      hasApprovedExtension: false,
      rubricIntegrated: false,
      lateOverrideDays: null,
      ...given.metadata,
    },
    latePolicy: {
      penaltyApplied: false,
      penaltyPercentage: 0,
      policyId: DEFAULT_LATE_POLICY.id,
      originalScore: null,
      adjustedScore: null,
      daysLate: 0,
      ...given.latePolicy,
    },
  };
}

export function emptyGradingSession(): GradingSession {
  return { ...IDLE_GRADING_SESSION };
}

const EMPTY_COURSE = { code: "", name: "", instructor: "", evaluator: "", semester: "", year: "" };

export function initialRubricFormData(): RubricFormData {
  return {
    course: { ...EMPTY_COURSE },
    assignment: { title: "", description: "", dueDate: "", totalPoints: 100, passingThreshold: 70 },
    criteria: [],
  };
}

export function initialAiPromptFormData(): AiPromptFormData {
  return {
    programType: "diploma",
    courseType: "degree",
    acceptableLevelOption: "B",
    totalPoints: "100",
    passingThreshold: "60",
    achievementLevels: "7",
    numCriteria: "5",
    criteriaType: "ai-suggested",
    institutionType: "college",
    assignmentType: "",
    programLevel: "",
    subjectArea: "",
    assignmentDescription: "",
    weightPercentage: "",
    userCriteria: "",
    learningObjectives: "",
    studentPopulation: "",
    specialConsiderations: "",
  };
}

export function initialAssignmentPromptFormData(): Partial<AssignmentDetails> {
  return {
    assignmentType: "",
    topic: "",
    difficultyLevel: "",
    learningObjectives: "",
    deliverables: "",
    constraints: "",
    additionalRequirements: "",
    hyperlinks: [],
  };
}

export function defaultLatePolicy(): LatePolicy {
  return normalizeLatePolicy(DEFAULT_LATE_POLICY);
}

// Readers of snapshot members: each answers null when the value cannot be
// taken, and the member then keeps its current value.

const COURSE_DETAILS = declaredMembers<CourseDetails>()("student", "course", "assignment");
const RUBRIC_FORM = declaredMembers<RubricFormData>()("course", "assignment", "criteria");
const RUBRIC_FORM_ASSIGNMENT = declaredMembers<RubricFormAssignment>()("title", "description", "dueDate", "totalPoints", "passingThreshold");

export function readCourseDetails(value: unknown): CourseDetails | null {
  if (!isRecord(value)) return null;
  const read = revised<CourseDetails>(value, {
    student: isRecord(value.student) ? readRecordStudent(value.student) : ABSENT,
    course: readRecordCourse(value.course),
    assignment: readRecordAssignment(value.assignment),
  });
  return keptApart(read, COURSE_DETAILS);
}

export function readGradingData(value: unknown): GradingData | null {
  return isRecord(value) ? newGradingData(readGradingRecord(value)) : null;
}

function readRubricFormAssignment(value: unknown): RubricFormAssignment {
  if (!isRecord(value)) return initialRubricFormData().assignment;
  const read = revised<RubricFormAssignment>(value, {
    title: optionalText(value.title),
    description: optionalText(value.description),
    dueDate: optionalText(value.dueDate),
    totalPoints: optionalNumber(value.totalPoints),
    passingThreshold: optionalNumber(value.passingThreshold),
  });
  return keptApart(read, RUBRIC_FORM_ASSIGNMENT);
}

/** The rubric generator's form over its first value: a group that is no object, or criteria that are no list, keep the first. */
export function readRubricFormData(value: unknown): RubricFormData | null {
  if (!isRecord(value)) return null;
  const first = initialRubricFormData();
  const read = revised<RubricFormData>(value, {
    course: isRecord(value.course) ? readRecordCourse(value.course) : first.course,
    assignment: readRubricFormAssignment(value.assignment),
    criteria: Array.isArray(value.criteria) ? value.criteria : first.criteria,
  });
  return keptApart(read, RUBRIC_FORM);
}

export function readAiPromptFormData(value: unknown): AiPromptFormData | null {
  return isRecord(value) ? { ...initialAiPromptFormData(), ...(value as JsonObject) } : null;
}

/** A restored description, in the record's shape (texts, outcome and link lists), over the first form. */
export function readAssignmentPromptFormData(value: unknown): Partial<AssignmentDetails> | null {
  const details = readAssignmentDetails(value);
  return details === null ? null : { ...initialAssignmentPromptFormData(), ...details };
}

/** Each saved grade read, then given the record's editing defaults, as the session holds it. */
function readGradeMap(value: unknown, type: SavedGrade["type"]): Record<string, SavedGrade> | null {
  const grades = readSavedGrades(value, type);
  if (grades === null) return null;
  return Object.fromEntries(Object.entries(grades).map(([id, grade]) => [id, { ...newGradingData(grade), type: grade.type }]));
}

export const readDrafts = (value: unknown): Record<string, SavedGrade> | null => readGradeMap(value, "draft");
export const readFinalGrades = (value: unknown): Record<string, SavedGrade> | null => readGradeMap(value, "final");

export function readCourseLatePolicies(value: unknown): Record<string, LatePolicy> | null {
  if (!isRecord(value)) return null;
  const policies: Record<string, LatePolicy> = {};
  for (const [id, policy] of Object.entries(value)) {
    if (isRecord(policy)) policies[id] = normalizeLatePolicy(policy);
  }
  return policies;
}

export function readLatePolicy(value: unknown): LatePolicy | null {
  return isRecord(value) ? normalizeLatePolicy(value) : null;
}

export function readLatePolicyList(value: unknown): LatePolicy[] | null {
  return Array.isArray(value) ? value.filter(isRecord).map((policy) => normalizeLatePolicy(policy)) : null;
}

export function readPageId(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}
