// The sample pages of Logo Settings: the real report headers (so the stored
// logo shows as every report prints it) over made-up report bodies. Pure
// apart from the headers reading the stored logo.

import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { escapeHtml } from "../foundation/text/escapeHtml";
import { nonBlankText } from "../foundation/json/jsonValue";
import { assignmentHeaderHtml, reportHeaderHtml } from "../foundation/reports/reportHeaders";
import { reportStyles } from "../foundation/reports/reportStyles";

export type LogoSampleKind = "student" | "class" | "assignment";

export const LOGO_SAMPLES: readonly { id: LogoSampleKind; label: string }[] = Object.freeze([
  { id: "student", label: "Student report" },
  { id: "class", label: "Class report" },
  { id: "assignment", label: "Assignment sheet" },
]);

/** The course and rubric a sample shows: the session's, else examples. Plain text; the headers escape it. */
export interface SampleDetails {
  courseCode: string;
  courseName: string;
  section: string;
  rubricTitle: string;
}

interface RubricTitled {
  assignmentInfo?: { title?: unknown } | null | undefined;
}

export function sampleReportDetails(classList: Pick<ClassList, "courseMetadata"> | null | undefined, rubric: RubricTitled | null | undefined): SampleDetails {
  const course = classList?.courseMetadata;
  return {
    courseCode: nonBlankText(course?.courseCode) ?? "DSGN1140",
    courseName: nonBlankText(course?.courseName) ?? "Animation Principles",
    section: nonBlankText(course?.section) ?? "1",
    rubricTitle: nonBlankText(rubric?.assignmentInfo?.title) ?? "A1 Bouncing Ball",
  };
}

const SAMPLE_STUDENT = "Jordan Ellery";
const CLASS_ROWS: readonly [string, string, string][] = [
  ["Avery Lindqvist", "87%", "A"],
  ["Noor Castellan", "93%", "A+"],
  ["Tomas Reyburn", "78%", "B+"],
  ["Priya Oduya", "71%", "B"],
];
const CRITERIA_ROWS: readonly [string, string, string][] = [
  ["Squash and stretch", "Proficient", "8 / 10"],
  ["Timing and spacing", "Exemplary", "10 / 10"],
  ["Arcs", "Proficient", "7 / 10"],
];

const cells = (tag: "td" | "th", values: readonly string[]): string => values.map((value) => `<${tag}>${escapeHtml(value)}</${tag}>`).join("");
const table = (head: readonly string[], rows: readonly (readonly string[])[]): string =>
  `<table><thead><tr>${cells("th", head)}</tr></thead><tbody>${rows.map((row) => `<tr>${cells("td", row)}</tr>`).join("")}</tbody></table>`;

export function sampleReportBody(kind: string, details: SampleDetails): string {
  if (kind === "assignment") {
    return (
      assignmentHeaderHtml({ title: details.rubricTitle, assignmentNumber: "1", courseCode: details.courseCode, weight: "10" }, { maxHeight: 70, maxWidth: 200 }) +
      "<h2>Overview</h2><p>Animate a ball bouncing across the frame, showing squash and stretch, timing and spacing.</p>" +
      "<h2>What to submit</h2><ul><li>A 5\u20138 second MP4 render</li><li>Your scene file</li><li>A short reflection (150 words)</li></ul>"
    );
  }
  if (kind === "class") {
    return (
      reportHeaderHtml({ title: "Class Grade Report", ...details }) +
      table(
        ["#", "Student", "Score", "Grade"],
        CLASS_ROWS.map(([name, score, grade], index) => [String(index + 1), name, score, grade]),
      )
    );
  }
  return (
    reportHeaderHtml({ title: `Individual Grade Report \u2013 ${SAMPLE_STUDENT}`, ...details }) +
    table(["Criterion", "Level", "Points"], CRITERIA_ROWS) +
    "<p><strong>Total:</strong> 25 / 30 (83%)</p>"
  );
}

const SAMPLE_STYLE = "body { margin: 40px 48px; } h2 { font-size: 17px; color: #1e3a8a; margin: 22px 0 6px; } tr:hover { background: inherit; }";

/** The whole sample page, as previewed and as saved by Download sample. */
export function sampleReportHtml(kind: string, details: SampleDetails): string {
  return `<!DOCTYPE html>\n<html><head><meta charset="UTF-8">${reportStyles()}<style>${SAMPLE_STYLE}</style></head><body>${sampleReportBody(kind, details)}</body></html>`;
}

export const sampleFileName = (kind: LogoSampleKind): string => `sample_${kind}_report.html`;
