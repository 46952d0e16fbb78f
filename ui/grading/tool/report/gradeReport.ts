// The individual grade report: one self-contained HTML document of the
// current student's record, printed, saved as HTML or turned into a PDF.

import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import { numberOrNothing, type Rubric } from "../../../foundation/model/rubric";
import { escapedText } from "../../../foundation/editor/escapedText";
import { escapeHtml } from "../../../foundation/text/escapeHtml";
import { reportHeaderHtml } from "../../../foundation/reports/reportHeaders";
import { ownScriptHtml } from "../../../foundation/downloads/reportPolicy";
import { reportStyles } from "../../../foundation/reports/reportStyles";
import { roundHalfUp } from "../../../foundation/rubric/roundHalfUp";
import { COMMENT_HTML_CSS, commentHtml, isEmptyComment } from "../../../foundation/editor/commentHtml";
import { levelBadgeColours } from "../../../foundation/rubric/levelColours";
import { REPORT_CSS, criterionRowHtml, safeColour, videoLinksHtml } from "../../../foundation/reports/gradeReportParts";
import { FEEDBACK_FILES_CSS, feedbackFilesListHtml, feedbackPagesHtml, type PrintResult } from "../../../foundation/reports/mediaReport";
import { criterionLevels, earnedPoints, type GradingScore, type TotalScore } from "../../../foundation/model/grading-record/gradingScore";
import type { SectionSwitches } from "../ai/scrub";
import { textOf } from "../../../foundation/json/jsonValue";
import { jsonText } from "../../../foundation/json/unknownMembers";

export interface ReportInput {
  record: GradingData;
  rubric: Rubric | null;
  score: Pick<GradingScore, "finalScore" | "rawScore" | "penaltyPercentage" | "total">;
  switches: Partial<SectionSwitches>;
  files: PrintResult | null;
}


// Opens the overlay on a click of a clickable picture; closes on the backdrop, the button or Escape.
const VIEWER_SCRIPT = `(function(){var o=document.getElementById('image-overlay');if(!o)return;var i=o.querySelector('img');
document.addEventListener('click',function(e){var t=e.target;if(t&&t.classList&&t.classList.contains('clickable-image')){i.src=t.src;i.alt=t.alt||'Attachment preview';o.classList.add('open');return;}
if(t===o||(t&&t.classList&&t.classList.contains('image-overlay-close'))){o.classList.remove('open');}});
document.addEventListener('keyup',function(e){if(e.key==='Escape')o.classList.remove('open');});})();`;

function criterionRow(rubric: Rubric, criterion: Rubric["criteria"][number], record: GradingData): string {
  const grading = record.rubricGrading[criterion.id];
  const levelKey = grading?.selectedLevel ?? null;
  const level = levelKey === null ? undefined : criterionLevels(rubric, criterion).find((candidate) => candidate.level === levelKey);
  const colour = level === undefined ? "#6b7280" : safeColour(level.color, "#6b7280");
  const badge = levelBadgeColours(colour);
  const points = level === undefined ? 0 : earnedPoints(rubric, criterion, record);
  const cell = levelKey === null ? undefined : criterion.levels?.[levelKey];
  const cellHtml = commentHtml(cell?.description);
  const levelBlock = level !== undefined && cellHtml !== "" ? `<div class="cell-block"><strong style="color: ${colour};">Level Description:</strong><div class="comment-html">${cellHtml}</div></div>` : "";
  return criterionRowHtml(criterion, grading, level, badge, points, levelBlock);
}


export function gradeReportHtml({ record, rubric, score, switches, files }: ReportInput): string {
  const name = textOf(record.student.name);
  // Out of what the page grades against (the criteria's points first), so the report says what the page says.
  const total = rubric !== null ? score.total : numberOrNothing(record.assignment.maxPoints) ?? 0;
  const final = roundHalfUp(score.finalScore);
  const percent = total > 0 ? roundHalfUp((final / total) * 100) : 0;
  const raw = (roundHalfUp(score.rawScore * 10) / 10).toFixed(1);
  const penalty = score.penaltyPercentage > 0;
  const rubricTitle = textOf(rubric?.assignmentInfo?.title);
  const out: string[] = [];
  out.push(
    `<!DOCTYPE html><html lang="en"><head><meta charset="UTF-8"><meta name="viewport" content="width=device-width, initial-scale=1.0"><title>${escapeHtml(`Grade Report - ${name}`)}</title>${reportStyles()}<style>${REPORT_CSS}${COMMENT_HTML_CSS}${FEEDBACK_FILES_CSS}</style></head><body>`,
  );
  out.push(
    reportHeaderHtml({
      title: `📋 Individual Grade Report - ${name}`,
      courseCode: textOf(record.course.code),
      courseName: textOf(record.course.name),
      section: textOf(record.course.section),
      rubricTitle: rubricTitle || "Assessment",
    }),
  );
  out.push(
    `<div class="score-box"><h2>📊 Final Score</h2><div class="score-big">${final} / ${total} (${percent}%)</div>${rubric !== null ? `<div>Rubric: ${escapeHtml(rubricTitle)}${penalty ? " | Late Policy Applied" : ""}</div>` : penalty ? "<div> | Late Policy Applied</div>" : ""}</div>`,
  );
  if (penalty) {
    out.push(`<div class="late-box"><h3>📅 Late Submission Policy Applied</h3><strong>Raw Score:</strong> ${raw}/${total} → <strong>Final Score:</strong> ${final}/${total}</div>`);
  }
  if (rubric !== null) {
    const threshold = numberOrNothing(rubric.assignmentInfo.passingThreshold) || 60;
    const rows = rubric.criteria.map((criterion) => criterionRow(rubric, criterion, record)).join("");
    out.push(
      `<h2>📊 Detailed Rubric Assessment</h2><table class="rubric-table"><thead><tr><th>Criterion</th><th class="col-level" style="width: 120px;">Level Achieved</th><th class="col-points" style="width: 80px;">Points</th><th>Details &amp; Comments</th></tr></thead><tbody>${rows}</tbody></table>`,
    );
    out.push(
      `<div class="summary-box"><h3>📊 Rubric Score Summary</h3><div><strong>Total Score:</strong> ${final} / ${total}</div><div><strong>Percentage:</strong> ${percent}%</div><div><strong>Grade Status:</strong> ${percent >= threshold ? '<span class="passing">✓ PASSING</span>' : '<span class="failing">✗ NEEDS IMPROVEMENT</span>'}</div>${penalty ? `<div><strong>Late Penalty Applied:</strong> <strong>Raw Score:</strong> ${raw}</div>` : ""}</div>`,
    );
  }
  for (const [key, value] of Object.entries(record.feedback ?? {})) {
    if (switches[key as keyof SectionSwitches] === false || isEmptyComment(value)) continue;
    const heading = `${key.charAt(0).toUpperCase()}${key.slice(1)} Feedback`;
    out.push(`<div class="feedback-section"><h3>${escapeHtml(heading)}</h3><div class="comment-html">${commentHtml(value)}</div></div>`);
  }
  out.push(videoLinksHtml(record.videoLinks));
  out.push(feedbackFilesListHtml(files));
  out.push(
    `<div id="image-overlay" class="image-overlay" role="dialog" aria-label="Image preview"><button type="button" class="image-overlay-close" aria-label="Close">×</button><img alt="Attachment preview"></div>`,
  );
  const evaluator = textOf(record.course.evaluator);
  out.push(
    `<div class="report-footer"><div>Course Professor: ${escapedText(textOf(record.course.instructor) || "Course Instructor")}</div>${evaluator === "" ? "" : `<div>Course Evaluator: ${escapeHtml(evaluator)}</div>`}</div>`,
  );
  out.push(feedbackPagesHtml(files));
  out.push(`${ownScriptHtml(VIEWER_SCRIPT)}</body></html>`);
  return out.join("\n");
}

/** "grade_report_<student>_<assignment>.html" (or ".pdf"). */
export function reportFileName(record: GradingData, extension: "html" | "pdf"): string {
  const student = textOf(record.student.name) || "student";
  const assignment = textOf(record.assignment.name) || textOf(record.assignment.title) || "assignment";
  return `grade_report_${student}_${assignment}.${extension}`;
}

export function gradingDataFileName(record: GradingData, now: Date): string {
  const student = textOf(record.student.name).trim().replace(/\s+/g, "-") || "student";
  return `grading-${student}-${now.toISOString().slice(0, 10)}.json`;
}

export function gradingDataJson(record: GradingData, rubric: Rubric | null, totalScore: TotalScore, now: Date): string {
  return jsonText({ ...record, rubric, totalScore, exportDate: now.toISOString() }, 2);
}
