import { useMemo } from "react";

import { useAssessment } from "../../foundation/assessment/useAssessment";
import { useSchoolLogo } from "../../foundation/logo/logoStore";
import { useGradingPolicies } from "../../foundation/policies/gradingQueries";
import { useProject } from "../../foundation/project/useProject";
import { useRubricLibrary } from "../../foundation/rubric-library/useRubricLibrary";
import { sidebarBadges, type SidebarStatus } from "../../foundation/tools/sidebarStatus";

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
