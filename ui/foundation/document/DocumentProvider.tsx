import { useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from "react";

import { useAssessment, useAssessmentStore } from "../assessment/useAssessment";
import { documentActionsOf } from "./documentActions";
import { createDocumentController, type ProjectFolderLoader } from "./documentController";
import { DocumentContext, type DocumentState } from "./useDocument";

export interface DocumentProviderProps {
  children?: ReactNode;
  /** Loads the project folder module for File > New Project and Set Project Folder. */
  loadProjectFolderModule?: ProjectFolderLoader;
}

/** Turns the open session into a document; mounted only in the desktop window, inside AssessmentProvider. */
export function DocumentProvider({ children, loadProjectFolderModule }: DocumentProviderProps) {
  const session = useAssessment();
  const store = useAssessmentStore();
  const [controller] = useState(() =>
    createDocumentController(
      loadProjectFolderModule === undefined ? { store, session } : { store, session, loadProjectFolderModule },
    ),
  );
  useEffect(() => controller.mount(), [controller]);
  const view = useSyncExternalStore(controller.subscribe, controller.getView);

  const actions = useMemo(() => documentActionsOf(controller), [controller]);
  const value = useMemo<DocumentState>(() => ({ ...view, ...actions }), [view, actions]);
  return <DocumentContext.Provider value={value}>{children}</DocumentContext.Provider>;
}
