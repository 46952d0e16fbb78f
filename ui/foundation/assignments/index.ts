// The interface's side of assignments: codes and matching, labels, the
// wizard store, the controller and the background folder sync.
export * from "./codes";
export * from "./labels";
export * from "./messages";
export * from "./startPage";
export * from "../tools/wizardStore";
export { createAssignmentActions, type AssignmentActions, type AssignmentSetup } from "./assignmentActions";
export { detailsForm, metadataFromAssignment } from "./assignmentActivation";
export { useAssignmentController, type AssignmentController } from "./useAssignmentController";
export { useAssignmentFolderSync, ASSIGNMENT_RUBRIC_DELAY_MS } from "./useAssignmentFolderSync";
