// The rubric: its shape, its one reader, its file text and whether it holds anything.

export * from "./rubricTypes";
export { parseRubricFileText, readRubric, readRubricFile, readRubricOrNull, asRubric } from "./readRubric";
export { rubricFileText, rubricJsonKey, stripLibraryId } from "./rubricFile";
export { rubricHasContent } from "./rubricContent";
export { numberOrNothing } from "./writtenNumber";
export { FEEDBACK_LISTS, feedbackList, feedbackListNames, withFeedbackList } from "./feedbackLibrary";
