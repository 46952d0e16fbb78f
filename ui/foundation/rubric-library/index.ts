export * from "./libraryTypes";
export * from "./libraryStore";
export { syncRubricsFromProject, NEWER_FILE_MARGIN_MS, MISSING_FILE_GRACE_MS, type FolderSyncOptions } from "./folderSync";
export { asRubric, rubricHasContent, rubricSummary, type RubricSummary } from "./rubricFunctions";
export { alreadyPresentMessage, type RubricFileLike, type TakeInResult, type OpenRubricAccess } from "./rubricTakeIn";
export { useRubricLibrary } from "./useRubricLibrary";
export { useRubricProjectSync } from "./useRubricProjectSync";
export { useLibrarySessionLink, LIBRARY_WRITE_BACK_MS, type RubricSetter } from "./useLibrarySessionLink";
export {
  useProjectRubrics,
  NEW_RUBRIC_ASSIGNMENT_INFO,
  type ProjectRubrics,
} from "./useProjectRubrics";
