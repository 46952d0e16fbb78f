// The Grade Book's exports as the files the page saves: the whole grade book
// as JSON, Excel or HTML, and one item's marks as JSON.

import { gradebookStatistics } from "../../foundation/model/gradebook/gradebookStatistics";
import type { GradeItem, Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { logoImgHtml } from "../../foundation/reports/reportLogo";
import * as files from "./gradebookFiles";
import { gradebookHtml, HTML_TYPE } from "./gradebookHtml";
import { finalGradesOf } from "./gradebookModel";
import { gradebookSheetRows, WORKBOOK_TYPE, writeWorkbook } from "./gradebookWorkbook";

export type BookExportKind = "json" | "xlsx" | "html";

export interface ExportFile {
  name: string;
  /** A workbook is written in the background. */
  content: Blob | Promise<Blob>;
}

const textFile = (content: string, type: string): Blob => new Blob([content], { type });

export function gradebookExport(book: Gradebook, kind: BookExportKind, programType: string, threshold: number, now: Date): ExportFile {
  const name = files.gradebookFileName(book, kind, now);
  if (kind === "json") return { name, content: textFile(files.gradebookExportText(book, now), files.JSON_TYPE) };
  const finalGrades = finalGradesOf(book, programType);
  if (kind === "xlsx") {
    const content = writeWorkbook(gradebookSheetRows(book, finalGrades, programType)).then((written) => new Blob([written as BlobPart], { type: WORKBOOK_TYPE }));
    return { name, content };
  }
  const statistics = gradebookStatistics(book, finalGrades, threshold);
  const html = gradebookHtml({ book, finalGrades, statistics, threshold, programType, now, logoHtml: logoImgHtml({ maxHeight: 80, maxWidth: 200 }) });
  return { name, content: textFile(html, HTML_TYPE) };
}

export function itemExport(book: Gradebook, item: GradeItem, programType: string, now: Date): ExportFile {
  return { name: files.itemFileName(item, now), content: textFile(files.itemExportText(book, item, programType, now), files.JSON_TYPE) };
}
