// The Rubric Builder's files: the rubric as JSON, HTML, a printed page, a
// draft and the blank template; rubric imports from a file or pasted text;
// one criterion exported and imported. Every file goes out through the save
// dialog; an import that would lose work kept nowhere else asks first.

import { useRef, useState, type ReactNode } from "react";

import { toErrorText } from "../foundation/bridge/errorText";
import { confirmDialog, showMessage } from "../foundation/bridge/messages";
import { parseJsonText } from "../foundation/json/jsonValue";
import { rubricHasContent, rubricJsonKey, stripLibraryId } from "../foundation/model/rubric";
import { printHtml } from "../foundation/reports/printHtml";
import type { LibraryRubric } from "../foundation/rubric-library";
import {
  blankTemplate,
  criterionExport,
  criterionFileName,
  draftFileName,
  fileText,
  htmlFileName,
  importCriterion,
  INVALID_CRITERION_JSON,
  isRubricFile,
  rubricFileName,
  rubricFileValue,
  rubricFromFile,
  TEMPLATE_FILE_NAME,
} from "./export/rubricFiles";
import { rubricHtml, rubricPrintHtml } from "./export/rubricHtml";
import { notA, offerDownload, readJsonFile } from "./files";
import { useJsonChooser } from "./ImportJsonButton";
import type { Rubric } from "./model";
import type { WorkingRubric } from "./useWorkingRubric";

export const IMPORT_QUESTION =
  "This rubric is not in your library or in a file.\n\nReplace it with the imported rubric? Its criteria and texts will be lost.";
export const PASTE_NOT_JSON = "The pasted text is not JSON, so nothing was changed.";
export const PASTE_NOT_RUBRIC = "The pasted text does not hold a rubric, so nothing was changed.";

/** The rubric as a file holds it, for telling whether a file keeps the open rubric. */
const fileKey = (rubric: Rubric): string => rubricJsonKey(rubricFileValue(rubric));

/** Whether the rubric's content is kept anywhere but here: a library item holds it, or a file saved or read in this run. */
export function keptElsewhere(rubric: Rubric, items: readonly LibraryRubric[], files: ReadonlySet<string> = new Set()): boolean {
  if (!rubricHasContent(rubric)) return true;
  const key = rubricJsonKey(rubric);
  if (items.some((item) => rubricJsonKey(item.rubric) === key)) return true;
  return files.size > 0 && files.has(fileKey(rubric));
}

export interface PastePanelState {
  open: boolean;
  text: string;
  setText: (text: string) => void;
  toggle: () => void;
  cancel: () => void;
  apply: () => void;
}

export interface RubricFiles {
  exportJson: () => void;
  exportHtml: () => void;
  printPdf: () => void;
  exportTemplate: () => void;
  exportDraft: () => void;
  importRubric: () => void;
  /** The hidden chooser of "Import rubric JSON…"; render it once. */
  rubricInput: ReactNode;
  paste: PastePanelState;
  exportCriterion: (id: string) => void;
  importCriterion: (file: File) => void;
  /** Whether the open rubric is kept in the library or in a file of this run. */
  kept: (rubric: Rubric) => boolean;
  /** Closes the paste panel and empties its text. */
  closePaste: () => void;
}

export interface RubricFilesHooks {
  working: WorkingRubric;
  libraryItems: () => readonly LibraryRubric[];
  select: (id: string) => void;
}

export function useRubricFiles({ working, libraryItems, select }: RubricFilesHooks): RubricFiles {
  const [pasteOpen, setPasteOpen] = useState(false);
  const [pasteText, setPasteText] = useState("");
  // Rubrics written to or read from a file in this run: the file keeps them.
  const inFiles = useRef(new Set<string>());

  const remember = (rubric: Rubric): void => {
    inFiles.current.add(fileKey(rubric));
  };
  const kept = (rubric: Rubric): boolean => keptElsewhere(rubric, libraryItems(), inFiles.current);
  const closePaste = (): void => {
    setPasteOpen(false);
    setPasteText("");
  };

  /** Applies a parsed rubric file as the working and the session's rubric; false when the user kept the open one. */
  const applyRubric = async (value: unknown): Promise<boolean> => {
    if (!kept(working.current()) && !(await confirmDialog(IMPORT_QUESTION, { okLabel: "Replace" }))) return false;
    const next = rubricFromFile(value);
    working.changeNow(() => next);
    remember(working.current());
    select(next.criteria[0]?.id ?? "criterion-1");
    closePaste();
    return true;
  };

  const takeRubricFile = async (file: File): Promise<void> => {
    const read = await readJsonFile(file);
    if (!read.ok) return showMessage(read.message, "error");
    if (!isRubricFile(read.value)) return showMessage(notA(file, "a rubric"), "error");
    await applyRubric(read.value);
  };
  const rubricChooser = useJsonChooser((file) => void takeRubricFile(file), "rubric-file");

  const saveRubric = async (value: Rubric, name: string): Promise<void> => {
    const saved = await offerDownload(fileText(stripLibraryId(value)), name);
    if (saved !== null) remember(value);
  };

  const exportJson = (): void => {
    const value = rubricFileValue(working.current());
    void saveRubric(value, rubricFileName(value, new Date()));
  };

  const exportDraft = (): void => {
    const value = rubricFileValue(working.current(), true);
    working.changeNow(() => value);
    void saveRubric(value, draftFileName(value));
  };

  const exportTemplate = (): void => void offerDownload(fileText(blankTemplate()), TEMPLATE_FILE_NAME);

  const exportHtml = (): void => {
    let html: string;
    try {
      html = rubricHtml(working.current(), { now: new Date() });
    } catch (error) {
      console.error("Rubric HTML failed:", error);
      void showMessage(`Failed to export HTML: Failed to build HTML content: ${toErrorText(error)}`);
      return;
    }
    if (html === "") return void showMessage("Failed to generate HTML content. Please check the console for errors.");
    void offerDownload(html, htmlFileName(working.current()), "text/html");
  };

  const printPdf = (): void => {
    let html: string;
    try {
      html = rubricPrintHtml(working.current(), { now: new Date() });
    } catch (error) {
      console.error("Rubric print layout failed:", error);
      void showMessage(`Failed to export PDF: Failed to build PDF content: ${toErrorText(error)}`);
      return;
    }
    if (html === "") return void showMessage("Failed to generate PDF content. Please check the console for errors.");
    printHtml(html);
  };

  const exportCriterion = (id: string): void => {
    const now = new Date();
    const rubric = working.current();
    const value = criterionExport(rubric, id, now);
    const criterion = rubric.criteria.find((candidate) => candidate.id === id);
    if (value === null || criterion === undefined) return;
    void offerDownload(fileText(value), criterionFileName(criterion, now));
  };

  const importCriterionFile = async (file: File): Promise<void> => {
    const read = await readJsonFile(file);
    if (!read.ok) return showMessage(INVALID_CRITERION_JSON, "error");
    const result = importCriterion(working.current(), read.value, new Date());
    if (!result.ok) return showMessage(result.message);
    working.change(() => result.rubric);
    select(result.id);
    await showMessage(result.message, "info");
  };

  const applyPaste = (): void => {
    if (pasteText.trim() === "") return;
    const parsed = parseJsonText(pasteText);
    if (!parsed.ok) return void showMessage(PASTE_NOT_JSON, "error");
    if (!isRubricFile(parsed.value)) return void showMessage(PASTE_NOT_RUBRIC, "error");
    void applyRubric(parsed.value);
  };

  return {
    exportJson,
    exportHtml,
    printPdf,
    exportTemplate,
    exportDraft,
    importRubric: rubricChooser.open,
    rubricInput: rubricChooser.input,
    paste: {
      open: pasteOpen,
      text: pasteText,
      setText: setPasteText,
      toggle: () => setPasteOpen((open) => !open),
      cancel: closePaste,
      apply: applyPaste,
    },
    exportCriterion,
    importCriterion: (file) => void importCriterionFile(file),
    kept,
    closePaste,
  };
}
