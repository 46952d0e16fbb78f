import { useSyncExternalStore } from "react";

import { subscribeProject } from "../project/projectSettings";
import { getCurrentProjectRubrics, subscribeRubricLibrary } from "./libraryState";
import type { LibraryRubric } from "./libraryTypes";

function subscribe(listener: () => void): () => void {
  const stopLibrary = subscribeRubricLibrary(listener);
  const stopProject = subscribeProject(listener);
  return () => {
    stopLibrary();
    stopProject();
  };
}

/** The current project's library rubrics (without a project: those kept outside any), live. */
export function useRubricLibrary(): LibraryRubric[] {
  return useSyncExternalStore(subscribe, getCurrentProjectRubrics);
}
