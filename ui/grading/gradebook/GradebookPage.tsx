// The Grade Book page ("gradebook"): the session's grade book as a table of
// marks by grade item, with the course grade, class and item statistics,
// the tools to build and fill it, and its imports and exports.

import "./gradebook.css";

import { useCallback, useEffect, useMemo, useState } from "react";

import { runAct } from "../../foundation/assessment/actRunner";
import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import { toErrorText } from "../../foundation/bridge/errorText";
import { confirmDialog, showMessage } from "../../foundation/bridge/messages";
import { useOneAtATime } from "../../foundation/controls/useOneAtATime";
import type { Student } from "../../foundation/model/class-list/classListTypes";
import type { GradeItem } from "../../foundation/model/gradebook/gradebookTypes";
import { gradingColumn } from "../../foundation/model/grading-record/gradeBookSync";
import { storedGradeColumn } from "../../foundation/persistence/gradeColumnSetting";
import { GRADE_BOOK_LEFTOVER_KEYS } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";
import type { NewStudentFields } from "./GradebookDialogs";
import * as acts from "./gradebookActs";
import * as edits from "./gradebookEdits";
import { GradebookPageActions } from "./GradebookPageActions";
import { GradebookPageDialogs, type GradebookDialog } from "./GradebookPageDialogs";
import { BulkItemEditor, EmptyGradebook, GradebookHead, GradebookToolbar, ItemStatisticsRow } from "./GradebookParts";
import type { SortDirection, SortKey } from "./gradebookRows";
import { GradebookTable, type CellActions, type ItemActions } from "./GradebookTable";
import { useGradebookFigures } from "./useGradebookFigures";
import { useGradebookFiles, type TitleAnswer } from "./useGradebookFiles";
import { useLatest } from "./useLatest";
import { useSessionGuard } from "./useSessionGuard";
import { useShownGradebook } from "./useShownGradebook";

export const PAGE_ID = "gradebook";

export function GradebookPage() {
  const session = useAssessment();
  const store = useAssessmentStore();
  const { classList, activeTab, setActiveTab, sharedRubric, openStudentForGrading, showSessionWarning } = session;
  const { book, current } = useShownGradebook();
  const guard = useSessionGuard();
  const active = activeTab === PAGE_ID;

  const [search, setSearch] = useState("");
  const [sortKey, setSortKey] = useState<SortKey>("name");
  const [direction, setDirection] = useState<SortDirection>("asc");
  const [pickedItemId, setPickedItemId] = useState("");
  const [editingCell, setEditingCell] = useState<{ studentId: string; itemId: string } | null>(null);
  const [bulk, setBulk] = useState(false);
  const [dialog, setDialog] = useState<GradebookDialog | null>(null);

  // A grade book is kept only in the session and in files.
  useEffect(() => {
    for (const key of GRADE_BOOK_LEFTOVER_KEYS) settingsStore.removeItem(key);
  }, []);

  // The item the session grades into, as the Grading Tool's selector shows it and Finalize writes into it.
  const selectedItemId = gradingColumn(session, storedGradeColumn()).item?.id ?? null;

  const { programType, threshold, finals, classStatistics, rows, statsItem, itemStatistics } = useGradebookFigures(book, {
    classProgramType: classList?.courseMetadata?.programType,
    search,
    sortKey,
    direction,
    pickedItemId,
    selectedItemId,
  });
  const { projects: items, students, grades } = book;
  const rubricReady = (sharedRubric?.assignmentInfo.title.trim() ?? "") !== "";
  const gradingItemId = rubricReady && items.some((item) => item.id === selectedItemId) ? selectedItemId : null;

  // ---- acts ----

  const askTitle = useCallback(
    (fileTitle: string, itemName: string): Promise<TitleAnswer> =>
      new Promise((resolve) => {
        const answer = (choice: TitleAnswer): void => {
          setDialog(null);
          resolve(choice);
        };
        setDialog({ kind: "title", fileTitle, itemName, answer });
      }),
    [],
  );
  const { gradebookInput, columnInput, chooseGradebookFile, chooseColumnFile, importBook, importColumn, exportBook, exportItem } = useGradebookFiles({ guard, current, threshold, askTitle });
  const guardRef = useLatest(guard);
  // An export of a large class takes a while: one at a time, with the busy sign.
  const oneExport = useOneAtATime();

  const addItem = useCallback(() => {
    try {
      runAct(store, acts.addItemAct, undefined);
    } catch (error) {
      void showMessage(`Error adding project: ${toErrorText(error)}`);
    }
  }, [store]);

  const addStudent = useCallback(
    (fields: NewStudentFields): boolean => {
      const added = runAct(store, acts.addStudentAct, fields);
      if (added.done && added.answer) setDialog(null);
      return added.done && added.answer;
    },
    [store],
  );

  const importFromGradingTool = useCallback(
    async (item: GradeItem) => {
      if (!(await guardRef.current.allow("importing grades"))) return;
      const saved = acts.savedGradesOf(store.get().work);
      if (!edits.hasSavedGrades(saved)) {
        void showMessage("No graded data available to import from the Grading Tool.");
        return;
      }
      const replaced = edits.savedGradesOverwrite(current(), item.id, saved);
      if (replaced > 0 && !(await confirmDialog(`This replaces the marks of ${replaced} student(s) in "${item.name}" with their grades from the Grading Tool. Replace them?`, { okLabel: "Replace" }))) return;
      runAct(store, acts.importSavedGradesAct, item.id);
    },
    [store, current, guardRef],
  );

  const itemActions = useMemo<ItemActions>(
    () => ({
      onHeaderEditStart: () => guardRef.current.allow("editing"),
      onHeaderSave: (itemId, field, typed) => void runAct(store, acts.editHeaderAct, { itemId, field, typed }),
      onExportItem: exportItem,
      onImportItem: chooseColumnFile,
      onImportFromGradingTool: (item) => void importFromGradingTool(item),
      onRemoveItem: (item) =>
        void guardRef.current.allow("removing the project").then((go) => {
          if (go) setDialog({ kind: "remove-item", item });
        }),
    }),
    [store, exportItem, chooseColumnFile, importFromGradingTool, guardRef],
  );

  const cellActions = useMemo<CellActions>(
    () => ({
      onCellEditStart: async (studentId, itemId) => {
        if (!(await guardRef.current.allow("editing"))) return false;
        setEditingCell({ studentId, itemId });
        return true;
      },
      onCellCancel: () => setEditingCell(null),
      onCellSave: (studentId, itemId, typed, unreadable) => {
        setEditingCell(null);
        void guardRef.current.allow("updating grades").then((go) => {
          if (go) runAct(store, acts.typeMarkAct, { studentId, itemId, typed, unreadable });
        });
      },
      onOpenGrading: (studentId) => {
        const student = current().students.find((candidate) => candidate.id === studentId);
        if (student !== undefined) openStudentForGrading(student as unknown as Student, { assignmentFromRubric: false });
        else setActiveTab("grading-tool");
      },
      onRemoveStudent: (student) => setDialog({ kind: "remove-student", student }),
    }),
    [store, current, openStudentForGrading, setActiveTab, guardRef],
  );

  const createFromClassList = useCallback(async () => {
    if (classList === null || !(await guardRef.current.allow("initializing from class list"))) return;
    runAct(store, acts.createFromClassListAct, undefined);
  }, [classList, guardRef, store]);

  const saveBulk = useCallback(
    (rowsToSave: edits.BulkItemRow[], categories: string[] | undefined) => {
      runAct(store, acts.bulkEditAct, { rows: rowsToSave, categories });
      setBulk(false);
    },
    [store],
  );

  // ---- view ----

  const tableView = students.length > 0;
  return (
    <section className="qz-page gradebook-page" data-page={PAGE_ID} aria-label="Grade Book">
      <input ref={gradebookInput} type="file" accept=".json" hidden data-testid="gradebook-file" onChange={() => void importBook()} />
      <input ref={columnInput} type="file" accept=".json" hidden data-testid="column-file" onChange={() => void importColumn()} />
      {tableView && !bulk && (
        <GradebookPageActions
          active={active}
          hasItems={items.length > 0}
          onBulkEdit={() => setBulk(true)}
          onImport={chooseGradebookFile}
          onExport={(kind) => oneExport(() => exportBook(kind))}
        />
      )}
      {!tableView ? (
        <EmptyGradebook
          guard={guard}
          hasClassList={classList !== null}
          onImport={chooseGradebookFile}
          onCreate={() => void createFromClassList()}
          onClassManager={() => setActiveTab("class-manager")}
        />
      ) : bulk ? (
        <BulkItemEditor items={items} metadata={book.metadata} programType={programType} onSave={saveBulk} onCancel={() => setBulk(false)} />
      ) : (
        <>
          <GradebookHead metadata={book.metadata} statistics={classStatistics} guard={guard} />
          {items.length > 0 && (
            <ItemStatisticsRow items={items} pickedId={pickedItemId} shown={statsItem} statistics={itemStatistics} programType={programType} onPick={setPickedItemId} />
          )}
          <GradebookToolbar
            search={search}
            sortKey={sortKey}
            direction={direction}
            onAddItem={addItem}
            onAddStudent={() => setDialog({ kind: "add-student" })}
            onSearch={setSearch}
            onSort={setSortKey}
            onDirection={() => setDirection((was) => (was === "asc" ? "desc" : "asc"))}
          />
          <GradebookTable
            items={items}
            students={rows}
            grades={grades}
            finalGrades={finals}
            programType={programType}
            threshold={threshold}
            gradingItemId={gradingItemId}
            editingCell={editingCell}
            itemActions={itemActions}
            cellActions={cellActions}
          />
          {items.length > 4 && <p className="gradebook-scroll-note">{items.length} projects are now available. Scroll horizontally if needed to see all projects.</p>}
        </>
      )}
      <GradebookPageDialogs
        dialog={dialog}
        onClose={() => setDialog(null)}
        onAddStudent={addStudent}
        onRemoveStudent={(studentId) => void runAct(store, acts.removeStudentAct, studentId)}
        onRemoveItem={(itemId) => void runAct(store, acts.removeItemAct, itemId)}
        guard={guard}
        warningAllowed={active && !showSessionWarning}
      />
    </section>
  );
}
