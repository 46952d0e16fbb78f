// Before a text goes to an AI assistant: the student's e-mail and id are
// deleted, and the names of the student and of the staff become "the
// student" and "the instructor".

import { textOf } from "../../../foundation/json/jsonValue";

export interface ScrubProfile {
  studentNames: string[];
  staffNames: string[];
  identifiers: string[];
}

export interface ScrubPeople {
  studentName?: unknown;
  studentId?: unknown;
  studentEmail?: unknown;
  staffNames?: readonly unknown[];
}


function unique(list: readonly string[]): string[] {
  return [...new Set(list.filter((entry) => entry !== ""))];
}

/** The words of a name: split at whitespace and commas, trimmed to letters, two letters or more. */
export function nameWords(name: unknown): string[] {
  return textOf(name)
    .split(/[\s,]+/u)
    .map((piece) => piece.replace(/^\P{L}+|\P{L}+$/gu, ""))
    .filter((piece) => [...piece].length >= 2);
}

export function scrubProfile(people: ScrubPeople): ScrubProfile {
  const email = textOf(people.studentEmail).trim();
  const at = email.indexOf("@");
  const local = at >= 0 ? email.slice(0, at) : "";
  return {
    studentNames: unique(nameWords(people.studentName)),
    staffNames: unique((people.staffNames ?? []).flatMap(nameWords)),
    identifiers: unique([email, local.length >= 4 ? local : "", textOf(people.studentId).trim()]),
  };
}

const escapeRegExp = (value: string): string => value.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

function wordPattern(word: string): string {
  const [first = "", ...restChars] = [...word];
  const rest = restChars.join("");
  const upper = first.toUpperCase();
  const alternatives = unique([rest, rest.toUpperCase()]).map(escapeRegExp);
  const tail = rest === "" ? "" : `(?:${alternatives.join("|")})`;
  return `${escapeRegExp(upper)}${tail}`;
}

function runPattern(words: readonly string[]): string {
  const sorted = [...words].sort((a, b) => [...b].length - [...a].length);
  const word = `(?:${sorted.map(wordPattern).join("|")})`;
  return `(?<![\\p{L}\\p{N}])${word}(?:[ \\t]+${word})*(?![\\p{L}\\p{N}])`;
}

function replaceNames(input: string, words: readonly string[], replacement: string): string {
  if (words.length === 0) return input;
  const run = runPattern(words);
  let out = input.replace(new RegExp(`${run}(['’]s)`, "gu"), (_match, possessive: string) => `${replacement}${possessive}`);
  out = out.replace(
    new RegExp(`(^[ \\t]*[-*][ \\t]+|^[ \\t]*|[.!?•][ \\t]*)${run}[ \\t]*[,:;–—-][ \\t]*(\\p{L})`, "gmu"),
    (_match, before: string, letter: string) => `${before}${letter.toUpperCase()}`,
  );
  out = out.replace(new RegExp(`[ \\t]*,[ \\t]*${run}(?=[ \\t]*(?:[.!?,;:]|$))`, "gmu"), "");
  return out.replace(new RegExp(run, "gu"), replacement);
}

function deleteIdentifier(input: string, id: string): string {
  const pattern = escapeRegExp(id);
  // A short id is deleted only as a whole token, so that "12" does not eat every date and score.
  if ([...id].length < 4) return input.replace(new RegExp(`(?<![\\p{L}\\p{N}])${pattern}(?![\\p{L}\\p{N}])`, "giu"), "");
  return input.replace(new RegExp(pattern, "giu"), "");
}

/**
 * The e-mail address goes first, whole, so no name inside it is replaced and
 * leaves the rest of it behind. The names go before the other identifiers:
 * an address's local part that is also the student's first name would
 * otherwise cut the name out of "Great work, Abby - keep going" instead of
 * replacing it. Such a local part left over in any case becomes "the student"
 * too, and every other identifier is deleted.
 */
export function scrubText(input: string, profile?: ScrubProfile | null): string {
  if (input === "") return "";
  if (profile === undefined || profile === null) return input;
  const identifiers = [...profile.identifiers].sort((a, b) => b.length - a.length);
  let out = input;
  for (const id of identifiers.filter((entry) => entry.includes("@"))) out = deleteIdentifier(out, id);
  out = replaceNames(out, profile.studentNames, "the student");
  out = replaceNames(out, profile.staffNames, "the instructor");
  const studentWords = new Set(profile.studentNames.map((word) => word.toLowerCase()));
  for (const id of identifiers.filter((entry) => !entry.includes("@"))) {
    if (studentWords.has(id.toLowerCase())) out = out.replace(new RegExp(`(?<![\\p{L}\\p{N}])${escapeRegExp(id)}(?![\\p{L}\\p{N}])`, "giu"), "the student");
    out = deleteIdentifier(out, id);
  }
  return out
    .replace(/\(\s*\)/g, "")
    .replace(/[ \t]{2,}/g, " ")
    .replace(/[ \t]+([.,;:!?])/g, "$1")
    .replace(/[ \t]+$/gm, "")
    .trim();
}

/** A link address with the student's identifiers taken out (names stay: they may be part of a site's path). */
export function scrubAddress(address: string, profile: ScrubProfile): string {
  let out = address;
  for (const id of [...profile.identifiers].sort((a, b) => b.length - a.length)) {
    for (const form of unique([id, encodeURIComponent(id)])) out = deleteIdentifier(out, form);
  }
  return out;
}

export interface OverallSection {
  key: "general" | "strengths" | "improvements";
  label: string;
  title: string;
  jsonKey: string;
  guide: string;
}

export const OVERALL_FEEDBACK_SECTIONS: readonly OverallSection[] = [
  {
    key: "general",
    label: "Overall feedback",
    title: "Overall Feedback",
    jsonKey: "overallFeedback",
    guide: "2–4 sentences giving an honest overall picture of the submission: where it stands, and the one or two things that matter most.",
  },
  {
    key: "strengths",
    label: "Key strengths",
    title: "Key Strengths",
    jsonKey: "keyStrengths",
    guide: "2–4 sentences on what was done well, drawn from the positive grader comments and the strongest criteria, and tied to the criteria they relate to.",
  },
  {
    key: "improvements",
    label: "Areas for improvement",
    title: "Areas for Improvement",
    jsonKey: "areasForImprovement",
    guide: "3–5 sentences of clear, actionable next steps that follow up on the grader's comments, starting with the most important. Say what to change and how.",
  },
];

export const OVERALL_SECTIONS_SETTING = "scoreharbour_overall_feedback_sections";

export type SectionSwitches = Record<OverallSection["key"], boolean>;

/** The stored switches over the default (all on); a section is on unless stored false. */
export function readSectionSwitches(stored: string | null): SectionSwitches {
  const switches: SectionSwitches = { general: true, strengths: true, improvements: true };
  if (stored === null) return switches;
  try {
    const parsed: unknown = JSON.parse(stored);
    if (typeof parsed === "object" && parsed !== null && !Array.isArray(parsed)) {
      for (const section of OVERALL_FEEDBACK_SECTIONS) switches[section.key] = (parsed as Record<string, unknown>)[section.key] !== false;
    }
  } catch {
    // not JSON: the default stands
  }
  return switches;
}
