// The comment bank of each criterion: three lists of ready-made comments,
// and the file that carries the lists of a whole rubric.

import { idText } from "../../foundation/json/fieldReaders";
import { isRecord } from "../../foundation/json/jsonValue";
import { exportDate, exportTitle } from "./exportNames";
import { readFeedbackLibrary } from "./normalize";
import { emptyFeedbackLibrary, type Criterion, type FeedbackLibrary, type Rubric } from "./rubricModel";

export { readFeedbackLibrary } from "./normalize";

export type CommentListKey = Exclude<keyof FeedbackLibrary, symbol>;

export const COMMENT_LISTS: readonly { key: CommentListKey; title: string; icon: string; color: string }[] = Object.freeze([
  { key: "strengths", title: "Strengths", icon: "💪", color: "#27ae60" },
  { key: "improvements", title: "Improvements", icon: "🔧", color: "#f39c12" },
  { key: "general", title: "General", icon: "💬", color: "#2980b9" },
]);

/** The criterion's three lists; a bank read from an older or hand-written file may lack one or hold something else. */
export function feedbackOf(criterion: Criterion): FeedbackLibrary {
  const library: unknown = criterion.feedbackLibrary;
  if (!isRecord(library)) return emptyFeedbackLibrary();
  if (COMMENT_LISTS.every((list) => Array.isArray(library[list.key]))) return library as unknown as FeedbackLibrary;
  const lists = { ...library } as Record<string, unknown>;
  for (const list of COMMENT_LISTS) if (!Array.isArray(lists[list.key])) lists[list.key] = [];
  return lists as unknown as FeedbackLibrary;
}

export function commentCount(criterion: Criterion): number {
  const library = feedbackOf(criterion);
  return library.strengths.length + library.improvements.length + library.general.length;
}

function changeList(criterion: Criterion, key: CommentListKey, change: (list: string[]) => string[]): Criterion {
  const library = feedbackOf(criterion);
  const list = library[key] ?? [];
  const next = change(list);
  return next === list ? criterion : { ...criterion, feedbackLibrary: { ...library, [key]: next } };
}

/** Appends the text without its surrounding blanks; a text of blanks adds nothing. */
export function addComment(criterion: Criterion, key: CommentListKey, text: string): Criterion {
  const trimmed = text.trim();
  return trimmed === "" ? criterion : changeList(criterion, key, (list) => [...list, trimmed]);
}

export function removeComment(criterion: Criterion, key: CommentListKey, index: number): Criterion {
  return changeList(criterion, key, (list) => (index >= 0 && index < list.length ? list.filter((_, at) => at !== index) : list));
}

/** Replaces the entry as typed (it may become empty); an index outside the list changes nothing. */
export function updateComment(criterion: Criterion, key: CommentListKey, index: number, text: string): Criterion {
  return changeList(criterion, key, (list) => (index >= 0 && index < list.length && list[index] !== text ? list.map((item, at) => (at === index ? text : item)) : list));
}

export interface FeedbackCommentsExport {
  rubricTitle: string;
  generatedAt: string;
  criteria: { id: string; name: string; feedbackLibrary: FeedbackLibrary }[];
}

export function buildCommentsExport(rubric: Rubric, now: Date): FeedbackCommentsExport {
  return {
    rubricTitle: exportTitle(rubric),
    generatedAt: now.toISOString(),
    criteria: rubric.criteria.map((criterion) => ({
      id: criterion.id,
      name: typeof criterion.name === "string" ? criterion.name : "",
      feedbackLibrary: readFeedbackLibrary(criterion.feedbackLibrary),
    })),
  };
}

export const commentsExportName = (rubric: Rubric, now: Date): string => `${exportTitle(rubric)} - Feedback Comments - ${exportDate(now)}.json`;

const LIST_KEYS = COMMENT_LISTS.map((list) => list.key);
const holdsLists = (value: Record<string, unknown>): boolean => LIST_KEYS.some((key) => Array.isArray(value[key]));

/**
 * The rubric with the comment lists of a parsed file, or null when the file
 * holds no comment lists: a `criteria` list (matched by id, else by name), a
 * `feedbackLibrary` or the lists themselves (for the selected criterion).
 * Lists are replaced, never merged.
 */
export function importComments(rubric: Rubric, parsed: unknown, selectedId: string): Rubric | null {
  if (!isRecord(parsed)) return null;
  if (Array.isArray(parsed.criteria)) {
    const entries = parsed.criteria.filter(isRecord);
    const criteria = rubric.criteria.map((criterion) => {
      const entry =
        // A hand-written file may number its criteria; the rubric holds those ids as text.
        entries.find((candidate) => idText(candidate.id) === criterion.id) ??
        entries.find((candidate) => typeof candidate.name === "string" && candidate.name !== "" && candidate.name === criterion.name);
      if (entry === undefined) return criterion;
      return { ...criterion, feedbackLibrary: readFeedbackLibrary(isRecord(entry.feedbackLibrary) ? entry.feedbackLibrary : entry) };
    });
    return { ...rubric, criteria };
  }
  const source = isRecord(parsed.feedbackLibrary) ? parsed.feedbackLibrary : parsed;
  if (!holdsLists(source)) return null;
  const feedbackLibrary = readFeedbackLibrary(source);
  return { ...rubric, criteria: rubric.criteria.map((criterion) => (criterion.id === selectedId ? { ...criterion, feedbackLibrary } : criterion)) };
}
