// The "Grade Book Project" selector: the column chosen is read from the grade
// book and the setting (the grade book keeps N/A itself), so the selector and
// every Finalize read the one choice. A choice in the selector writes all three
// places; a column that vanished from the grade book is dropped from them.

import { useCallback, useEffect } from "react";

import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { storedGradeColumn, storeGradeColumn } from "../../foundation/persistence/gradeColumnSetting";
import type { Setter } from "../../foundation/assessment/assessmentOperations";
import { chooseColumn, followGradebook, initialColumn, shownColumn } from "../../foundation/model/grading-record/gradeBookSync";

/** `title` is the assignment title a column is found by while none is chosen. */
export function useGradeBookColumn(gradeBook: Gradebook | null, setGradeBook: Setter<Gradebook | null>, title: string) {
  const choice = initialColumn(gradeBook, storedGradeColumn());

  useEffect(() => {
    const stored = storedGradeColumn();
    const follow = followGradebook(gradeBook, initialColumn(gradeBook, stored), stored);
    storeGradeColumn(follow.setting);
    // Only a vanished column is dropped from the grade book here: filling its
    // selection from the setting would change a saved session with no act of
    // the user's, and every reader takes the setting while the book names none.
    if (follow.book !== undefined && follow.choice === null) setGradeBook(follow.book);
  }, [gradeBook, setGradeBook]);

  const choose = useCallback(
    (option: string) => {
      const chosen = chooseColumn(gradeBook, option);
      storeGradeColumn(chosen.setting);
      if (chosen.book !== undefined) setGradeBook(chosen.book);
    },
    [gradeBook, setGradeBook],
  );

  return { choice, choose, items: gradeBook?.projects ?? [], shown: shownColumn(gradeBook, choice, title) };
}
