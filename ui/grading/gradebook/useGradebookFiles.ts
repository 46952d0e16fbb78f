// The Grade Book's files: a grade book or one item's marks read in through
// the page's two file fields, each import one act once the user agreed, and
// the grade book or an item saved as an export.

import { useCallback, useRef, type RefObject } from "react";

import { toErrorText } from "../../foundation/bridge/errorText";
import { confirmDialog, showMessage } from "../../foundation/bridge/messages";
import { saveExport } from "../../foundation/downloads/downloadBridge";
import { runAct } from "../../foundation/assessment/actRunner";
import { useAssessmentStore } from "../../foundation/assessment/useAssessment";
import { stringOf } from "../../foundation/json/jsonValue";
import type { GradeItem, Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import * as acts from "./gradebookActs";
import { gradebookExport, itemExport, type BookExportKind } from "./gradebookExports";
import * as files from "./gradebookFiles";
import { hasAnyMark } from "./gradebookModel";
import { useLatest } from "./useLatest";
import type { SessionGuard } from "./useSessionGuard";

export type TitleAnswer = "keep" | "update";

export interface GradebookFileOptions {
  guard: SessionGuard;
  /** The latest shown grade book. */
  current: () => Gradebook;
  threshold: number;
  /** Whether the item keeps its name or takes the file's. */
  askTitle: (fileTitle: string, itemName: string) => Promise<TitleAnswer>;
}

export interface GradebookFiles {
  gradebookInput: RefObject<HTMLInputElement | null>;
  columnInput: RefObject<HTMLInputElement | null>;
  chooseGradebookFile: () => void;
  chooseColumnFile: (item: GradeItem) => void;
  importBook: () => Promise<void>;
  importColumn: () => Promise<void>;
  exportBook: (kind: BookExportKind) => Promise<void>;
  exportItem: (item: GradeItem) => void;
}

/** The text of the file chosen in `input`, which is emptied for the next choice; null when none was chosen. */
async function readChosen(input: HTMLInputElement | null): Promise<string | null> {
  const file = input?.files?.[0];
  if (input !== null) input.value = "";
  return file === undefined ? null : file.text();
}

/** The chosen file's text, or null with the error shown under `heading`. */
async function chosenText(input: HTMLInputElement | null, heading: string): Promise<string | null> {
  try {
    return await readChosen(input);
  } catch (error) {
    void showMessage(`${heading}: ${toErrorText(error)}`);
    return null;
  }
}

const EXPORTING: Record<BookExportKind, string> = { json: "exporting", xlsx: "exporting to Excel", html: "exporting to HTML" };

export function useGradebookFiles(options: GradebookFileOptions): GradebookFiles {
  const store = useAssessmentStore();
  const gradebookInput = useRef<HTMLInputElement>(null);
  const columnInput = useRef<HTMLInputElement>(null);
  const columnTarget = useRef<string | null>(null);
  const latest = useLatest(options);

  const chooseGradebookFile = useCallback(() => gradebookInput.current?.click(), []);
  const chooseColumnFile = useCallback((item: GradeItem) => {
    columnTarget.current = item.id;
    columnInput.current?.click();
  }, []);

  const importBook = useCallback(async () => {
    const { guard, current } = latest.current;
    const content = await chosenText(gradebookInput.current, "Error importing gradebook");
    if (content === null || !(await guard.allow("importing"))) return;
    const read = files.readGradebookFile(content, new Date());
    if (!read.ok) {
      void showMessage(`Error importing gradebook: ${read.reason}`);
      return;
    }
    if (hasAnyMark(current()) && !(await confirmDialog("Importing this file replaces the grade book and every mark in it. Replace the grade book?", { okLabel: "Replace" }))) return;
    runAct(store, acts.importGradebookFileAct, read.value);
  }, [store, latest]);

  const importColumn = useCallback(async () => {
    const itemId = columnTarget.current;
    const content = await chosenText(columnInput.current, "Error importing project grades");
    if (content === null || itemId === null) return;
    const chosen = acts.planColumn(store.get().work, itemId, content, new Date());
    if (!chosen.ok) {
      void showMessage(`Error importing project grades: ${chosen.reason}`);
      return;
    }
    const { item, file, plan } = chosen.value;
    let newTitle: string | null = null;
    if (plan.title === "retitle") newTitle = file.projectTitle;
    else if (plan.title === "ask" && (await latest.current.askTitle(file.projectTitle, stringOf(item.name))) === "update") newTitle = file.projectTitle;
    if (plan.overwrites > 0 && !(await confirmDialog(`This import replaces the marks of ${plan.overwrites} student(s) in "${item.name}". Replace them?`, { okLabel: "Replace" }))) return;
    runAct(store, acts.importColumnAct, { itemId, plan, newTitle });
  }, [store, latest]);

  const exportBook = useCallback(
    async (kind: BookExportKind) => {
      const { guard, current, threshold } = latest.current;
      if (!(await guard.allow(EXPORTING[kind]))) return;
      const shown = current();
      if (!files.hasStudents(shown)) {
        void showMessage(files.NO_GRADEBOOK_TO_EXPORT);
        return;
      }
      const { content, name } = gradebookExport(shown, kind, acts.programTypeOf(store.get().work), threshold, new Date());
      await saveExport(content, name);
    },
    [store, latest],
  );

  const exportItem = useCallback(
    (item: GradeItem) => {
      const shown = latest.current.current();
      if (!files.hasStudents(shown)) {
        void showMessage(files.NO_ITEM_DATA_TO_EXPORT);
        return;
      }
      const { content, name } = itemExport(shown, item, acts.programTypeOf(store.get().work), new Date());
      void saveExport(content, name);
    },
    [store, latest],
  );

  return { gradebookInput, columnInput, chooseGradebookFile, chooseColumnFile, importBook, importColumn, exportBook, exportItem };
}
