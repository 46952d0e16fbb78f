import { useEffect, useMemo, useState } from "react";

import { useAssessmentStore } from "../assessment/useAssessment";
import { tidyPlan as fetchTidyPlan } from "../bridge/commands";
import { useDocument } from "../document/useDocument";
import type { AssignmentSummary, TidyPlan } from "../bridge/projectTypes";
import { getActiveAssignmentPath, getProjectFolder, getRecentProjectFolders } from "../project/projectSettings";
import { getScanState } from "../project/scanStore";
import { projectView, useProject, type ProjectView } from "../project/useProject";
import { createAssignmentActions, type AssignmentActions } from "./assignmentActions";

export interface AssignmentController extends AssignmentActions {
  project: ProjectView;
  assignments: AssignmentSummary[];
  active: AssignmentSummary | null;
  /** Everything a tidy would do (the plan's total); 0 without a plan. */
  looseCount: number;
  tidyPlan: TidyPlan | null;
}

function currentProjectView(): ProjectView {
  return projectView(getScanState(), {
    path: getProjectFolder(),
    activeAssignmentPath: getActiveAssignmentPath(),
    recent: getRecentProjectFolders(),
  });
}

/** The tidy plan of the current project, fetched again after every scan; a failure leaves no plan. */
function useTidyPlan(project: ProjectView): TidyPlan | null {
  const [plan, setPlan] = useState<{ path: string; plan: TidyPlan } | null>(null);
  const { path, isProject, contents } = project;
  useEffect(() => {
    if (path === null || !isProject) return;
    let current = true;
    fetchTidyPlan(path).then(
      (answer) => {
        if (current) setPlan({ path, plan: answer });
      },
      () => {
        if (current) setPlan(null);
      },
    );
    return () => {
      current = false;
    };
  }, [path, isProject, contents]);
  return plan !== null && isProject && plan.path === path ? plan.plan : null;
}

/** The operations on the current project's assignments, for every page that offers them. */
export function useAssignmentController(): AssignmentController {
  const project = useProject();
  const document = useDocument();
  const store = useAssessmentStore();
  const tidyPlan = useTidyPlan(project);

  // Operations read the project when they run, so a scan that lands meanwhile is seen.
  const actions = useMemo(
    () =>
      createAssignmentActions({
        store,
        project: currentProjectView,
        document: () => document,
        tidyPlan: () => tidyPlan,
      }),
    [store, document, tidyPlan],
  );

  return useMemo(
    () => ({
      ...actions,
      project,
      assignments: project.assignments,
      active: project.activeAssignment,
      looseCount: tidyPlan?.total ?? 0,
      tidyPlan,
    }),
    [actions, project, tidyPlan],
  );
}
