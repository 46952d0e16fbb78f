// Whether the session holds Assignment Details: the one rule every page asks.
// Only what a user fills in on the Assignment Details page counts; the
// session's first form (`hyperlinks: []` and its empty texts) and the page's
// default record (number "1", the rationale's lead-in, four empty outcomes)
// are no details, however they came into the session.

import { isEmptyComment, commentPlainText } from "../editor/commentHtml";
import { defaultAssignmentDetails, DETAILS_TEXT_KEYS, type AssignmentDetails } from "./assignmentDetails";

const DEFAULTS = defaultAssignmentDetails();

const words = (value: unknown): string => commentPlainText(value).replace(/\s+/g, " ").trim();

/** A text field holds what was typed: words or a picture, and not the words the default record puts there. */
function isFilledText(value: unknown, preset: string): boolean {
  if (typeof value !== "string" || isEmptyComment(value)) return false;
  return preset === "" || words(value) !== words(preset);
}

const isTyped = (value: unknown): boolean => typeof value === "string" && value.trim() !== "";

function someEntry(list: unknown, filled: (entry: Record<string, unknown>) => boolean): boolean {
  return Array.isArray(list) && list.some((entry) => typeof entry === "object" && entry !== null && filled(entry as Record<string, unknown>));
}

/**
 * The record holds Assignment Details: a field the user fills is filled (a
 * text of the page, an outcome's text, a link's name or address).
 */
export function holdsAssignmentDetails(details: Partial<AssignmentDetails>): boolean {
  return (
    DETAILS_TEXT_KEYS.some((key) => isFilledText(details[key], DEFAULTS[key])) ||
    someEntry(details.clos, (outcome) => isTyped(outcome.text)) ||
    someEntry(details.hyperlinks, (link) => isTyped(link.label) || isTyped(link.url))
  );
}
