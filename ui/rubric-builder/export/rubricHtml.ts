// The rubric as an HTML document and as a page for printing: one table per
// group and one for the ungrouped criteria, the overall levels, tinted by
// each level's colour. Texts and keys from the rubric are escaped; a colour
// reaches a style only as #rgb or #rrggbb, or as one of a fixed list of names.

import { escapedText } from "../../foundation/editor/escapedText";
import { logoImgHtml } from "../../foundation/reports/reportLogo";
import { reportHeaderHtml } from "../../foundation/reports/reportHeaders";
import { reportStyles } from "../../foundation/reports/reportStyles";
import { levelPoints } from "../../foundation/rubric/rubricArithmetic";
import { roundHalfUp } from "../../foundation/rubric/roundHalfUp";
import { criterionSections, sectionPoints, type CriterionSection } from "../model/criteria";
import { normalizeRubricShape } from "../model/normalize";
import { overallLevelsOf, sumMaxPoints, type AchievementLevel, type Rubric } from "../model/rubricModel";
import { groupLevelSet } from "../model/scoring";
import { isHexColor, plainColorOr } from "../levelColor";
import { finiteOr, stringOf } from "../../foundation/json/jsonValue";
import { numberOrNothing } from "../../foundation/model/rubric";

export const NO_LEVEL_COLOR = "#94a3b8";
/** A colour a style may carry: a hexadecimal colour or a plain colour name; anything else gives the grey of a level without one. */
export function styleColor(color: unknown): string {
  return plainColorOr(color, NO_LEVEL_COLOR);
}

/** The colour at the given opacity; the grey tint for anything but a hexadecimal colour. */
export function tint(color: string, opacity: number): string {
  if (!isHexColor(color)) return `rgba(200, 200, 200, ${opacity})`;
  const hex = color.length === 4 ? [...color.slice(1)].map((digit) => digit + digit).join("") : color.slice(1);
  const [red, green, blue] = [0, 2, 4].map((at) => Number.parseInt(hex.slice(at, at + 2), 16));
  return `rgba(${red}, ${green}, ${blue}, ${opacity})`;
}

/** A level key as a class name. */
export const levelClass = (key: string): string => key.replace(/[^A-Za-z0-9_-]/g, "_");

/** The colour of each level key: the first level met with it among the rubric levels, the groups' levels, then the overall levels. */
export function levelColors(rubric: Rubric): Map<string, string> {
  const colors = new Map<string, string>();
  const lists: (readonly AchievementLevel[])[] = [rubric.rubricLevels, ...(rubric.groups ?? []).map((group) => group.levels ?? []), overallLevelsOf(rubric)];
  for (const list of lists) {
    for (const level of list) if (!colors.has(level.level)) colors.set(level.level, stringOf(level.color).trim());
  }
  return colors;
}

function levelStyles(rubric: Rubric, opacity: number): string {
  return [...levelColors(rubric)]
    .map(([key, color]) => {
      const name = levelClass(key);
      const line = styleColor(color);
      // An empty or non-hexadecimal colour tints grey.
      const background = tint(color, opacity);
      return `.level-${name} { background: ${background}; border-left: 4px solid ${line}; }\n.achievement-${name} { background: ${background}; border: 2px solid ${line}; color: ${line}; }`;
    })
    .join("\n");
}

export interface RubricLayoutOptions {
  now: Date;
  localDate?: (time: Date) => string;
  localTime?: (time: Date) => string;
}

const defaultDate = (time: Date): string => time.toLocaleDateString();
const defaultTime = (time: Date): string => time.toLocaleTimeString();

interface Layout {
  print: boolean;
}

function sectionTable(rubric: Rubric, section: CriterionSection, layout: Layout): string {
  if (section.criteria.length === 0) return "";
  const group = section.group;
  const levels = group === null ? rubric.rubricLevels : groupLevelSet(rubric, group.id);
  const total = sectionPoints(section);
  const totalText = group !== null && group.showTotals === true ? (layout.print ? ` (${total} pts)` : ` (${total} points)`) : "";
  const title = group === null ? "\u2297 Ungrouped Criteria" : `\uD83D\uDCC1 ${stringOf(group.name) === "" ? "Untitled Group" : stringOf(group.name)}`;
  const description = group !== null && stringOf(group.description) !== "" ? `<div class="group-description">${escapedText(group.description)}</div>` : "";
  const width = levels.length === 0 ? 85 : 85 / levels.length;
  const head = `<tr><th style="width: 15%">Criterion</th>${levels.map((level) => `<th style="width: ${width.toFixed(2)}%">${escapedText(level.name)}</th>`).join("")}</tr>`;
  const rows = section.criteria
    .map(({ criterion }) => {
      const name = stringOf(criterion.name) === "" ? "Untitled Criterion" : stringOf(criterion.name);
      const about = stringOf(criterion.description);
      const criterionCell =
        `<td class="criterion-cell"><strong>${escapedText(name)}</strong><div class="criterion-points">${escapedText(finiteOr(criterion.maxPoints, 0))} points</div>` +
        (about !== "" || !layout.print ? `<div class="criterion-description">${escapedText(about)}</div>` : "") +
        "</td>";
      const cells = levels
        .map((level) => {
          const cell = criterion.levels[level.level];
          const points = levelPoints({ criterion, levelKey: level.level, rubricLevels: levels });
          const words = stringOf(cell?.description) === "" ? "No description provided." : stringOf(cell?.description);
          return `<td class="level-${levelClass(level.level)}"><div class="points">${points} pts</div><div>${escapedText(words)}</div></td>`;
        })
        .join("");
      return `<tr>${criterionCell}${cells}</tr>`;
    })
    .join("\n");
  return `<div class="rubric-section"><h3 class="group-title">${escapedText(title)}${escapedText(totalText)}</h3>${description}<table class="rubric-table"><thead>${head}</thead><tbody>\n${rows}\n</tbody></table></div>`;
}

function overallSection(rubric: Rubric, layout: Layout): string {
  const total = sumMaxPoints(rubric.criteria);
  const boxes = overallLevelsOf(rubric)
    .map((level) => {
      const multiplier = finiteOr(level.multiplier, 0);
      const about = stringOf(level.description) !== "" ? stringOf(level.description) : stringOf(level.overallComment) !== "" ? stringOf(level.overallComment) : "No description provided.";
      const percent = `${(multiplier * 100).toFixed(0)}%+${layout.print ? "" : " required"}`;
      return (
        `<div class="achievement-box achievement-${levelClass(level.level)}"><div class="achievement-name">${escapedText(level.name)}</div>` +
        `<div class="achievement-points">${roundHalfUp(multiplier * total)}+ pts</div><div class="achievement-percent">${percent}</div>` +
        (layout.print ? "" : `<div class="achievement-description">${escapedText(about)}</div>`) +
        "</div>"
      );
    })
    .join("\n");
  return (
    '<div class="overall-section"><h2>Overall Achievement Levels</h2>' +
    "<p>Students receive an overall achievement level based on their total points across all criteria.</p>" +
    `<div class="achievement-grid">${boxes}</div></div>`
  );
}

function informationBox(rubric: Rubric, layout: Layout): string {
  const info = rubric.assignmentInfo;
  const description = stringOf(info.description);
  return (
    '<div class="info-box"><h2>Assignment Information</h2><div class="info-grid">' +
    `<div><strong>Weight:</strong> ${escapedText(numberOrNothing(info.weight) ?? 0)}%</div>` +
    `<div><strong>Total Points:</strong> ${sumMaxPoints(rubric.criteria)}</div>` +
    `<div><strong>Passing Threshold:</strong> ${escapedText(numberOrNothing(info.passingThreshold) ?? 0)}%</div></div>` +
    (description !== "" || !layout.print ? `<div><strong>Description:</strong> ${escapedText(description)}</div>` : "") +
    "</div>"
  );
}

const HTML_STYLES = `
body { max-width: 1200px; margin: 20px auto; padding: 0 20px; }
.info-box { background: #f8fafc; border: 1px solid #e2e8f0; border-radius: 8px; padding: 16px; margin: 20px 0; }
.info-box h2, .overall-section h2 { margin-top: 0; font-size: 18px; color: #1e3a8a; }
.info-grid { display: grid; grid-template-columns: repeat(3, 1fr); gap: 8px; margin-bottom: 8px; }
.rubric-table { width: 100%; border-collapse: collapse; margin: 10px 0 24px; }
.rubric-table th { background: #1e3a8a; color: #ffffff; }
.rubric-table td, .rubric-table th { border: 1px solid #d1d5db; padding: 8px; vertical-align: top; }
.group-title { margin: 20px 0 4px; color: #1e3a8a; }
.group-description, .criterion-description { color: #4b5563; font-size: 13px; }
.points, .criterion-points { font-weight: bold; color: #047857; }
.achievement-grid { display: grid; grid-template-columns: repeat(auto-fit, minmax(180px, 1fr)); gap: 12px; }
.achievement-box { border-radius: 8px; padding: 12px; }
.achievement-name { font-weight: bold; }
.achievement-description { color: #374151; font-size: 13px; margin-top: 6px; }
@media print {
  body { font-size: 10pt; margin: 0; padding: 0; max-width: none; }
  .report-logo, .school-logo { max-height: 40px; }
  thead { display: table-header-group; }
  tr { page-break-inside: avoid; break-inside: avoid; }
}
`;

/** The rubric as a complete HTML document. */
export function rubricHtml(working: unknown, options: RubricLayoutOptions): string {
  const rubric = normalizeRubricShape(working);
  const layout = { print: false };
  const localDate = options.localDate ?? defaultDate;
  const localTime = options.localTime ?? defaultTime;
  const title = stringOf(rubric.assignmentInfo.title);
  const header = reportHeaderHtml({ title: `${title === "" ? "Assessment" : title} - Rubric`, rubricTitle: title === "" ? "Assessment Rubric" : title }, { maxHeight: 80, maxWidth: 300 });
  const tables = criterionSections(rubric).map((section) => sectionTable(rubric, section, layout)).join("\n");
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<meta name="viewport" content="width=device-width, initial-scale=1.0">
<title>${escapedText(title === "" ? "Rubric" : title)} - Rubric</title>
${reportStyles()}
<style>${HTML_STYLES}
${levelStyles(rubric, 0.1)}</style>
</head>
<body>
${header}
${informationBox(rubric, layout)}
${tables}
${overallSection(rubric, layout)}
<div class="footer"><strong>Assessment Rubric</strong><br>Generated on ${escapedText(localDate(options.now))} at ${escapedText(localTime(options.now))}.</div>
</body>
</html>
`;
}

const PRINT_STYLES = `
@page { size: letter; margin: 0.5in 0.4in; }
body { font-family: Arial, sans-serif; font-size: 9pt; color: #1f2937; margin: 0; }
.print-header { display: flex; justify-content: space-between; align-items: flex-start; border-bottom: 2px solid #1e3a8a; padding-bottom: 6px; margin-bottom: 8px; break-after: avoid; page-break-after: avoid; }
.print-header h1 { margin: 0; font-size: 16pt; color: #1e3a8a; }
.info-box { border: 1px solid #d1d5db; padding: 6px 8px; margin-bottom: 8px; }
.info-box h2, .overall-section h2 { margin: 0 0 4px; font-size: 11pt; }
.info-grid { display: grid; grid-template-columns: repeat(3, 1fr); gap: 4px; }
.rubric-section { break-inside: avoid; page-break-inside: avoid; }
.group-title { margin: 8px 0 2px; font-size: 10pt; break-after: avoid; page-break-after: avoid; }
.rubric-table { width: 100%; border-collapse: collapse; margin-bottom: 8px; }
.rubric-table th { background: #e5e7eb; }
.rubric-table td, .rubric-table th { border: 1px solid #9ca3af; padding: 3px 4px; vertical-align: top; }
.rubric-table tr { break-inside: avoid; page-break-inside: avoid; }
thead { display: table-header-group; }
.points, .criterion-points { font-weight: bold; color: #047857; }
.achievement-grid { display: grid; grid-template-columns: repeat(4, 1fr); gap: 6px; }
.achievement-box { padding: 4px 6px; break-inside: avoid; }
.achievement-name { font-weight: bold; }
.footer { margin-top: 8px; border-top: 1px solid #d1d5db; padding-top: 4px; font-size: 8pt; color: #4b5563; }
`;

/** The rubric laid out for printing on letter pages. */
export function rubricPrintHtml(working: unknown, options: RubricLayoutOptions): string {
  const rubric = normalizeRubricShape(working);
  const layout = { print: true };
  const localDate = options.localDate ?? defaultDate;
  const localTime = options.localTime ?? defaultTime;
  const title = stringOf(rubric.assignmentInfo.title);
  const logo = logoImgHtml({ maxHeight: 50, maxWidth: 200 });
  const tables = criterionSections(rubric).map((section) => sectionTable(rubric, section, layout)).join("\n");
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<title>${escapedText(title === "" ? "Rubric" : title)} - Rubric</title>
<style>${PRINT_STYLES}
${levelStyles(rubric, 0.08)}</style>
</head>
<body>
<div class="print-header"><div><h1>${escapedText(title === "" ? "Assessment" : title)} - Rubric</h1><div>Generated: ${escapedText(localDate(options.now))} | ${escapedText(localTime(options.now))}</div></div>${logo}</div>
${informationBox(rubric, layout)}
${tables}
${overallSection(rubric, layout)}
<div class="footer"><strong>Assessment Rubric</strong> | Generated on ${escapedText(localDate(options.now))} at ${escapedText(localTime(options.now))}</div>
</body>
</html>
`;
}
