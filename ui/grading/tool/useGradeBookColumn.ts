// The "Grade Book Project" selector: the column chosen is read from the grade
// book and the setting (the grade book keeps N/A itself), so the selector and
// every Finalize read the one choice. A choice in the selector writes all three
// places; a column that vanished from the grade book is dropped from them.

import { useCallback, useEffect } from "react";

import { useAct } from "../../foundation/assessment/useAct";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { storedGradeColumn, storeGradeColumn } from "../../foundation/persistence/gradeColumnSetting";
import { gradingColumn, NO_SYNC, type GradingColumnSource } from "../../foundation/model/grading-record/gradeBookSync";
import { chooseColumnAct, followColumnAct } from "./gradingToolActs";

/** `source` is the session as the page shows it, its record the one on the page. */
export function useGradeBookColumn(source: GradingColumnSource & { gradeBook: Gradebook | null }) {
  const follow = useAct(followColumnAct);
  const chooseOption = useAct(chooseColumnAct);
  const { gradeBook } = source;
  const column = gradingColumn(source, storedGradeColumn());

  useEffect(() => {
    const followed = follow(storedGradeColumn());
    if (followed.done) storeGradeColumn(followed.answer);
  }, [gradeBook, follow]);

  const choose = useCallback(
    (option: string) => {
      const chosen = chooseOption(option);
      if (chosen.done) storeGradeColumn(chosen.answer);
    },
    [chooseOption],
  );

  return { choose, items: gradeBook?.projects ?? [], shown: column.item?.id ?? NO_SYNC };
}
