// What the Grade Book works out of the shown grade book for the view: the
// program type and pass mark, the final grades, the class statistics, the
// rows searched and sorted, and the statistics of the item on show.

import { useMemo, useState } from "react";

import type { ClassStatistics, ItemStatistics } from "../../foundation/model/gradebook/gradebookStatistics";
import { classStatisticsOf, itemStatisticsOf, passingThresholdForPolicy } from "../../foundation/model/gradebook/gradebookStatistics";
import type { FinalGrade, GradeItem, Gradebook, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";
import { gradeScaleForProgram, gradingPolicyService } from "../../foundation/policies/gradingPolicies";
import { courseProgramType, createFinalGrades } from "./gradebookModel";
import { shownStudents, type SortDirection, type SortKey } from "./gradebookRows";

const NO_FINALS: ReadonlyMap<string, FinalGrade> = new Map();

export interface FigureChoices {
  classProgramType: unknown;
  search: string;
  sortKey: SortKey;
  direction: SortDirection;
  /** The item picked for the statistics, else the one graded into. */
  pickedItemId: string;
  selectedItemId: string | null;
}

export interface GradebookFigures {
  programType: string;
  threshold: number;
  finals: ReadonlyMap<string, FinalGrade>;
  classStatistics: ClassStatistics;
  rows: GradebookStudent[];
  statsItem: GradeItem | undefined;
  itemStatistics: ItemStatistics | null;
}

export function useGradebookFigures(book: Gradebook, { classProgramType, search, sortKey, direction, pickedItemId, selectedItemId }: FigureChoices): GradebookFigures {
  const programType = courseProgramType(classProgramType, book.metadata);
  const scaleSignature = JSON.stringify(gradeScaleForProgram(programType));

  // Read while drawing: waiting for the policy drew the first frame with the
  // default threshold and marked other rows as failing a frame later.
  const threshold = useMemo(
    () => passingThresholdForPolicy(gradingPolicyService.policyForProgram(programType), programType),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the scale stands for the policy the service reads: an edited policy may move the threshold
    [programType, scaleSignature],
  );

  const { projects: items, students, grades } = book;
  // Kept per grade row: a typed mark works out one student's final grade again.
  const [finalsOf] = useState(createFinalGrades);
  const finals = useMemo(
    () => finalsOf({ projects: items, students, grades, metadata: {} }, programType, scaleSignature),
    [finalsOf, items, students, grades, programType, scaleSignature],
  );
  const classStatistics = useMemo(() => classStatisticsOf({ projects: items, students, grades, metadata: {} }, finals, threshold), [items, students, grades, finals, threshold]);
  // Only an order by final grade follows the marks: by name or id, a typed mark leaves the order as it was.
  const orderFinals = sortKey === "finalGrade" ? finals : NO_FINALS;
  const rows = useMemo(() => shownStudents(students, search, sortKey, direction, orderFinals), [students, search, sortKey, direction, orderFinals]);

  const statsItem = items.find((item) => item.id === pickedItemId) ?? items.find((item) => item.id === selectedItemId);
  const statsItemId = statsItem?.id;
  // Only the item on show: the others' statistics are not worked out while marks are typed.
  const itemStatistics = useMemo(
    () => (statsItemId === undefined ? null : itemStatisticsOf({ projects: items, students, grades, metadata: {} }, statsItemId, threshold)),
    [items, students, grades, statsItemId, threshold],
  );

  return { programType, threshold, finals, classStatistics, rows, statsItem, itemStatistics };
}
