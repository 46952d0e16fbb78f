// The grader's own comment bank: reusable comments per criterion name and
// category, kept in the settings as one JSON object. A bank that cannot be
// read counts as empty; one that cannot be written drops the change.

import { isRecord } from "../../../foundation/json/jsonValue";
import { FEEDBACK_LISTS, feedbackList, feedbackListNames, withFeedbackList, type Criterion } from "../../../foundation/model/rubric";
import { SETTING } from "../../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../../foundation/persistence/settingsStore";

export type CommentBank = Record<string, string[]>;

export const BASE_CATEGORIES = FEEDBACK_LISTS;

const bankKey = (criterionName: string, category: string): string => `${criterionName}::${category}`;

export function bankPlainText(entry: string): string {
  return entry.replace(/<[^>]*>/g, "").trim();
}

// Every criterion's menus read the bank; the text is parsed again only when it changed.
let parsedBank: { text: string | null; bank: CommentBank } | null = null;

function parseBank(text: string | null): CommentBank {
  try {
    const parsed: unknown = JSON.parse(text ?? "{}");
    if (!isRecord(parsed)) return {};
    const bank: CommentBank = {};
    for (const [key, list] of Object.entries(parsed)) if (Array.isArray(list)) bank[key] = list.filter((entry): entry is string => typeof entry === "string");
    return bank;
  } catch {
    return {};
  }
}

/** The bank as stored; a copy, so a caller's change never reaches the next reader. */
export function readCommentBank(): CommentBank {
  let text: string | null;
  try {
    text = settingsStore.getItem(SETTING.customFeedback);
  } catch {
    return {};
  }
  if (parsedBank === null || parsedBank.text !== text) parsedBank = { text, bank: parseBank(text) };
  return Object.fromEntries(Object.entries(parsedBank.bank).map(([key, list]) => [key, [...list]]));
}

function writeBank(bank: CommentBank, failure: string): void {
  try {
    settingsStore.setItem(SETTING.customFeedback, JSON.stringify(bank));
  } catch (error) {
    console.error(failure, error);
  }
}

export function saveBankComment(criterionName: string, category: string, comment: string): void {
  const bank = readCommentBank();
  const key = bankKey(criterionName, category);
  const list = bank[key] ?? [];
  if (list.includes(comment)) return;
  writeBank({ ...bank, [key]: [...list, comment] }, "Unable to store custom feedback comment");
}

/** Removes the entries with the old comment's plain form and adds the new one unless its plain form is left; without a new one, deletes. */
export function updateBankComment(criterionName: string, category: string, oldComment: string, newComment?: string): void {
  const bank = readCommentBank();
  const key = bankKey(criterionName, category);
  const old = bankPlainText(oldComment);
  const list = (bank[key] ?? []).filter((entry) => bankPlainText(entry) !== old);
  if (newComment !== undefined && !list.some((entry) => bankPlainText(entry) === bankPlainText(newComment))) list.push(newComment);
  writeBank({ ...bank, [key]: list }, "Unable to update custom feedback comment");
}

const libraryList = (criterion: Criterion, category: string): string[] => feedbackList(criterion.feedbackLibrary, category);

/** The name a criterion is shown by: its name, else an older rubric's title for it, else "criterion". */
export function criterionName(criterion: Pick<Criterion, "name" | "title">): string {
  if (criterion.name !== "") return criterion.name;
  return criterion.title !== undefined && criterion.title !== "" ? criterion.title : "criterion";
}

/** The rubric's library entries of the category, then the bank's; each plain form once, none empty. */
export function bankCommentsFor(criterion: Criterion, category: string, bank: CommentBank = readCommentBank()): string[] {
  const seen = new Set<string>();
  const shown: string[] = [];
  for (const entry of [...libraryList(criterion, category), ...(bank[bankKey(criterion.name, category)] ?? [])]) {
    const plain = bankPlainText(entry);
    if (plain === "" || seen.has(plain)) continue;
    seen.add(plain);
    shown.push(entry);
  }
  return shown;
}

export function bankCategories(criterion: Criterion): string[] {
  return feedbackListNames(criterion.feedbackLibrary);
}

// ---- the rubric's feedback library kept in step ----

function withLibraryList(criterion: Criterion, category: string, list: string[]): Criterion {
  return { ...criterion, feedbackLibrary: withFeedbackList(criterion.feedbackLibrary, category, list) };
}

/** The criterion with the text at the end of the category's list, or the same criterion when the list holds it. */
export function libraryWithAdded(criterion: Criterion, category: string, text: string): Criterion {
  const list = libraryList(criterion, category);
  return list.includes(text) ? criterion : withLibraryList(criterion, category, [...list, text]);
}

/** The criterion with every entry of the old plain form replaced by the new text in its place, or dropped without one. */
export function libraryWithReplaced(criterion: Criterion, category: string, old: string, text?: string): Criterion {
  const list = libraryList(criterion, category);
  const plain = bankPlainText(old);
  if (!list.some((entry) => bankPlainText(entry) === plain)) return criterion;
  // Each equal entry is replaced where it stands; the menus show each plain form once, so nothing shows twice.
  const next = list.flatMap((entry) => (bankPlainText(entry) !== plain ? [entry] : text === undefined ? [] : [text]));
  return withLibraryList(criterion, category, next);
}
