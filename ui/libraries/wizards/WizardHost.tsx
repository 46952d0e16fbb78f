// Shows the open set-up wizard; a new request starts a fresh one.

import { useWizardRequest } from "../../foundation/assignments/wizardStore";
import { NewAssignmentWizard } from "./NewAssignmentWizard";
import { NewRubricWizard } from "./NewRubricWizard";
import "../libraries.css";

export function WizardHost() {
  const request = useWizardRequest();
  if (request === null) return null;
  if (request.kind === "assignment") return <NewAssignmentWizard key={request.id} options={request.options} />;
  return <NewRubricWizard key={request.id} options={request.options} />;
}
