// The least of the rubric shape that the foundation reads; the Rubric Builder
// owns the whole shape, its defaults and its normalisation.

export interface AchievementLevel {
  level: string;
  name: string;
  description?: string;
  color?: string;
  multiplier: number;
  overallComment?: string;
  /** Points per level only: the level's fixed points; the empty text is a blank entry. */
  points?: number | "";
  [key: string]: unknown;
}

export interface FeedbackLibrary {
  strengths: string[];
  improvements: string[];
  general: string[];
}

export interface CriterionLevel {
  description: string;
  /** Custom points: a number, or a text read by its first number; absent or the empty text for none. */
  pointRange?: number | string;
  [key: string]: unknown;
}

export interface Criterion {
  id: string;
  groupId?: string | null;
  name: string;
  description?: string;
  maxPoints: number | "";
  weight?: number | "";
  useAutoPointValues?: boolean;
  levels: Record<string, CriterionLevel>;
  feedbackLibrary?: FeedbackLibrary;
  [key: string]: unknown;
}

export interface CriterionGroup {
  id: string;
  name: string;
  description?: string;
  showTotals?: boolean;
  collapseByDefault?: boolean;
  order?: number;
  levels?: AchievementLevel[];
  [key: string]: unknown;
}

export interface RubricAssignmentInfo {
  title: string;
  description: string;
  weight?: number;
  passingThreshold?: number;
  totalPoints?: number;
  [key: string]: unknown;
}

export type ScoringMode = "levelPoints" | "custom";

export interface Rubric {
  assignmentInfo: RubricAssignmentInfo;
  rubricLevels: AchievementLevel[];
  overallAchievementLevels?: AchievementLevel[];
  groups?: CriterionGroup[];
  criteria: Criterion[];
  /** A `ScoringMode`; any other text scores as "custom" and is kept as written. */
  scoringMode?: ScoringMode | (string & {});
  /** The library entry this session's rubric belongs to; never written to a file. */
  libraryId?: string;
  [key: string]: unknown;
}
