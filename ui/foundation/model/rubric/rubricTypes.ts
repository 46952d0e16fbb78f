// The least of the rubric shape that the foundation reads; the Rubric Builder
// owns the whole shape, its defaults and its normalisation. What a rubric
// carries beyond it travels under `UNKNOWN_MEMBERS` (see `readRubric`).

import type { UnknownMembers } from "../../json/unknownMembers";

export interface AchievementLevel extends UnknownMembers {
  level: string;
  name: string;
  description?: string;
  color?: string;
  multiplier: number;
  overallComment?: string;
  /** Points per level only: the level's fixed points; the empty text is a blank entry. */
  points?: number | "";
}

export interface FeedbackLibrary extends UnknownMembers {
  strengths: string[];
  improvements: string[];
  general: string[];
}

export interface CriterionLevel extends UnknownMembers {
  description: string;
  /** Custom points: a number, or a text read by its first number; absent or the empty text for none. */
  pointRange?: number | string;
}

export interface Criterion extends UnknownMembers {
  id: string;
  groupId?: string | null;
  name: string;
  /** An older rubric's name for the criterion, shown when it has none under `name`. */
  title?: string;
  description?: string;
  maxPoints: number | "";
  weight?: number | "";
  useAutoPointValues?: boolean;
  levels: Record<string, CriterionLevel>;
  feedbackLibrary?: FeedbackLibrary;
}

export interface CriterionGroup extends UnknownMembers {
  id: string;
  name: string;
  description?: string;
  showTotals?: boolean;
  collapseByDefault?: boolean;
  order?: number;
  levels?: AchievementLevel[];
}

export interface RubricAssignmentInfo extends UnknownMembers {
  title: string;
  /** An older rubric's title, read when it has none under `title`. */
  name?: string;
  description: string;
  /** Each number as written: the empty text is a field cleared while it is retyped. */
  weight?: number | "";
  passingThreshold?: number | "";
  totalPoints?: number | "";
  /** The due date a rubric made for one assignment names; the class exports count lateness from it. */
  dueDate?: string;
}

export type ScoringMode = "levelPoints" | "custom";

export interface Rubric extends UnknownMembers {
  assignmentInfo: RubricAssignmentInfo;
  rubricLevels: AchievementLevel[];
  overallAchievementLevels?: AchievementLevel[];
  groups?: CriterionGroup[];
  criteria: Criterion[];
  /** A `ScoringMode`; any other text scores as "custom" and is kept as written. */
  scoringMode?: ScoringMode | (string & {});
  /** The library entry this session's rubric belongs to; never written to a file. */
  libraryId?: string;
  /** The course a rubric from the rubric generator names: it fills the grading record's course when grading starts. */
  courseInfo?: RubricCourseInfo;
}

/** The course a rubric or a grading record names, each field as written. */
export const COURSE_INFO_FIELDS = ["code", "name", "instructor", "evaluator", "term", "semester", "section", "year"] as const;

export type RubricCourseInfo = UnknownMembers & { [Field in (typeof COURSE_INFO_FIELDS)[number]]?: string };
