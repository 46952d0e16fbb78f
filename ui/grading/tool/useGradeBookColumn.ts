// The "Grade Book Project" choice, kept equal in the page, the setting and
// the grade book's own selection, and the option the selector shows: the
// column Finalize writes into.

import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";

import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { SETTING } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";
import type { Setter } from "../../foundation/assessment/assessmentOperations";
import { chooseColumn, followGradebook, initialColumn, shownColumn, type ColumnChoice } from "../../foundation/model/grading-record/gradeBookSync";

function readStored(): string | null {
  try {
    const stored = settingsStore.getItem(SETTING.selectedProjectId);
    return stored === null || stored === "" ? null : stored;
  } catch (error) {
    console.error("Unable to read stored project selection", error);
    return null;
  }
}

function writeStored(id: string | null | undefined): void {
  if (id === undefined) return;
  try {
    if (id === null) settingsStore.removeItem(SETTING.selectedProjectId);
    else settingsStore.setItem(SETTING.selectedProjectId, id);
  } catch (error) {
    console.error("Unable to persist project selection", error);
  }
}

/** `title` is the assignment title a column is found by while none is chosen. */
export function useGradeBookColumn(gradeBook: Gradebook | null, setGradeBook: Setter<Gradebook | null>, title: string) {
  const [choice, setChoice] = useState<ColumnChoice>(() => initialColumn(gradeBook, readStored()));
  const choiceRef = useRef(choice);
  useLayoutEffect(() => {
    choiceRef.current = choice;
  });

  useEffect(() => {
    const follow = followGradebook(gradeBook, choiceRef.current, readStored());
    if (follow.choice !== choiceRef.current) setChoice(follow.choice);
    writeStored(follow.setting);
    if (follow.book !== undefined) setGradeBook(follow.book);
  }, [gradeBook, setGradeBook]);

  const choose = useCallback(
    (option: string) => {
      const chosen = chooseColumn(gradeBook, option);
      setChoice(chosen.choice);
      writeStored(chosen.setting);
      if (chosen.book !== undefined) setGradeBook(chosen.book);
    },
    [gradeBook, setGradeBook],
  );

  return { choice, choose, items: gradeBook?.projects ?? [], shown: shownColumn(gradeBook, choice, title) };
}
