// The page bar's "Export" menu (report as HTML and as PDF, grading data as
// JSON) and "Print" for the current student's grade report.

import { FileDown, Printer } from "lucide-react";
import { useState } from "react";

import { ActionButton, DropdownMenu, PageActions, useOneAtATime } from "../../../foundation/controls";
import { showMessage } from "../../../foundation/bridge/messages";
import { saveExport } from "../../../foundation/downloads/downloadBridge";
import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import type { Rubric } from "../../../foundation/model/rubric";
import { printHtml } from "../../../foundation/reports/printHtml";
import type { SectionSwitches } from "../ai/scrub";
import { PRINT_RENDERING } from "../../../foundation/reports/attachmentCheck";
import { feedbackAttachments } from "../../../foundation/model/grading-record/mediaRecords";
import { renderAttachmentsForPrint, type PrintResult } from "../../../foundation/reports/mediaReport";
import { totalScoreOf, type GradingScore } from "../../../foundation/model/grading-record/gradingScore";
import { gradeReportHtml, gradingDataFileName, gradingDataJson, reportFileName } from "./gradeReport";
import { exportReportPdf } from "./pdfExport";

export const PDF_FAILED = "Unable to create the PDF file. Opening the print dialog instead.";

export interface ReportActionsProps {
  active: boolean;
  disabled: boolean;
  record: GradingData;
  rubric: Rubric | null;
  score: GradingScore;
  switches: SectionSwitches;
}

export function ReportActions({ active, disabled, record, rubric, score, switches }: ReportActionsProps) {
  const [preparing, setPreparing] = useState(false);
  const [creatingPdf, setCreatingPdf] = useState(false);
  // One report at a time: a second press while one is rendered or saved does nothing.
  const one = useOneAtATime();

  const buildReport = async (): Promise<string> => {
    const attachments = feedbackAttachments(record);
    let files: PrintResult | null = null;
    if (attachments.length > 0) {
      setPreparing(true);
      try {
        files = await renderAttachmentsForPrint(attachments, PRINT_RENDERING);
      } finally {
        setPreparing(false);
      }
    }
    return gradeReportHtml({ record, rubric, score, switches, files });
  };

  const print = async (): Promise<void> => printHtml(await buildReport());
  const saveHtml = async (): Promise<void> => {
    const html = await buildReport();
    await saveExport(new Blob([html], { type: "text/html" }), reportFileName(record, "html"));
  };
  const savePdf = async (): Promise<void> => {
    setCreatingPdf(true);
    try {
      const html = await buildReport();
      let printed = html;
      try {
        await exportReportPdf(html, reportFileName(record, "pdf"));
      } catch (error) {
        console.error("PDF export failed:", error);
        void showMessage(PDF_FAILED);
        printed = await buildReport();
      }
      printHtml(printed);
    } finally {
      setCreatingPdf(false);
    }
  };
  const saveJson = async (): Promise<void> => {
    const now = new Date();
    const json = gradingDataJson(record, rubric, totalScoreOf(score), now);
    await saveExport(new Blob([json], { type: "application/json;charset=utf-8" }), gradingDataFileName(record, now));
  };

  const busy = preparing || creatingPdf;
  return (
    <PageActions active={active}>
      <DropdownMenu
        label="Export"
        icon={FileDown}
        disabled={disabled}
        items={[
          { label: "Report as HTML…", disabled: disabled || busy, onClick: () => one(saveHtml) },
          { label: creatingPdf ? "Creating PDF…" : "Report as PDF file…", disabled: disabled || busy, title: "Saves the report as a PDF file and opens the print dialog", onClick: () => one(savePdf) },
          { label: "Grading data as JSON…", disabled, onClick: () => one(saveJson) },
        ]}
      />
      <ActionButton icon={Printer} disabled={disabled || busy} onClick={(event) => one(print, event)}>
        {preparing ? "Preparing…" : "Print"}
      </ActionButton>
    </PageActions>
  );
}
