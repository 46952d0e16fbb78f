// The individual grade report the Class Manager offers per student: the
// class's course details, the score after the late policy, the rubric
// assessment, the feedback and the student's feedback files. Pure.

import type { ClassList, Student } from "../model/class-list/classListTypes";
import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import { numberOrNothing, type Criterion, type Rubric } from "../model/rubric";
import type { LatePolicy } from "../policies/latePolicy";
import { escapedText } from "../editor/escapedText";
import { escapeHtml } from "../text/escapeHtml";
import { reportHeaderHtml } from "./reportHeaders";
import { ownScriptHtml } from "../downloads/reportPolicy";
import { reportStyles } from "./reportStyles";
import { levelPoints } from "../rubric/rubricArithmetic";
import { roundHalfUp } from "../rubric/roundHalfUp";
import { COMMENT_HTML_CSS, commentHtml, isEmptyComment } from "../editor/commentHtml";
import { levelBadgeColours } from "../rubric/levelColours";
import { FEEDBACK_FILES_CSS, feedbackFilesListHtml, feedbackPagesHtml, type PrintResult } from "./mediaReport";
import { criterionLevels, type GradingScore } from "../model/grading-record/gradingScore";
import { REPORT_CSS, criterionRowHtml, safeColour, videoLinksHtml } from "./gradeReportParts";
import { textOf } from "../json/jsonValue";

const oneDecimal = (value: number): string => (roundHalfUp(value * 10) / 10).toFixed(1);
const NO_LEVEL = "#6b7280";

/** A level chip's background and text: the Grading Tool's badge rule, dark text on light colours. */
export const levelChipColours = levelBadgeColours;

export interface StudentReportParts {
  student: Student;
  classList: ClassList;
  rubric: Rubric;
  record: GradingData;
  score: Pick<GradingScore, "rawScore" | "finalScore" | "penaltyPercentage" | "total">;
  /** The late policy in force for the record's course. */
  policy: Pick<LatePolicy, "name" | "description">;
  files: PrintResult | null;
  now: Date;
  logoStored: boolean;
}

const VIEWER_CSS = `
.image-overlay img { max-width: 95vw; max-height: 95vh; }
.image-overlay figure { margin: 0; text-align: center; }
.image-overlay figcaption { color: #f9fafb; margin-top: 8px; }
body.viewer-open { overflow: hidden; }
@media print { .attachment, .video-box, .feedback-file { break-inside: avoid; page-break-inside: avoid; } }
`;

// Opens the picture with its alternative text as caption; the backdrop, the close mark and Escape close it.
const VIEWER_SCRIPT = `(function(){var o=document.getElementById('image-overlay');if(!o)return;var i=o.querySelector('img'),c=o.querySelector('figcaption');
function close(){o.classList.remove('open');document.body.classList.remove('viewer-open');}
document.addEventListener('click',function(e){var t=e.target;if(t&&t.classList&&t.classList.contains('clickable-image')){i.src=t.src;i.alt=t.alt||'';c.textContent=t.alt||'';o.classList.add('open');document.body.classList.add('viewer-open');return;}
if(t===o||(t&&t.classList&&t.classList.contains('image-overlay-close')))close();});
document.addEventListener('keydown',function(e){if(e.key==='Escape')close();});})();`;

function criterionRow(rubric: Rubric, criterion: Criterion, record: GradingData): string {
  const grading = record.rubricGrading?.[criterion.id];
  const levelKey = grading?.selectedLevel ?? null;
  const levels = criterionLevels(rubric, criterion);
  const level = levelKey === null ? undefined : levels.find((candidate) => candidate.level === levelKey);
  const colour = level === undefined ? NO_LEVEL : safeColour(level.color, NO_LEVEL);
  const chip = levelChipColours(colour);
  const points = levelPoints({ criterion, levelKey, rubricLevels: levels, customPoints: grading?.customPoints });
  const description = level === undefined || levelKey === null ? "" : commentHtml(criterion.levels?.[levelKey]?.description);
  const levelBlock =
    description === "" ? "" : `<div class="cell-block" style="border-left: 4px solid ${colour}; padding-left: 8px;"><strong>Level Description:</strong><div class="comment-html">${description}</div></div>`;
  return criterionRowHtml(criterion, grading, level, chip, points, levelBlock);
}

export function studentReportHtml(parts: StudentReportParts): string {
  const { student, classList, rubric, record, score, policy, files, now } = parts;
  const name = textOf(student.name);
  const meta = classList.courseMetadata ?? {};
  const { total, rawScore: raw, finalScore: final } = score;
  const penalty = score.penaltyPercentage > 0;
  const percentage = total > 0 ? oneDecimal((final / total) * 100) : "0.0";
  const rubricTitle = textOf(rubric.assignmentInfo?.title);
  const threshold = numberOrNothing(rubric.assignmentInfo.passingThreshold) ?? 60;
  const passing = Number(percentage) >= threshold;
  const out: string[] = [];
  out.push(
    `<!DOCTYPE html><html lang="en"><head><meta charset="UTF-8"><meta name="viewport" content="width=device-width, initial-scale=1.0"><title>${escapeHtml(`Grade Report - ${name}`)}</title>${reportStyles()}<style>${REPORT_CSS}${VIEWER_CSS}${COMMENT_HTML_CSS}${FEEDBACK_FILES_CSS}</style></head><body>`,
  );
  out.push(
    reportHeaderHtml(
      {
        title: `📄 Individual Grade Report: ${name}`,
        courseCode: textOf(meta.courseCode) || textOf(record.course?.code),
        courseName: textOf(meta.courseName) || textOf(record.course?.name),
        section: textOf(meta.section),
        rubricTitle: rubricTitle || textOf(record.assignment?.name) || "Unnamed Rubric",
      },
      { maxHeight: 60 },
    ),
  );
  out.push(
    `<div class="score-box"><h2>📊 Final Score</h2><div class="score-big">${oneDecimal(final)} / ${escapeHtml(String(total))} (${percentage}%)</div><div>Rubric: ${escapeHtml(rubricTitle)}${penalty ? ` | Late Policy: ${escapedText(policy.name)}` : ""}</div></div>`,
  );
  if (penalty) {
    out.push(
      `<div class="late-box"><h3>📅 Late Submission Policy Applied</h3><div><strong>Policy Status:</strong> ${escapedText(policy.name)}</div>${textOf(policy.description) === "" ? "" : `<div>${escapedText(policy.description)}</div>`}<div>Raw Score: ${oneDecimal(raw)}/${total} → Final Score: ${oneDecimal(final)}/${total}</div></div>`,
    );
  }
  const rows = (Array.isArray(rubric.criteria) ? rubric.criteria : []).map((criterion) => criterionRow(rubric, criterion, record)).join("");
  out.push(
    `<h2>📊 Detailed Rubric Assessment</h2><table class="rubric-table"><thead><tr><th>Criterion</th><th class="col-level">Level Achieved</th><th class="col-points">Points</th><th>Details &amp; Comments</th></tr></thead><tbody>${rows}</tbody></table>`,
  );
  out.push(
    `<div class="summary-box"><h3>📊 Rubric Score Summary</h3><div><strong>Total Score:</strong> ${escapeHtml(String(final))} / ${total}</div><div><strong>Percentage:</strong> ${percentage}%</div><div><strong>Grade Status:</strong> ${passing ? '<span class="passing">✓ PASSING</span>' : '<span class="failing">✗ NEEDS IMPROVEMENT</span>'}</div>${penalty ? `<div><strong>Late Penalty Applied:</strong> Raw Score: ${oneDecimal(raw)}</div>` : ""}</div>`,
  );
  for (const [key, value] of Object.entries(record.feedback ?? {})) {
    if (isEmptyComment(value)) continue;
    out.push(`<div class="feedback-section"><h3>${escapeHtml(`${key.charAt(0).toUpperCase()}${key.slice(1)} Feedback`)}</h3><div class="comment-html">${commentHtml(value)}</div></div>`);
  }
  out.push(videoLinksHtml(record.videoLinks));
  out.push(feedbackFilesListHtml(files));
  const date = now.toLocaleDateString("en-CA");
  const time = now.toLocaleTimeString("en-CA", { hour: "numeric", minute: "2-digit", hour12: true });
  out.push(
    `<div class="report-footer"><h3>Individual Grade Report</h3><p>Report generated on ${escapeHtml(date)} at ${escapeHtml(time)}</p><p>Student: ${escapeHtml(name)} | Assignment: ${escapeHtml(rubricTitle || "Unnamed Assignment")}</p>${parts.logoStored ? "<p>Generated with institutional branding</p>" : ""}</div>`,
  );
  out.push(feedbackPagesHtml(files));
  out.push(
    `<div id="image-overlay" class="image-overlay" role="dialog" aria-label="Image preview"><button type="button" class="image-overlay-close" aria-label="Close">×</button><figure><img alt=""><figcaption></figcaption></figure></div>`,
  );
  out.push(`${ownScriptHtml(VIEWER_SCRIPT)}</body></html>`);
  return out.join("\n");
}
