// The "Grade Book Project" selector: the column chosen is read from the grade
// book and the setting (the grade book keeps N/A itself), so the selector and
// every Finalize read the one choice. A choice in the selector writes all three
// places; a column that vanished from the grade book is dropped from them.

import { useCallback, useEffect } from "react";

import { takeOutcome } from "../../foundation/assessment/outcome";
import { useAssessmentStore } from "../../foundation/assessment/useAssessment";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { storedGradeColumn, storeGradeColumn } from "../../foundation/persistence/gradeColumnSetting";
import { gradingColumn, NO_SYNC, type GradingColumnSource } from "../../foundation/model/grading-record/gradeBookSync";
import { chooseGradeColumn, followGradeColumn } from "./gradingToolActs";

/** `source` is the session as the page shows it, its record the one on the page. */
export function useGradeBookColumn(source: GradingColumnSource & { gradeBook: Gradebook | null }) {
  const store = useAssessmentStore();
  const { gradeBook } = source;
  const column = gradingColumn(source, storedGradeColumn());

  useEffect(() => {
    storeGradeColumn(takeOutcome(store, (work) => followGradeColumn(work, storedGradeColumn())));
  }, [gradeBook, store]);

  const choose = useCallback(
    (option: string) => storeGradeColumn(takeOutcome(store, (work) => chooseGradeColumn(work, option))),
    [store],
  );

  return { choose, items: gradeBook?.projects ?? [], shown: column.item?.id ?? NO_SYNC };
}
