// The header blocks every HTML report and assignment sheet starts with: the
// title and course details on the left, the school logo on the right. Inline
// styles lay them out as rows whatever the page's own .header rule says.

import { escapeHtml } from "../text/escapeHtml";
import { logoImgHtml, type LogoOptions } from "./reportLogo";

export interface ReportHeaderFields {
  title?: string | null | undefined;
  courseCode?: string | null | undefined;
  courseName?: string | null | undefined;
  section?: string | null | undefined;
  rubricTitle?: string | null | undefined;
}

export interface AssignmentHeaderFields {
  title?: string | null | undefined;
  assignmentNumber?: string | number | null | undefined;
  courseCode?: string | null | undefined;
  weight?: string | number | null | undefined;
}

const REPORT_LOGO: LogoOptions = { className: "report-logo", maxHeight: 80, style: "margin-bottom: 10px;" };
const ASSIGNMENT_LOGO: LogoOptions = { className: "assignment-logo", maxHeight: 60, style: "margin-bottom: 0;" };

function text(value: string | number | null | undefined, fallback: string): string {
  if (value === null || value === undefined) return fallback;
  return String(value);
}

function logoContainer(logoOptions: LogoOptions, defaults: LogoOptions): string {
  const logo = logoImgHtml({ ...defaults, ...definedOnly(logoOptions) });
  if (logo === "") return "";
  return `<div class="logo-container" style="flex-shrink: 0; margin-left: 20px;">${logo}</div>`;
}

/** The caller's options without the ones it left undefined, so they do not hide the defaults. */
function definedOnly(options: LogoOptions): LogoOptions {
  const defined: LogoOptions = {};
  if (options.className !== undefined) defined.className = options.className;
  if (options.style !== undefined) defined.style = options.style;
  if (options.alt !== undefined) defined.alt = options.alt;
  if (options.maxHeight !== undefined) defined.maxHeight = options.maxHeight;
  if (options.maxWidth !== undefined) defined.maxWidth = options.maxWidth;
  return defined;
}

/** The header of a grade report. */
export function reportHeaderHtml(fields: ReportHeaderFields = {}, logoOptions: LogoOptions = {}): string {
  const title = text(fields.title, "Grade Report");
  const courseCode = text(fields.courseCode, "");
  const courseName = text(fields.courseName, "");
  const section = text(fields.section, "");
  const rubricTitle = text(fields.rubricTitle, "Unnamed Rubric");

  let meta = "";
  if (courseCode !== "") {
    meta += `<strong>${escapeHtml(courseCode)}</strong> – ${escapeHtml(courseName)}`;
    if (section !== "") meta += ` | Section: ${escapeHtml(section)}`;
    meta += "<br>";
  }
  if (rubricTitle !== "") meta += `Rubric: ${escapeHtml(rubricTitle)}`;

  return (
    `<div class="header" style="display: flex; justify-content: space-between; align-items: flex-start; margin-bottom: 30px; border-bottom: 2px solid #1e3a8a; padding-bottom: 20px;">` +
    `<div class="header-content" style="flex: 1;">` +
    `<h1 style="color: #1e3a8a; margin: 0 0 10px 0; font-size: 24px;">${escapeHtml(title)}</h1>` +
    `<div class="meta" style="color: #666; font-size: 14px; line-height: 1.5;">${meta}</div>` +
    `</div>` +
    logoContainer(logoOptions, REPORT_LOGO) +
    `</div>`
  );
}

/** The header of an assignment sheet; the weight line is left out when no weight is given. */
export function assignmentHeaderHtml(fields: AssignmentHeaderFields = {}, logoOptions: LogoOptions = {}): string {
  const title = text(fields.title, "Assignment");
  const assignmentNumber = text(fields.assignmentNumber, "");
  const courseCode = text(fields.courseCode, "");
  const weight = text(fields.weight, "");

  const metaParts: string[] = [];
  if (courseCode !== "") metaParts.push(`<span style="font-weight: 500;">${escapeHtml(courseCode)}</span>`);
  if (weight !== "") metaParts.push(`Weight: ${escapeHtml(weight)}% of final grade`);
  const meta = metaParts.length > 0 ? `<div class="assignment-meta" style="color: #666; font-size: 14px;">${metaParts.join(" | ")}</div>` : "";

  return (
    `<div class="assignment-header" style="display: flex; justify-content: space-between; align-items: flex-start; margin-bottom: 20px; padding-bottom: 15px; border-bottom: 1px solid #e2e8f0;">` +
    `<div class="assignment-info" style="flex: 1;">` +
    `<h1 style="color: #1e40af; margin: 0 0 5px 0; font-size: 28px;">Assignment ${escapeHtml(assignmentNumber)}: ${escapeHtml(title)}</h1>` +
    meta +
    `</div>` +
    logoContainer(logoOptions, ASSIGNMENT_LOGO) +
    `</div>`
  );
}
