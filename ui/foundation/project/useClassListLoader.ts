import { useMemo } from "react";

import { useAssessment, useAssessmentStore } from "../assessment/useAssessment";
import { readProjectFile, readProjectText } from "../bridge/commands";
import { confirmDialog, showMessage } from "../bridge/messages";
import { createProjectLoaders, type ProjectLoaders } from "./projectLoaders";

const HOST = { readProjectFile, readProjectText, confirmDialog, showMessage };

/** `loadClassList` and `loadGradebook` over the open session. */
export function useClassListLoader(): ProjectLoaders {
  const store = useAssessmentStore();
  const { setGradeBook } = useAssessment();
  return useMemo(() => createProjectLoaders({ store, setGradeBook }, HOST), [store, setGradeBook]);
}
