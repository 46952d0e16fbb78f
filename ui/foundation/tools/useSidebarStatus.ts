import { useMemo } from "react";

import { useAssessment } from "../assessment/useAssessment";
import { useSchoolLogo } from "../logo/logoStore";
import { useGradingPolicies } from "../policies/gradingQueries";
import { useProject } from "../project/useProject";
import { useRubricLibrary } from "../rubric-library/useRubricLibrary";
import { sidebarBadges, type SidebarStatus } from "./sidebarStatus";

/** The sidebar's badge per page id, following the session, the library, the project, the policies and the logo. */
export function useSidebarStatus(): SidebarStatus {
  const { sharedRubric, classList, gradingSession } = useAssessment();
  const { activeAssignment, assignments } = useProject();
  const libraryRubrics = useRubricLibrary();
  const { data: policies } = useGradingPolicies();
  const { exists: hasLogo } = useSchoolLogo();

  const rubricTitle = sharedRubric?.assignmentInfo.title;
  const libraryRubricCount = useMemo(() => libraryRubrics.filter((item) => item.status !== "archived").length, [libraryRubrics]);
  const hasActivePolicy = (policies ?? []).some((policy) => policy.isActive);

  return useMemo(
    () =>
      sidebarBadges({
        rubricTitle,
        activeAssignment,
        assignmentCount: assignments.length,
        libraryRubricCount,
        classList,
        gradingSession,
        hasActivePolicy,
        hasLogo,
      }),
    [rubricTitle, activeAssignment, assignments.length, libraryRubricCount, classList, gradingSession, hasActivePolicy, hasLogo],
  );
}
