// The session as a JSON download (File > Export Session): the file is named
// after the session code and saved where the user chooses by the download bridge.

import type { SessionSnapshot } from "../session/sessionSnapshot";
import { jsonText } from "../json/unknownMembers";

/** "<session code>.json" with the code made into one word: A1-Untitled-v001.json. */
export function sessionExportFileName(code: string): string {
  const word = code
    .trim()
    .replace(/[<>:"/\\|?*]/g, "")
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u001f]/g, "")
    .replace(/\s+/g, "-")
    .replace(/-+/g, "-");
  return `${word === "" ? "grading-session" : word}.json`;
}

/** Offers the snapshot as a download; the page's download bridge turns it into a native save. */
export function offerSessionDownload(snapshot: SessionSnapshot, fileName: string): void {
  const blob = new Blob([jsonText(snapshot, 2)], { type: "application/json" });
  const url = URL.createObjectURL(blob);
  const anchor = document.createElement("a");
  anchor.href = url;
  anchor.download = fileName;
  anchor.click();
  URL.revokeObjectURL(url);
}
