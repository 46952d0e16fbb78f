// The names of session documents: the name shown for a path, a safe file
// name, and the names of versions saved next to a document.

import { padVersion } from "./sessionCode";

/** The text cut to at most `limit` UTF-16 code units, never inside a character. */
export function cutAtCodePoint(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const last = text.charCodeAt(limit - 1);
  const splitsPair = last >= 0xd800 && last <= 0xdbff;
  return text.slice(0, splitsPair ? limit - 1 : limit);
}

/** The document's name: its file name without ".scoreharbour" or ".json"; "Untitled" without a path. */
export function documentNameFromPath(path: string | null | undefined): string {
  if (path === null || path === undefined || path === "") return "Untitled";
  const last = path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
  return (last === "" ? path : last).replace(/\.(?:scoreharbour|json)$/i, "");
}

/** What every way of opening a document says when it fails: the document's name, then why. */
export function notOpenedText(path: string, reason: string): string {
  return `${documentNameFromPath(path)} could not be opened.\n\n${reason}`;
}

export const SAFE_FILE_NAME_LIMIT = 150;

/** A file name without folder: forbidden and control characters dropped, blanks tidied, at most 150 units. */
export function sanitizeFileName(text: string | null | undefined): string {
  const cleaned = (text ?? "")
    .replace(/[<>:"/\\|?*]/g, "")
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u001f]/g, "")
    .trim()
    .replace(/\s+/g, " ");
  const cut = cutAtCodePoint(cleaned, SAFE_FILE_NAME_LIMIT);
  return cut === "" ? "Untitled" : cut;
}

export const VERSIONED_NAME_LIMIT = 120;

const VERSION_ENDING = /(?:^|[\s_-])(v)\d+\s*$/i;

/** The document name carrying version `number`: its own "v<digits>" ending replaced, else " - v<NNN>" added. */
export function versionedName(name: string, number: unknown): string {
  const base = name.trim() === "" ? "Untitled" : name.trim();
  const version = padVersion(number);
  const match = VERSION_ENDING.exec(base);
  let stem: string;
  let ending: string;
  if (match === null) {
    stem = base;
    ending = ` - v${version}`;
  } else {
    const at = match.index + match[0].length - match[0].replace(/^[\s_-]/, "").length;
    stem = base.slice(0, at);
    ending = `${match[1] ?? "v"}${version}`;
  }
  const room = Math.max(1, VERSIONED_NAME_LIMIT - ending.length);
  return `${cutAtCodePoint(stem, room) || (Array.from(stem)[0] ?? "")}${ending}`;
}

/** One more than the largest of the name's "v<digits>" ending, the version and 1. */
export function nextVersionNumber(name: string, version: unknown): number {
  const fromName = /v(\d+)\s*$/i.exec(name);
  const nameNumber = fromName === null ? 0 : Number.parseInt(fromName[1] ?? "0", 10);
  const parsed =
    typeof version === "number" ? Math.trunc(version) : typeof version === "string" ? Number.parseInt(version, 10) : Number.NaN;
  const versionNumber = Number.isFinite(parsed) ? parsed : 0;
  return Math.max(nameNumber, versionNumber, 1) + 1;
}
