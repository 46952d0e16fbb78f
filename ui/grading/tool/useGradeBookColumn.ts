// The "Grade Book Project" selector: the column chosen is read from the grade
// book and the setting (the grade book keeps N/A itself), so the selector and
// every Finalize read the one choice. A choice in the selector writes all three
// places; a column that vanished from the grade book is dropped from them.

import { useCallback, useEffect } from "react";

import { useAct } from "../../foundation/assessment/useAct";
import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { storedGradeColumn, storeGradeColumn } from "../../foundation/persistence/gradeColumnSetting";
import { initialColumn, shownColumn } from "../../foundation/model/grading-record/gradeBookSync";
import { chooseColumnAct, followColumnAct } from "./gradingToolActs";

/** `title` is the assignment title a column is found by while none is chosen. */
export function useGradeBookColumn(gradeBook: Gradebook | null, title: string) {
  const follow = useAct(followColumnAct);
  const chooseOption = useAct(chooseColumnAct);
  const choice = initialColumn(gradeBook, storedGradeColumn());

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

  return { choice, choose, items: gradeBook?.projects ?? [], shown: shownColumn(gradeBook, choice, title) };
}
