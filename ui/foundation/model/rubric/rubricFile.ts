// The rubric as it goes into a file: never with the session's link to its
// library item.

import type { Rubric } from "./rubricTypes";
import { jsonText } from "../../json/unknownMembers";

export function stripLibraryId<T extends Partial<Rubric>>(rubric: T): Omit<T, "libraryId"> {
  const copy: T = { ...rubric };
  delete copy.libraryId;
  return copy;
}

/** The rubric's file text: JSON indented by two spaces, without `libraryId`. */
export function rubricFileText(rubric: Partial<Rubric>): string {
  return jsonText(stripLibraryId(rubric), 2);
}

/** The rubric's comparison text: compact JSON without `libraryId`. */
export function rubricJsonKey(rubric: Partial<Rubric> | null | undefined): string {
  return jsonText(rubric === null || rubric === undefined ? null : stripLibraryId(rubric));
}
