// A criterion's feedback library by list name: the three lists every library
// has, and the further lists a library from elsewhere may hold, which the
// reader keeps apart with its other unknown members (the Grading Tool offers
// them as further comment categories).

import type { JsonValue } from "../../json/jsonValue";
import { UNKNOWN_MEMBERS } from "../../json/unknownMembers";
import type { FeedbackLibrary } from "./rubricTypes";

export const FEEDBACK_LISTS = ["strengths", "improvements", "general"] as const;

type OwnList = (typeof FEEDBACK_LISTS)[number];

const isOwnList = (name: string): name is OwnList => (FEEDBACK_LISTS as readonly string[]).includes(name);

/** The further lists of the library: its unknown members that are lists. */
function furtherLists(library: FeedbackLibrary | undefined): [string, JsonValue[]][] {
  return Object.entries(library?.[UNKNOWN_MEMBERS] ?? {}).filter((entry): entry is [string, JsonValue[]] => Array.isArray(entry[1]));
}

/** The names of the library's lists: the three, then each further list in its order. */
export function feedbackListNames(library: FeedbackLibrary | undefined): string[] {
  return [...FEEDBACK_LISTS, ...furtherLists(library).map(([name]) => name)];
}

/** The texts of the named list; none when the library has no such list. */
export function feedbackList(library: FeedbackLibrary | undefined, name: string): string[] {
  if (library === undefined) return [];
  if (isOwnList(name)) return library[name];
  const further = furtherLists(library).find(([listName]) => listName === name)?.[1] ?? [];
  return further.filter((entry): entry is string => typeof entry === "string");
}

/** The library (an empty one when there is none) with the named list set to `list`; a further list stays apart with the unknown members. */
export function withFeedbackList(library: FeedbackLibrary | undefined, name: string, list: string[]): FeedbackLibrary {
  const base: FeedbackLibrary = library ?? { strengths: [], improvements: [], general: [] };
  if (isOwnList(name)) return { ...base, [name]: list };
  return { ...base, [UNKNOWN_MEMBERS]: { ...base[UNKNOWN_MEMBERS], [name]: list } };
}
