// The Grade Book page ("gradebook"): the session's grade book as a table of
// marks by grade item, with the course grade, class and item statistics,
// the tools to build and fill it, and its imports and exports.

import "./gradebook.css";

import { FileDown, Import, ListChecks } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";

import type { AssessmentStore } from "../../foundation/assessment/assessmentStore";
import { takeOutcome, type Outcome } from "../../foundation/assessment/outcome";
import type { AssessmentWork } from "../../foundation/assessment/sessionWork";
import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import { toErrorText } from "../../foundation/bridge/errorText";
import { confirmDialog, showMessage } from "../../foundation/bridge/messages";
import { ActionButton, DropdownMenu, PageActions } from "../../foundation/controls";
import { saveExport } from "../../foundation/downloads/downloadBridge";
import type { Student } from "../../foundation/model/class-list/classListTypes";
import { GRADE_BOOK_LEFTOVER_KEYS } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";
import { gradeScaleForProgram, gradingPolicyService } from "../../foundation/policies/gradingPolicies";
import { AddStudentDialog, ConfirmDialog, SessionWarningDialog, UpdateTitleDialog, type NewStudentFields } from "./GradebookDialogs";
import * as acts from "./gradebookActs";
import * as edits from "./gradebookEdits";
import * as files from "./gradebookFiles";
import { gradebookExport, itemExport, type BookExportKind } from "./gradebookExports";
import { courseProgramType, createFinalGrades, hasAnyMark } from "./gradebookModel";
import { BulkItemEditor, EmptyGradebook, GradebookHead, GradebookToolbar, ItemStatisticsRow } from "./GradebookParts";
import { shownStudents, type SortDirection, type SortKey } from "./gradebookRows";
import { classStatisticsOf, itemStatisticsOf, passingThresholdForPolicy } from "../../foundation/model/gradebook/gradebookStatistics";
import { GradebookTable, type CellActions, type HeaderField, type ItemActions } from "./GradebookTable";
import type { FinalGrade, GradeItem, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";
import { SESSION_EXPIRED_MESSAGE, useSessionGuard } from "./useSessionGuard";
import { selectedItemOf, useShownGradebook } from "./useShownGradebook";
import { stringOf } from "../../foundation/json/jsonValue";

export const PAGE_ID = "gradebook";

const NO_FINALS: ReadonlyMap<string, FinalGrade> = new Map();

type Dialog =
  | { kind: "add-student" }
  | { kind: "remove-student"; student: GradebookStudent }
  | { kind: "remove-item"; item: GradeItem }
  | { kind: "title"; fileTitle: string; itemName: string; answer: (choice: "keep" | "update") => void };


/** The latest value, for handlers that must stay the same object between renders. */
function useLatest<T>(value: T): { readonly current: T } {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}

/** An act made on the session as it is now, in one write. */
function write<I>(store: AssessmentStore, act: (work: AssessmentWork, input: I, now: Date) => AssessmentWork, input: I): void {
  store.updateWork((work) => act(work, input, new Date()));
}

/** An act with an answer, made and stored in one write; answers the answer. */
function take<T>(store: AssessmentStore, act: (work: AssessmentWork, now: Date) => Outcome<T>): T {
  return takeOutcome(store, (work) => act(work, new Date()));
}

export function GradebookPage() {
  const session = useAssessment();
  const store = useAssessmentStore();
  const { classList, activeTab, setActiveTab, sharedRubric, openStudentForGrading, gradeBook: sessionBook, showSessionWarning } = session;
  const { book, current } = useShownGradebook();
  const guard = useSessionGuard();
  const active = activeTab === PAGE_ID;

  const [search, setSearch] = useState("");
  const [sortKey, setSortKey] = useState<SortKey>("name");
  const [direction, setDirection] = useState<SortDirection>("asc");
  const [pickedItemId, setPickedItemId] = useState("");
  const [selectedItemId, setSelectedItemId] = useState<string | null>(() => selectedItemOf(sessionBook));
  const [editingCell, setEditingCell] = useState<{ studentId: string; itemId: string } | null>(null);
  const [bulk, setBulk] = useState(false);
  const [dialog, setDialog] = useState<Dialog | null>(null);
  const gradebookInput = useRef<HTMLInputElement>(null);
  const columnInput = useRef<HTMLInputElement>(null);
  const columnTarget = useRef<string | null>(null);

  // A grade book is kept only in the session and in files.
  useEffect(() => {
    for (const key of GRADE_BOOK_LEFTOVER_KEYS) settingsStore.removeItem(key);
  }, []);

  // The selected item is read again each time the page is shown.
  const sessionBookRef = useLatest(sessionBook);
  useEffect(() => {
    if (active) setSelectedItemId(selectedItemOf(sessionBookRef.current));
  }, [active, sessionBookRef]);

  const classProgramType = classList?.courseMetadata?.programType;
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

  const rubricReady = (sharedRubric?.assignmentInfo.title.trim() ?? "") !== "";
  const gradingItemId = rubricReady && selectedItemId !== null && items.some((item) => item.id === selectedItemId) ? selectedItemId : null;
  const statsItem = items.find((item) => item.id === pickedItemId) ?? items.find((item) => item.id === selectedItemId);
  const statsItemId = statsItem?.id;
  // Only the item on show: the others' statistics are not worked out while marks are typed.
  const itemStatistics = useMemo(
    () => (statsItemId === undefined ? null : itemStatisticsOf({ projects: items, students, grades, metadata: {} }, statsItemId, threshold)),
    [items, students, grades, statsItemId, threshold],
  );

  // ---- actions ----

  const guardRef = useLatest(guard);
  const latestProgram = useCallback(() => acts.programTypeOf(store.get().work), [store]);

  const addItem = useCallback(() => {
    if (guardRef.current.expired()) {
      void showMessage(SESSION_EXPIRED_MESSAGE);
      return;
    }
    try {
      const item = take(store, acts.addItem);
      void showMessage(`\u2705\n\n"${item.name}" has been added successfully!\n\nMax Points: ${item.maxPoints}\nWeight: ${item.weight}%\n\nYou can now enter grades for this project.`);
    } catch (error) {
      void showMessage(`Error adding project: ${toErrorText(error)}`);
    }
  }, [store, guardRef]);

  const addStudent = useCallback(
    (fields: NewStudentFields): boolean => {
      if (fields.name.trim() === "") {
        void showMessage("Student name is required.");
        return false;
      }
      write(store, acts.addStudent, { ...fields, id: edits.newStudentId(new Date()) });
      setDialog(null);
      return true;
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
      const count = take(store, (work, now) => acts.importSavedGrades(work, item.id, now));
      void showMessage(count === 0 ? "No matching student grades found in the Grading Tool's saved data." : `Successfully imported grades for ${count} students.`);
    },
    [store, current, guardRef],
  );

  const exportItem = useCallback(
    (item: GradeItem) => {
      const shown = current();
      if (!files.hasStudents(shown)) {
        void showMessage(files.NO_ITEM_DATA_TO_EXPORT);
        return;
      }
      const { content, name } = itemExport(shown, item, latestProgram(), new Date());
      void saveExport(content, name);
    },
    [current, latestProgram],
  );

  const chooseColumnFile = useCallback((item: GradeItem) => {
    columnTarget.current = item.id;
    columnInput.current?.click();
  }, []);

  const itemActions = useMemo<ItemActions>(
    () => ({
      onHeaderEditStart: () => guardRef.current.allow("editing"),
      onHeaderSave: (itemId: string, field: HeaderField, typed: string) => write(store, acts.editHeader, { itemId, field, typed }),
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
          if (go) write(store, acts.typeMark, { studentId, itemId, typed, unreadable });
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
    const made = take(store, acts.createFromClassList);
    if (made !== null) void showMessage(files.withSessionNote(`Gradebook initialized with ${made.students.length} students and 4 default projects.`, store.get().work.sessionExpirationEnabled));
  }, [classList, guardRef, store]);

  const exportBook = useCallback(
    async (kind: BookExportKind) => {
      const what = kind === "json" ? "exporting" : kind === "xlsx" ? "exporting to Excel" : "exporting to HTML";
      if (!(await guardRef.current.allow(what))) return;
      const shown = current();
      if (!files.hasStudents(shown)) {
        void showMessage(files.NO_GRADEBOOK_TO_EXPORT);
        return;
      }
      const { content, name } = gradebookExport(shown, kind, latestProgram(), threshold, new Date());
      await saveExport(content, name);
    },
    [current, threshold, guardRef, latestProgram],
  );

  const readChosen = async (input: HTMLInputElement | null): Promise<string | null> => {
    const file = input?.files?.[0];
    if (input !== null) input.value = "";
    return file === undefined ? null : file.text();
  };

  const importBook = async (): Promise<void> => {
    let content: string | null;
    try {
      content = await readChosen(gradebookInput.current);
    } catch (error) {
      void showMessage(`Error importing gradebook: ${toErrorText(error)}`);
      return;
    }
    if (content === null || !(await guardRef.current.allow("importing"))) return;
    const read = files.readGradebookFile(content, new Date());
    if (!read.ok) {
      void showMessage(`Error importing gradebook: ${read.reason}`);
      return;
    }
    if (hasAnyMark(current()) && !(await confirmDialog("Importing this file replaces the grade book and every mark in it. Replace the grade book?", { okLabel: "Replace" }))) return;
    write(store, acts.replaceGradebook, read.value.book);
    void showMessage(files.gradebookImportedMessage(read.value, store.get().work.sessionExpirationEnabled));
  };

  const askTitle = (fileTitle: string, itemName: string): Promise<"keep" | "update"> =>
    new Promise((resolve) => {
      setDialog({
        kind: "title",
        fileTitle,
        itemName,
        answer: (choice) => {
          setDialog(null);
          resolve(choice);
        },
      });
    });

  const importColumn = async (): Promise<void> => {
    const itemId = columnTarget.current;
    let content: string | null;
    try {
      content = await readChosen(columnInput.current);
    } catch (error) {
      void showMessage(`Error importing project grades: ${toErrorText(error)}`);
      return;
    }
    if (content === null || itemId === null) return;
    const chosen = acts.planColumn(store.get().work, itemId, content, new Date());
    if (!chosen.ok) {
      void showMessage(`Error importing project grades: ${chosen.reason}`);
      return;
    }
    const { item, file, plan } = chosen.value;
    let newTitle: string | null = null;
    if (plan.title === "retitle") newTitle = file.projectTitle;
    else if (plan.title === "ask") {
      if ((await askTitle(file.projectTitle, stringOf(item.name))) === "update") newTitle = file.projectTitle;
    }
    if (plan.overwrites > 0 && !(await confirmDialog(`This import replaces the marks of ${plan.overwrites} student(s) in "${item.name}". Replace them?`, { okLabel: "Replace" }))) return;
    write(store, acts.importColumn, { itemId, plan, newTitle });
    void showMessage(files.columnImportMessage(plan, newTitle ?? stringOf(item.name), item.maxPoints));
  };

  const saveBulk = useCallback(
    (rowsToSave: edits.BulkItemRow[], categories: string[] | undefined) => {
      write(store, acts.bulkEdit, { rows: rowsToSave, categories });
      setBulk(false);
    },
    [store],
  );

  // ---- view ----

  const tableView = students.length > 0;
  const exportItems = [
    { label: "Grade book as Excel\u2026", onClick: () => void exportBook("xlsx") },
    { label: "Grade book as HTML\u2026", onClick: () => void exportBook("html") },
    { label: "Grade book as JSON\u2026", onClick: () => void exportBook("json") },
  ];

  return (
    <section className="qz-page gradebook-page" data-page={PAGE_ID} aria-label="Grade Book">
      <input ref={gradebookInput} type="file" accept=".json" hidden data-testid="gradebook-file" onChange={() => void importBook()} />
      <input ref={columnInput} type="file" accept=".json" hidden data-testid="column-file" onChange={() => void importColumn()} />
      {tableView && !bulk && (
        <PageActions active={active}>
          {items.length > 0 && (
            <ActionButton icon={ListChecks} title="Edit every grade item's name, maximum, weight, bonus, scheme and category at once" onClick={() => setBulk(true)}>
              Bulk edit items
            </ActionButton>
          )}
          <ActionButton icon={Import} onClick={() => gradebookInput.current?.click()}>
            Import
          </ActionButton>
          <DropdownMenu label="Export" icon={FileDown} items={exportItems} />
        </PageActions>
      )}
      {!tableView ? (
        <EmptyGradebook
          guard={guard}
          hasClassList={classList !== null}
          onImport={() => gradebookInput.current?.click()}
          onCreate={() => void createFromClassList()}
          onClassManager={() => setActiveTab("class-manager")}
        />
      ) : bulk ? (
        <BulkItemEditor items={items} metadata={book.metadata} programType={programType} onSave={saveBulk} onCancel={() => setBulk(false)} />
      ) : (
        <>
          <GradebookHead metadata={book.metadata} statistics={classStatistics} guard={guard} />
          {items.length > 0 && (
            <ItemStatisticsRow
              items={items}
              pickedId={pickedItemId}
              shown={statsItem}
              statistics={itemStatistics}
              programType={programType}
              onPick={setPickedItemId}
            />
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
      {dialog?.kind === "add-student" && <AddStudentDialog onAdd={addStudent} onCancel={() => setDialog(null)} />}
      {dialog?.kind === "remove-student" && (
        <ConfirmDialog
          title="Remove Student?"
          text={`Are you sure you want to remove ${stringOf(dialog.student.name)} from this gradebook? This removes their grades for this class.`}
          confirmLabel="Remove"
          onCancel={() => setDialog(null)}
          onConfirm={() => {
            const id = dialog.student.id;
            setDialog(null);
            write(store, acts.removeStudent, id);
          }}
        />
      )}
      {dialog?.kind === "remove-item" && (
        <ConfirmDialog
          title="Remove Project"
          text={`Are you sure you want to remove "${stringOf(dialog.item.name)}"? All associated grades will be lost.`}
          confirmLabel="Remove"
          onCancel={() => setDialog(null)}
          onConfirm={() => {
            const id = dialog.item.id;
            setDialog(null);
            write(store, acts.removeItem, id);
          }}
        />
      )}
      {dialog?.kind === "title" && <UpdateTitleDialog fileTitle={dialog.fileTitle} itemName={dialog.itemName} onAnswer={dialog.answer} />}
      {active && guard.warningOpen && !showSessionWarning && dialog === null && (
        <SessionWarningDialog usable={guard.usable} remainingMs={guard.remainingMs} onExtend={guard.extend} onContinue={guard.closeWarning} />
      )}
    </section>
  );
}

