// A student's grade report from the roster, worked out from the stored draft
// or final grade.

import type { GradeStatus } from "../assessment/gradeOperations";
import { showMessage } from "../bridge/messages";
import { saveExport } from "../downloads/downloadBridge";
import type { ClassList } from "../model/class-list/classListTypes";
import type { GradingData, SavedGrade } from "../model/grading-record/gradingRecordTypes";
import { isRecord, stringOf } from "../json/jsonValue";
import { hasSchoolLogo } from "../logo/logoStore";
import type { Rubric } from "../model/rubric";
import type { LateRules } from "../model/grading-record/lateness";
import { PRINT_RENDERING } from "./attachmentCheck";
import { feedbackAttachments } from "../model/grading-record/mediaRecords";
import { renderAttachmentsForPrint, type PrintResult } from "./mediaReport";
import { gradeTotal, gradingScore } from "../model/grading-record/gradingScore";
import { studentReportHtml, type StudentReportParts } from "./studentReportHtml";

export const NOTHING_LOADED = "No class list or rubric available. Please ensure both are loaded.";
export const NOT_IN_CLASS = "Student not found in class list.";
export const NO_GRADE = "No grade data found for this student. Please grade the student first.";
// An older session's rubric may have no assignment details.

export const REPORT_FAILED = "Error generating grade report. Please check the console for details.";

/** "grade_report_<name>_<title>.html" with every character but letters and digits made an underscore. */
export function studentReportFileName(name: string, rubricTitle: string): string {
  const safe = (value: string): string => value.replace(/[^A-Za-z0-9]/g, "_");
  return `grade_report_${safe(name)}_${safe(rubricTitle) || "assignment"}.html`;
}

/** The report's score: nothing earned and no penalty for a record without rubric grading. */
export function reportScore(rubric: Rubric, record: GradingData, rules: LateRules): StudentReportParts["score"] {
  if (!isRecord(record.rubricGrading)) return { rawScore: 0, finalScore: 0, penaltyPercentage: 0, total: gradeTotal(rubric, record) };
  return gradingScore(rubric, record, rules);
}

export interface StudentReportInput {
  classList: ClassList | null;
  rubric: Rubric | null;
  studentId: string;
  status: GradeStatus;
  load: (status: GradeStatus) => SavedGrade | null;
  /** The late rules of the record's course. */
  lateRulesOf: (record: GradingData) => LateRules;
}

export async function exportStudentReport({ classList, rubric, studentId, status, load, lateRulesOf }: StudentReportInput): Promise<void> {
  if (classList === null || rubric === null) {
    void showMessage(NOTHING_LOADED);
    return;
  }
  const student = classList.students.find((entry) => entry.id === studentId);
  if (student === undefined) {
    void showMessage(NOT_IN_CLASS);
    return;
  }
  const record = status === "none" ? null : load(status);
  if (record === null) {
    void showMessage(NO_GRADE);
    return;
  }
  try {
    const rules = lateRulesOf(record);
    const score = reportScore(rubric, record, rules);
    const attachments = feedbackAttachments(record);
    let files: PrintResult | null = null;
    if (attachments.length > 0) {
      files = await renderAttachmentsForPrint(attachments, PRINT_RENDERING);
    }
    const html = studentReportHtml({ student, classList, rubric, record, score, policy: rules.policy, files, now: new Date(), logoStored: hasSchoolLogo() });
    await saveExport(new Blob([html], { type: "text/html" }), studentReportFileName(student.name, stringOf(rubric.assignmentInfo?.title)));
  } catch (error) {
    console.error("Grade report failed:", error);
    void showMessage(REPORT_FAILED);
  }
}
