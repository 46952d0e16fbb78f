// The class's grades as CSV, as an HTML table and as a printable report.
// Every grade is worked out by the Grading Tool's own rule from the stored
// record, the rubric and the late rules of the record's course. Pure.

import type { GradeStatus } from "../foundation/assessment/gradeOperations";
import type { ClassList, GradingProgress, Student } from "../foundation/model/class-list/classListTypes";
import type { GradingData, SavedGrade } from "../foundation/model/grading-record/gradingRecordTypes";
import type { LateRules } from "../foundation/model/grading-record/lateness";
import type { Rubric } from "../foundation/model/rubric";
import { escapedText } from "../foundation/editor/escapedText";
import { reportHeaderHtml } from "../foundation/reports/reportHeaders";
import { reportStyles } from "../foundation/reports/reportStyles";
import { roundHalfUp } from "../foundation/rubric/roundHalfUp";
import { gradingScore, letterOf } from "../foundation/model/grading-record/gradingScore";
import { positiveFiniteOr, textOf, trimmedText } from "../foundation/json/jsonValue";

export interface GradeSummary {
  score: number | "N/A";
  maxPossible: number;
  percentage: number | "N/A";
  letterGrade: string;
}

export interface ExportSession {
  classList: ClassList;
  rubric: Rubric | null;
  statusOf: (studentId: string) => GradeStatus;
  recordOf: (studentId: string, status: GradeStatus) => SavedGrade | null;
  lateRulesOf: (record: GradingData) => LateRules;
  programType: string;
}

export function studentGradeSummary(session: ExportSession, studentId: string): GradeSummary {
  const status = session.statusOf(studentId);
  const record = status === "none" ? null : session.recordOf(studentId, status);
  const rubric = session.rubric;
  if (record === null || rubric === null || !Array.isArray(rubric.criteria) || rubric.criteria.length === 0) {
    return { score: "N/A", maxPossible: positiveFiniteOr(rubric?.assignmentInfo?.totalPoints, 100), percentage: "N/A", letterGrade: "N/A" };
  }
  const score = gradingScore(rubric, record, session.lateRulesOf(record));
  return {
    score: roundHalfUp(score.finalScore * 10) / 10,
    maxPossible: score.total,
    percentage: score.percentage,
    letterGrade: letterOf(score, session.programType),
  };
}

export interface ClassRow {
  position: number;
  student: Student;
  summary: GradeSummary;
  status: string;
  gradeType: string;
  lastModified: string | null;
}

export function classRows(session: ExportSession): ClassRow[] {
  return session.classList.students.map((student, index) => {
    const progress: GradingProgress | undefined = session.classList.gradingProgress[index];
    const grade = session.statusOf(student.id);
    return {
      position: index + 1,
      student,
      summary: studentGradeSummary(session, student.id),
      status: grade === "final" ? "completed_final" : grade === "draft" ? "completed_draft" : textOf(progress?.status) || "pending",
      gradeType: grade === "final" ? "final" : grade === "draft" ? "draft" : textOf(progress?.gradeType) || "N/A",
      lastModified: typeof progress?.lastModified === "string" && progress.lastModified !== "" ? progress.lastModified : null,
    };
  });
}

/**
 * One CSV cell. A text that a spreadsheet would read as a formula gets a
 * leading apostrophe; a number, negative ones included, is written as it is.
 */
export function csvCell(value: unknown): string {
  let cell = trimmedText(value);
  if (/^[=+@\t\r]/.test(cell) || /^-(?!\d)/.test(cell)) cell = `'${cell}`;
  return `"${cell.replace(/"/g, '""')}"`;
}

export const CSV_HEADER = ["#", "Student ID", "Student Name", "Email", "Program", "Status", "Grade Type", "Numeric Grade", "Letter Grade", "Percentage", "Last Modified"];

export type DateText = (iso: string) => string;

export const localDate: DateText = (iso) => {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? iso : date.toLocaleDateString();
};

export function classGradesCsv(rows: readonly ClassRow[], dateText: DateText = localDate): string {
  const lines = [CSV_HEADER];
  for (const row of rows) {
    const { summary, student } = row;
    const graded = summary.score !== "N/A";
    lines.push([
      String(row.position),
      student.id,
      textOf(student.name),
      textOf(student.email),
      textOf(student.program).trim() || "N/A",
      row.status,
      row.gradeType,
      graded ? `${summary.score}/${summary.maxPossible}` : "N/A",
      summary.letterGrade,
      graded ? `${summary.percentage}%` : "N/A",
      row.lastModified === null ? "Never" : dateText(row.lastModified),
    ]);
  }
  return lines.map((cells) => cells.map(csvCell).join(",")).join("\r\n");
}

const courseCodeOf = (classList: ClassList): string => textOf(classList.courseMetadata?.courseCode).trim();

export function csvFileName(classList: ClassList, now: Date): string {
  return `${courseCodeOf(classList) || "class"}_grades_${now.toISOString().slice(0, 10)}.csv`;
}

export function htmlFileName(classList: ClassList): string {
  return `${courseCodeOf(classList) || "Class"}_grades.html`;
}

/** The row colour of a percentage: the grade columns show percentages, whatever the rubric's total. */
export function gradeBand(summary: GradeSummary): "high-grade" | "medium-grade" | "low-grade" | "no-grade" {
  if (summary.percentage === "N/A") return "no-grade";
  if (summary.percentage >= 80) return "high-grade";
  if (summary.percentage >= 60) return "medium-grade";
  return "low-grade";
}

const percentText = (summary: GradeSummary): string => (summary.percentage === "N/A" ? "N/A" : `${summary.percentage}%`);

function headerOf(classList: ClassList, rubric: Rubric | null, title: string): string {
  const meta = classList.courseMetadata ?? {};
  return reportHeaderHtml(
    {
      title,
      courseCode: textOf(meta.courseCode),
      courseName: textOf(meta.courseName),
      section: textOf(meta.section),
      rubricTitle: textOf(rubric?.assignmentInfo?.title) || "Unnamed Rubric",
    },
    { maxHeight: 60 },
  );
}

const BAND_CSS = `
.high-grade { background: #d4edda; } .medium-grade { background: #fff3cd; } .low-grade { background: #f8d7da; } .no-grade { background: #f8f9fa; }
.table-container { overflow-x: auto; } table { width: 100%; border-collapse: collapse; } th, td { border: 1px solid #d1d5db; padding: 6px 8px; text-align: left; }
`;

export function classReportHtml(classList: ClassList, rubric: Rubric | null, rows: readonly ClassRow[]): string {
  const head = ["#", "Student ID", "Name", "Email", "Program", "Status", "Grade Type", "Final Grade", "Letter Grade", "Percentage", "Last Modified"];
  const body = rows
    .map((row) => {
      const values = [
        row.position,
        row.student.id,
        row.student.name,
        row.student.email,
        textOf(row.student.program).trim() || "N/A",
        row.status,
        row.gradeType,
        percentText(row.summary),
        row.summary.letterGrade,
        percentText(row.summary),
        row.lastModified === null ? "Not graded" : row.lastModified.slice(0, 10),
      ];
      return `<tr class="${gradeBand(row.summary)}">${values.map((value) => `<td>${escapedText(value)}</td>`).join("")}</tr>`;
    })
    .join("\n");
  return `<!DOCTYPE html>
<html lang="en"><head><meta charset="UTF-8"><meta name="viewport" content="width=device-width, initial-scale=1.0"><title>Class Grade Report</title>
${reportStyles()}<style>${BAND_CSS}</style></head><body>
${headerOf(classList, rubric, "📊 Class Grade Report")}
<div class="table-container"><table><thead><tr>${head.map((name) => `<th>${escapedText(name)}</th>`).join("")}</tr></thead>
<tbody>
${body}
</tbody></table></div>
<div class="footer"><p>Imported from: ${escapedText(classList.fileName)}</p></div>
</body></html>`;
}

const PRINT_CSS = `
@page { size: A4 portrait; margin: 15mm; }
.print-table th { background: #2563eb; color: #fff; }
.print-table .center { text-align: center; } .print-table .name { font-weight: bold; } .print-table .letter { text-align: center; font-weight: bold; }
@media print { body { font-size: 10pt; } .report-logo, .logo-container img { max-height: 50px !important; } tr { page-break-inside: avoid; } thead { display: table-header-group; } }
`;

export function printedClassReportHtml(classList: ClassList, rubric: Rubric | null, rows: readonly ClassRow[], now: Date): string {
  const body = rows
    .map((row) => {
      const cells = [
        `<td class="center">${row.position}</td>`,
        `<td>${escapedText(row.student.id)}</td>`,
        `<td class="name">${escapedText(row.student.name)}</td>`,
        `<td>${escapedText(row.student.email)}</td>`,
        `<td>${escapedText(textOf(row.student.program).trim() || "N/A")}</td>`,
        `<td class="center">${escapedText(percentText(row.summary))}</td>`,
        `<td class="letter">${escapedText(row.summary.letterGrade)}</td>`,
      ];
      return `<tr class="${gradeBand(row.summary)}">${cells.join("")}</tr>`;
    })
    .join("\n");
  const date = now.toLocaleDateString("en-CA");
  const time = now.toLocaleTimeString("en-CA", { hour: "numeric", minute: "2-digit", hour12: true });
  return `<!DOCTYPE html>
<html lang="en"><head><meta charset="UTF-8"><title>Class Grade Report</title>
${reportStyles()}<style>${BAND_CSS}${PRINT_CSS}</style></head><body>
${headerOf(classList, rubric, "📊 Class Grade Report (Portrait)")}
<table class="print-table"><thead><tr><th class="center">#</th><th>Student ID</th><th>Name</th><th>Email</th><th>Program</th><th class="center">Grade</th><th class="center">Letter</th></tr></thead>
<tbody>
${body}
</tbody></table>
<div class="footer"><h3>Grade Distribution Summary</h3>
<p>Report generated on ${escapedText(date)} at ${escapedText(time)}</p>
<p>Total Students: ${rows.length} | Rubric: ${escapedText(textOf(rubric?.assignmentInfo?.title) || "Unnamed Rubric")}</p></div>
</body></html>`;
}
