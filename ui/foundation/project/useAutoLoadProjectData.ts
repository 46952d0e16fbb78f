import { useEffect, useRef } from "react";

import { useAssessment, useAssessmentStore } from "../assessment/useAssessment";
import { useProject } from "./useProject";
import { autoLoadProjectData } from "./projectLoaders";
import { useClassListLoader } from "./useClassListLoader";

/**
 * Loads the project's gradebook and only class list into an empty session,
 * without asking, once per project and session. While `paused` nothing is
 * loaded and nothing counts as handled.
 */
export function useAutoLoadProjectData({ paused = false }: { paused?: boolean } = {}): void {
  const { workspaceReady, sessionGeneration } = useAssessment();
  const store = useAssessmentStore();
  const project = useProject();
  const loaders = useClassListLoader();
  const handled = useRef(new Set<string>());
  const { path, scanned, error, contents } = project;
  useEffect(() => {
    if (paused) return;
    autoLoadProjectData(
      { workspaceReady, projectPath: path, scanned, error, sessionGeneration, classLists: contents.classLists, gradebooks: contents.gradebooks },
      handled.current,
      { store },
      loaders,
    );
  }, [paused, workspaceReady, path, scanned, error, sessionGeneration, contents, store, loaders]);
}
