// The page's export commands: the class's grades as CSV, as HTML or printed,
// and one student's report. The class's progress they read is in step with
// the saved grades: every write of the session keeps it so.

import type { AssessmentStore } from "../foundation/assessment/assessmentStore";
import { getGradeStatus, loadDraft, loadFinalGrade, type GradeStatus } from "../foundation/assessment/gradeOperations";
import { lateRulesFor } from "../foundation/assessment/sessionScore";
import type { AssessmentWork } from "../foundation/assessment/sessionWork";
import { saveExport } from "../foundation/downloads/downloadBridge";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import type { SavedGrade } from "../foundation/model/grading-record/gradingRecordTypes";
import { printHtml } from "../foundation/reports/printHtml";
import { exportStudentReport } from "../foundation/reports/studentReport";
import { classGradesCsv, classReportHtml, classRows, csvFileName, htmlFileName, printedClassReportHtml, type ExportSession } from "./classExports";

export type ClassExportKind = "csv" | "html" | "print";

type SessionStore = Pick<AssessmentStore, "get">;

const gradeRecord = (work: AssessmentWork, studentId: string, status: GradeStatus): SavedGrade | null =>
  status === "final" ? loadFinalGrade(work, studentId) : loadDraft(work, studentId);

function exportSessionOf(work: AssessmentWork, list: ClassList, programType: string): ExportSession {
  return {
    classList: list,
    rubric: work.sharedRubric,
    statusOf: (id) => getGradeStatus(work, id),
    recordOf: (id, status) => gradeRecord(work, id, status),
    lateRulesOf: (record) => lateRulesFor(work, record.course.code),
    programType,
  };
}

/** Saves or prints the class's grades graded under `programType`. */
export async function exportClass(store: SessionStore, kind: ClassExportKind, programType: string): Promise<void> {
  const work = store.get().work;
  const list = work.classList;
  if (list === null) return;
  const rows = classRows(exportSessionOf(work, list, programType));
  if (kind === "csv") await saveExport(new Blob([classGradesCsv(rows)], { type: "text/csv" }), csvFileName(list, new Date()));
  else if (kind === "html") await saveExport(new Blob([classReportHtml(list, work.sharedRubric, rows)], { type: "text/html" }), htmlFileName(list));
  else printHtml(printedClassReportHtml(list, work.sharedRubric, rows, new Date()));
}

/** Saves the student's grade report. */
export function exportStudent(store: SessionStore, studentId: string): Promise<void> {
  const work = store.get().work;
  return exportStudentReport({
    classList: work.classList,
    rubric: work.sharedRubric,
    studentId,
    status: getGradeStatus(work, studentId),
    load: (status) => gradeRecord(work, studentId, status),
    lateRulesOf: (record) => lateRulesFor(work, record.course.code),
  });
}
