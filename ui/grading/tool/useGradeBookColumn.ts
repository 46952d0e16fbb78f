// The "Grade Book Project" selector: the column chosen is read from the grade
// book and the setting (the grade book keeps N/A itself), so the selector and
// every Finalize read the one choice. A choice in the selector writes all three
// places; a column that vanished from the grade book is dropped from them.

import { useCallback, useEffect } from "react";

import { takeOutcome } from "../../foundation/assessment/outcome";
import { useAssessmentStore } from "../../foundation/assessment/useAssessment";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { storedGradeColumn, storeGradeColumn } from "../../foundation/persistence/gradeColumnSetting";
import { initialColumn, shownColumn } from "../../foundation/model/grading-record/gradeBookSync";
import { chooseGradeColumn, followGradeColumn } from "./gradingToolActs";

/** `title` is the assignment title a column is found by while none is chosen. */
export function useGradeBookColumn(gradeBook: Gradebook | null, title: string) {
  const store = useAssessmentStore();
  const choice = initialColumn(gradeBook, storedGradeColumn());

  useEffect(() => {
    storeGradeColumn(takeOutcome(store, (work) => followGradeColumn(work, storedGradeColumn())));
  }, [gradeBook, store]);

  const choose = useCallback(
    (option: string) => storeGradeColumn(takeOutcome(store, (work) => chooseGradeColumn(work, option))),
    [store],
  );

  return { choice, choose, items: gradeBook?.projects ?? [], shown: shownColumn(gradeBook, choice, title) };
}
