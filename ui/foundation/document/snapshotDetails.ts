// A built snapshot given other session details, as buildSessionSnapshot would
// have written them: used when a save learns the details only after the text
// was made (a chosen file name, a version number).

import { padVersion, sessionCode, type SessionMetadata } from "../session/sessionCode";
import type { SessionSnapshot } from "../session/sessionSnapshot";

export function snapshotWithDetails(snapshot: SessionSnapshot, metadata: SessionMetadata): SessionSnapshot {
  const number = metadata.assignmentNumber;
  return {
    ...snapshot,
    assignmentLetter: metadata.assignmentLetter === "" ? "A" : metadata.assignmentLetter,
    assignmentNumber: typeof number === "number" && Number.isFinite(number) ? number : 1,
    sessionName: metadata.sessionName,
    sessionVersion: padVersion(metadata.version),
    exportDisplayName: sessionCode(metadata),
  };
}
