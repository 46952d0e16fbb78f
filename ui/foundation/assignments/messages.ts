// The words the assignment operations show: the summary of moved files, the
// tidy question and the confirmations. Pure.

import type { ImportReport, TidyPlan } from "../bridge/projectTypes";
import { pluralWord } from "../text/plural";

const quoted = (text: string): string => `\u201c${text}\u201d`;

function lastPart(path: string): string {
  return path.split(/[\\/]/).filter((part) => part !== "").at(-1) ?? path;
}


export const SKIPPED_SHOWN = 8;
export const ERRORS_SHOWN = 5;

/** The summary of an import or a tidy; "Nothing to do." when it did nothing. */
export function describeFileMoves(report: ImportReport): string {
  const lines: string[] = [];
  for (const [from, to] of report.merged) lines.push(`${quoted(lastPart(from))} was merged into ${quoted(lastPart(to))}.`);
  const placed = report.placed.length;
  if (placed > 0) lines.push(`${placed} ${pluralWord(placed, "file", "files")} put in place.`);
  const already = report.already.length;
  if (already > 0) lines.push(`${already} already in the project (not copied again).`);
  const kept = report.kept.length;
  if (kept > 0) {
    lines.push(`${kept} older or duplicate ${pluralWord(kept, "copy was", "copies were")} set aside in a .history folder (nothing was deleted).`);
  }
  const skipped = report.skipped.length;
  if (skipped > 0) {
    lines.push(`${skipped} ${pluralWord(skipped, "file was", "files were")} not imported:`);
    for (const reason of report.skipped.slice(0, SKIPPED_SHOWN)) lines.push(`\u2022 ${reason}`);
    if (skipped > SKIPPED_SHOWN) lines.push(`\u2022 and ${skipped - SKIPPED_SHOWN} more`);
  }
  if (report.errors.length > 0) lines.push("Problems:", ...report.errors.slice(0, ERRORS_SHOWN));
  return lines.length === 0 ? "Nothing to do." : lines.join("\n");
}

export const RENAMES_SHOWN = 6;

/** What a tidy would do, one line each, in the order the question lists them. */
export function tidyPlanLines(plan: TidyPlan): string[] {
  const lines: string[] = [];
  for (const group of plan.duplicates) {
    const folders = [...group.merge, group.keep].map(quoted).join(" and ");
    lines.push(`${group.code} is in ${group.merge.length + 1} folders: ${folders}. They become one folder, ${quoted(group.keep)}.`);
  }
  if (plan.stray > 0) {
    lines.push(
      `${plan.stray} loose ${pluralWord(plan.stray, "file", "files")} inside assignment folders: assignment files are taken into assignment.json, sessions go into Sessions.`,
    );
  }
  if (plan.duplicateRubrics > 0) {
    const words = pluralWord(
      plan.duplicateRubrics,
      "rubric file is an exact copy of another and is set aside.",
      "rubric files are an exact copy of another and are set aside.",
    );
    lines.push(`${plan.duplicateRubrics} ${words}`);
  }
  const renames = plan.renames.length;
  if (renames > 0) {
    const words = pluralWord(
      renames,
      "folder is named only by number and gets the assignment\u2019s name: ",
      "folders are named only by number and get the assignment\u2019s name: ",
    );
    const pairs = plan.renames.slice(0, RENAMES_SHOWN).map(([from, to]) => `${quoted(from)} \u2192 ${quoted(to)}`);
    lines.push(`${renames} ${words}${pairs.join(", ")}${renames > RENAMES_SHOWN ? "\u2026" : ""}.`);
  }
  if (plan.loose > 0) lines.push(`${plan.loose} loose ${pluralWord(plan.loose, "file", "files")} in the project go into their folders.`);
  return lines.map((line) => `\u2022 ${line}`);
}

export const TIDY_REASSURANCE = "Nothing is deleted: older and duplicate copies are kept in a .history folder.";

export function tidyQuestion(projectName: string, plan: TidyPlan): string {
  return [`Tidy up ${projectName}?`, tidyPlanLines(plan).join("\n"), TIDY_REASSURANCE].filter((part) => part !== "").join("\n\n");
}

const joined = (...parts: string[]): string => parts.map((part) => part.trim()).filter((part) => part !== "").join(" ");

export function switchAssignmentQuestion(sessionCode: string, sessionName: string, code: string, name: string): string {
  return (
    `The open session has marks for ${joined(sessionCode, sessionName)}.\n\n` +
    `Make ${joined(code, name)} the active assignment anyway? Its saves will go to that assignment's folder.\n\n` +
    "To grade it from scratch, start a new grading session first."
  );
}

export function adoptRubricQuestion(code: string, candidateTitle: string, sessionRubricTitle: string): string {
  const candidate = candidateTitle === "" ? "its rubric" : candidateTitle;
  const current = sessionRubricTitle === "" ? "the current rubric" : sessionRubricTitle;
  return (
    `Use ${code}'s rubric in this session?\n\n` +
    `"${candidate}" replaces "${current}". Marks already given are kept, but criteria that differ will not line up.`
  );
}

export const RENAME_EXAMPLE = "A3: Flour Sack Jump";

export function renamePromptLabel(code: string): string {
  return `New name for ${code === "" ? "this assignment" : code} (you can change the number too, e.g. "${RENAME_EXAMPLE}"). Its folder is renamed to match.`;
}

export function descriptionPromptLabel(code: string, name: string): string {
  return `Description of ${joined(code, name)}`;
}

export const TITLE_FIRST_WARNING = "Give the assignment a title first.";
export const VERSION_NOT_SAVED = "The new version could not be saved.";
