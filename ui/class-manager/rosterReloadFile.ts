// "Reload class list from Excel": the roster file read, then reloaded into
// the session in one act, and what the page's dialog tells of it.

import type { RosterReloaded, RosterUpload } from "../foundation/assessment/rosterReload";
import { CLASS_LIST_TYPES_TEXT, isClassListFileName } from "../foundation/model/class-list/classListFileTypes";
import { readClassListFile, unstoredFormulaNotes } from "../foundation/model/class-list/classListReader";

export interface ReloadResult {
  success: boolean;
  message: string;
  added: string[];
  updated: string[];
  missing: string[];
  total: number;
  /** What the reader said of the file as a whole (columns it could not read). */
  notes?: string[];
}

const failed = (message: string): ReloadResult => ({ success: false, message, added: [], updated: [], missing: [], total: 0 });

/** Reads `file` and hands its students to `reload` (the session's one write); `total` is the class's size before. Never throws. */
export async function reloadRosterFile(file: File, reload: (upload: RosterUpload) => RosterReloaded | null, total: number): Promise<ReloadResult> {
  if (!isClassListFileName(file.name)) return failed(`Please upload a valid Excel file (${CLASS_LIST_TYPES_TEXT}).`);
  try {
    const parsed = await readClassListFile(file);
    if (!parsed.success) return failed(parsed.error || "Failed to parse Excel file");
    const notes = unstoredFormulaNotes(parsed.unstoredFormulas);
    const noted = notes.length === 0 ? {} : { notes };
    if (parsed.students.length === 0) return { ...failed("No valid student records found in the uploaded file."), ...noted };
    const reloaded = reload({ fileName: file.name, students: parsed.students });
    if (reloaded === null) {
      return { success: true, message: "No changes detected. The uploaded roster matches the current class list.", added: [], updated: [], missing: [], total, ...noted };
    }
    return {
      ...noted,
      success: true,
      message: "Roster updated successfully.",
      added: reloaded.added.map((student) => student.name),
      updated: reloaded.corrected.map((student) => student.name),
      missing: reloaded.missing.map((student) => student.name),
      total: reloaded.total,
    };
  } catch (error) {
    return failed(error instanceof Error && error.message !== "" ? error.message : "Failed to reload class list.");
  }
}
