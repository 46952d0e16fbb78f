// Keeps the active assignment's folder in step with the session in the
// background. Failures only go to the console: nobody asked for this work.

import { useEffect, useRef } from "react";

import { useAssessment } from "../assessment/useAssessment";
import { adoptAssignmentFiles, makeProjectFolder, saveToAssignment } from "../bridge/commands";
import { toErrorText } from "../bridge/errorText";
import { useDocument } from "../document/useDocument";
import { rubricFileText, rubricHasContent } from "../model/rubric";
import { comparisonForm, isInsideFolder, samePath } from "../project/paths";
import { getActiveAssignmentPath, setActiveAssignment } from "../project/projectSettings";
import { useProject } from "../project/useProject";

/** The quiet time after the last change before the session's rubric is written into the assignment. */
export const ASSIGNMENT_RUBRIC_DELAY_MS = 1500;

/**
 * Runs `act` once for each new key; after it the same key never runs again,
 * so a folder the host cannot fix does not make the rule loop. No key (the
 * rule does not apply) forgets the last one, so the same value later counts
 * as new.
 */
function useOncePerKey(key: string | null, act: () => Promise<void>): void {
  const done = useRef<string | null>(null);
  const action = useRef(act);
  useEffect(() => {
    action.current = act;
  });
  useEffect(() => {
    if (key === null) {
      done.current = null;
      return;
    }
    if (done.current === key) return;
    done.current = key;
    void action.current();
  }, [key]);
}

/** Mounted once by the application root; has no value. */
export function useAssignmentFolderSync(): void {
  const project = useProject();
  const document = useDocument();
  const { sharedRubric } = useAssessment();
  const { path, isProject, assignments, activeAssignment, contents, refresh } = project;
  const documentPath = document?.path ?? null;

  // 1. A document inside an assignment folder makes that assignment active (nothing else is swapped).
  const holder = documentPath === null ? null : (assignments.find((entry) => isInsideFolder(documentPath, entry.path)) ?? null);
  const holderPath = holder?.path ?? null;
  // Run when the document or its assignment changes, not when the user makes another one active.
  useEffect(() => {
    if (holderPath !== null && !samePath(holderPath, getActiveAssignmentPath())) setActiveAssignment(holderPath);
  }, [documentPath, holderPath]);

  // 2. An active assignment without a rubric file takes the session's rubric once it settles.
  const target = activeAssignment !== null && activeAssignment.rubric === null ? activeAssignment.path : null;
  const rubricFile = activeAssignment?.rubric ?? null;
  useEffect(() => {
    if (path === null || target === null || sharedRubric === null || !rubricHasContent(sharedRubric)) return;
    const timer = setTimeout(() => {
      saveToAssignment(path, target, "rubric", "", rubricFileText(sharedRubric))
        .then(() => refresh())
        .catch((error: unknown) => console.error("The assignment rubric could not be kept:", toErrorText(error)));
    }, ASSIGNMENT_RUBRIC_DELAY_MS);
    return () => clearTimeout(timer);
  }, [path, target, rubricFile, sharedRubric, refresh]);

  const projectKey = path === null ? "" : comparisonForm(path);

  // 3. Loose assignment files are taken into their folders.
  const loose = isProject ? contents.looseAssignmentFiles : 0;
  useOncePerKey(path !== null && loose > 0 ? `${projectKey}\n${loose}` : null, async () => {
    if (path === null) return;
    try {
      await adoptAssignmentFiles(path);
      await refresh();
    } catch (error) {
      console.error("Assignment Details files could not be taken in:", toErrorText(error));
    }
  });

  // 4. Missing typed folders are made again.
  const missing = isProject && contents.missingFolders.length > 0 ? JSON.stringify(contents.missingFolders) : null;
  useOncePerKey(path !== null && missing !== null ? `${projectKey}\n${missing}` : null, async () => {
    if (path === null) return;
    try {
      await makeProjectFolder(path);
      await refresh();
    } catch {
      // The scan keeps reporting them; the key keeps this from repeating.
    }
  });
}
