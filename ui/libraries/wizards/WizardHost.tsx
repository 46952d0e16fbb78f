// Shows the open set-up wizard; a new request starts a fresh one. The wizards
// load when first asked for: they bring the file importers and the HTML
// sanitiser, which the start does not need.

import { lazy, Suspense } from "react";

import { useWizardRequest } from "../../foundation/tools/wizardStore";
import "../libraries.css";

const NewAssignmentWizard = lazy(() => import("./NewAssignmentWizard").then((module) => ({ default: module.NewAssignmentWizard })));
const NewRubricWizard = lazy(() => import("./NewRubricWizard").then((module) => ({ default: module.NewRubricWizard })));

export function WizardHost() {
  const request = useWizardRequest();
  if (request === null) return null;
  return (
    <Suspense fallback={null}>
      {request.kind === "assignment" ? (
        <NewAssignmentWizard key={request.id} options={request.options} />
      ) : (
        <NewRubricWizard key={request.id} options={request.options} />
      )}
    </Suspense>
  );
}
