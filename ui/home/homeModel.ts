// What Home works out from the shared state: versions, file names and the
// words of its counts. Pure.

import type { Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import type { ProjectFileEntry, SessionFileEntry } from "../foundation/bridge/projectTypes";

/** One more than the highest numeric version of the saved sessions, as "v001". */
export function nextVersionLabel(sessions: readonly Pick<SessionFileEntry, "version">[]): string {
  const highest = sessions.reduce((top, entry) => {
    const number = Number.parseInt(entry.version ?? "", 10);
    return Number.isFinite(number) && /^\d+$/.test(entry.version ?? "") ? Math.max(top, number) : top;
  }, 0);
  return `v${String(highest + 1).padStart(3, "0")}`;
}

/** The rubric's download name: the title without characters no file name may hold. */
export function rubricDownloadName(title: string): string {
  const cleaned = title.replace(/[\\/:*?"<>|]/g, "").trim();
  return `${cleaned === "" ? "Rubric" : cleaned}.json`;
}

/** The name a grade book is saved under in the project: course code, section and term. */
export function gradebookSaveName(book: Gradebook): string {
  const metadata = book.metadata ?? {};
  const parts = [metadata.courseCode, metadata.section, metadata.term].map((part) => (typeof part === "string" ? part.trim() : "")).filter((part) => part !== "");
  return parts.length === 0 ? "Gradebook" : parts.join(" ");
}

// The host's rule for the name of a file saved into a project, so a taken
// name is asked about before the host would silently replace it.
// eslint-disable-next-line no-control-regex
const HOST_WHITE_SPACE = /[\u0009-\u000d\u0020\u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]/u;
// eslint-disable-next-line no-control-regex
const FORBIDDEN = /[<>:"/\\|?*\u0000-\u001f\u007f-\u009f]/u;
const USABLE_NAME_LENGTH = 120;

function usableFileName(text: string): string | null {
  let joined = "";
  let pendingBlank = false;
  for (const character of text) {
    const c = FORBIDDEN.test(character) ? " " : character;
    if (HOST_WHITE_SPACE.test(c)) {
      pendingBlank = joined !== "";
      continue;
    }
    if (pendingBlank) joined += " ";
    pendingBlank = false;
    joined += c;
  }
  joined = joined.replace(/[. ]+$/u, "");
  if (joined === "") return null;
  const points = Array.from(joined);
  return points.length > USABLE_NAME_LENGTH ? points.slice(0, USABLE_NAME_LENGTH).join("") : joined;
}

const trimHost = (text: string): string => {
  const points = Array.from(text);
  while (points.length > 0 && HOST_WHITE_SPACE.test(points[0] ?? "")) points.shift();
  while (points.length > 0 && HOST_WHITE_SPACE.test(points[points.length - 1] ?? "")) points.pop();
  return points.join("");
};

/** The file name the host gives a rubric or gradebook saved under `name`, or null when it would refuse it. */
export function projectSaveFileName(name: string): string | null {
  let stem = trimHost(name);
  while (stem.endsWith(".json")) stem = stem.slice(0, -".json".length);
  let usable = usableFileName(stem);
  if (usable === null) return null;
  if (usable.startsWith(".") || usable.startsWith("~")) {
    const points = Array.from(usable);
    while (points.length > 0 && (points[0] === "." || points[0] === "~" || HOST_WHITE_SPACE.test(points[0] ?? ""))) points.shift();
    usable = usableFileName(points.join(""));
    if (usable === null) return null;
  }
  return `${usable}.json`;
}

/** The file of the typed folder that a save under `name` would replace, compared without regard to case. */
export function takenProjectFile(entries: readonly ProjectFileEntry[], folder: string, name: string): ProjectFileEntry | null {
  const fileName = projectSaveFileName(name);
  if (fileName === null) return null;
  const wanted = fileName.toLowerCase();
  return entries.find((entry) => entry.folder.toLowerCase() === folder.toLowerCase() && entry.fileName.toLowerCase() === wanted) ?? null;
}
