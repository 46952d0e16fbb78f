// The grade book as one HTML page for reading and printing: the course
// header with the school logo, the class statistics, the table of marks and
// the export details. Every text from the grade book is escaped; the colours
// are the page's own, none comes from the data.

import { escapedText } from "../../foundation/editor/escapedText";
import { itemMaxPoints, itemWeight } from "../../foundation/model/gradebook/gradeItems";
import { effectiveScore, entryPercent } from "../../foundation/model/gradebook/gradeCells";
import { NO_FINAL_GRADE } from "../../foundation/model/gradebook/gradebookTypes";
import { shownLetter } from "./gradebookModel";
import type { ClassStatistics } from "../../foundation/model/gradebook/gradebookStatistics";
import type { FinalGrade, GradeEntry, GradeItem, Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { nonEmptyText, stringOf } from "../../foundation/json/jsonValue";

export const HTML_TYPE = "text/html";

export interface GradebookHtmlInput {
  book: Gradebook;
  finalGrades: ReadonlyMap<string, FinalGrade>;
  statistics: ClassStatistics;
  threshold: number;
  programType: string;
  now: Date;
  /** The school logo's image markup, or the empty text. */
  logoHtml: string;
  /** A time as the reader's local date and time. */
  localTime?: (time: Date) => string;
}

const STYLES = `
body { font-family: Arial, sans-serif; margin: 20px; color: #333; line-height: 1.4; }
.container { max-width: 1200px; margin: 0 auto; }
.header { display: flex; justify-content: space-between; align-items: flex-start; gap: 16px; border-bottom: 2px solid #2563eb; padding-bottom: 12px; margin-bottom: 8px; }
.header h1 { margin: 0 0 6px; font-size: 22px; }
.header .course-line { margin: 0; color: #4b5563; }
.export-line { font-size: 12px; color: #9ca3af; text-align: center; margin: 8px 0 16px; }
.stats { display: grid; grid-template-columns: repeat(auto-fit, minmax(200px, 1fr)); gap: 12px; margin-bottom: 20px; }
.stat { background: #f8fafc; border: 1px solid #e5e7eb; border-radius: 8px; padding: 12px; text-align: center; }
.stat-label { font-size: 12px; text-transform: uppercase; color: #6b7280; }
.stat-value { font-size: 20px; font-weight: bold; color: #1f2937; }
.gradebook-table { width: 100%; border-collapse: collapse; font-size: 12px; }
.gradebook-table th, .gradebook-table td { border: 1px solid #d1d5db; padding: 6px; text-align: center; }
.gradebook-table th { background: #f3f4f6; color: #374151; }
.gradebook-table .item-meta { display: block; font-size: 10px; font-weight: normal; color: #6b7280; }
.gradebook-table .student-cell { text-align: left; width: 200px; }
.gradebook-table .student-id { display: block; font-size: 10px; color: #6b7280; }
.gradebook-table .final-cell { background: #fef3c7; font-weight: bold; }
.gradebook-table .failing-row { background: #fef2f2; }
.gradebook-table .no-data { color: #9ca3af; font-style: italic; }
.details { margin-top: 20px; padding: 12px; font-size: 11px; color: #6b7280; background: #f8fafc; }
.details p { margin: 2px 0; }
@media print {
  body { margin: 10px; }
  .container { max-width: none; }
  .stat { background: #ffffff; }
  .gradebook-table th { background: #f9fafb; }
}
`;

const orElse = (value: unknown, fallback: string): string => nonEmptyText(value) ?? fallback;

/** "72% (C)", or "72%" for an item that shows no letter. */
export function percentWithLetter(percent: number | null, letter: string): string {
  const shown = `${percent ?? ""}%`;
  return letter === "" ? shown : `${shown} (${letter})`;
}

function itemCell(item: GradeItem, entry: GradeEntry | null | undefined, programType: string): string {
  if (entry === null || entry === undefined) return '<td class="no-data">-</td>';
  const points = effectiveScore(entry);
  const line = percentWithLetter(entryPercent(entry), shownLetter(item, entry, programType));
  return `<td>${escapedText(points ?? "")}/${escapedText(itemMaxPoints(item))}<br>${escapedText(line)}</td>`;
}

function defaultLocalTime(time: Date): string {
  return time.toLocaleString();
}

export function gradebookHtml(input: GradebookHtmlInput): string {
  const { book, finalGrades, statistics, threshold, programType, now, logoHtml } = input;
  const localTime = input.localTime ?? defaultLocalTime;
  const meta = book.metadata;
  const code = stringOf(meta.courseCode);
  const name = stringOf(meta.courseName);
  const exportedAt = localTime(now);
  const lastModified = typeof meta.lastModified === "string" && !Number.isNaN(Date.parse(meta.lastModified)) ? localTime(new Date(meta.lastModified)) : "N/A";

  const tiles = [
    ["Class Average", statistics.classAverage],
    ["Highest Grade", statistics.highest],
    ["Lowest Grade", statistics.lowest],
    ["Passing Rate", statistics.passingRate],
  ]
    .map(([label, value]) => `<div class="stat"><div class="stat-label">${escapedText(label)}</div><div class="stat-value">${escapedText(value)}%</div></div>`)
    .join("");

  const headings = book.projects
    .map((item) => `<th>${escapedText(item.name)}<span class="item-meta">Max: ${escapedText(itemMaxPoints(item))} | Weight: ${escapedText(itemWeight(item))}%</span></th>`)
    .join("");

  const rows = book.students
    .map((student) => {
      const final = finalGrades.get(student.id) ?? NO_FINAL_GRADE;
      const failing = final.percentage < threshold ? ' class="failing-row"' : "";
      const cells = book.projects.map((item) => itemCell(item, book.grades[student.id]?.[item.id], programType)).join("");
      const id = orElse(student.studentNumber, stringOf(student.id));
      return `<tr${failing}><td class="student-cell">${escapedText(student.name)}<span class="student-id">ID: ${escapedText(id)}</span></td>${cells}<td class="final-cell">${escapedText(final.percentage)}%<br>${escapedText(final.letter)}</td></tr>`;
    })
    .join("\n");

  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<meta name="viewport" content="width=device-width, initial-scale=1.0">
<title>Gradebook - ${escapedText(code)}</title>
<style>${STYLES}</style>
</head>
<body>
<div class="container">
<div class="header">
<div>
<h1>Assignment Gradebook: ${escapedText(code)} - ${escapedText(name)}</h1>
<p class="course-line">${escapedText(orElse(code, "Course"))} | Instructor: ${escapedText(orElse(meta.instructor, "N/A"))} | Term: ${escapedText(orElse(meta.term, "N/A"))}</p>
</div>
${logoHtml}
</div>
<p class="export-line">Exported on ${escapedText(exportedAt)} | Total Students: ${book.students.length} | Total Projects: ${book.projects.length}</p>
<div class="stats">${tiles}</div>
<table class="gradebook-table">
<thead><tr><th class="student-cell">Student</th>${headings}<th class="final-cell">Final Grade</th></tr></thead>
<tbody>
${rows}
</tbody>
</table>
<div class="details">
<p><strong>Export Details:</strong></p>
<p>Generated by ScoreHarbour Desktop</p>
<p>Export Date: ${escapedText(exportedAt)}</p>
<p>Course: ${escapedText(code)} - ${escapedText(name)}</p>
<p>Last Modified: ${escapedText(lastModified)}</p>
</div>
</div>
</body>
</html>
`;
}
