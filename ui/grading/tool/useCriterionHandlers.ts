// What the grader does on a criterion's card: a level, adjusted points, a
// comment and the larger editor, the comment bank, pictures and frame notes,
// and the criterion's comments file out and back in. Every change is for the
// student shown at the press, also when it ends after the page moved on.

import { useCallback, useLayoutEffect, useMemo, useRef } from "react";

import { useAssessmentStore } from "../../foundation/assessment/useAssessment";
import { commentPlainText } from "../../foundation/editor/commentHtml";
import { stringOf } from "../../foundation/json/jsonValue";
import type { GradingData } from "../../foundation/model/grading-record/gradingRecordTypes";
import { criterionLevels, earnedPoints } from "../../foundation/model/grading-record/gradingScore";
import { MAX_FRAME_NOTES, criterionImages, withAddedImages } from "../../foundation/model/grading-record/mediaRecords";
import * as ops from "../../foundation/model/grading-record/recordOperations";
import type { Criterion, Rubric } from "../../foundation/model/rubric";
import { promptProfile } from "./ai/aiPrompt";
import { CONFIRM_IMPORT, buildCriterionCommentsFile, criterionCommentsFileName, frameNotesNeedingIds, hasCriterionComments, importSummary, mergeCriterionComments, newTransferToken } from "./ai/commentsFile";
import { readCommentsFile } from "./ai/readCommentsFile";
import { scrubAddress, scrubText } from "./ai/scrub";
import { criterionName, libraryWithAdded, libraryWithReplaced, saveBankComment, updateBankComment } from "./comments/commentBank";
import type { CriterionHandlers } from "./criteria/CriteriaArea";
import type { ExpandedEditor } from "./ExpandedEditorModal";
import { changeRubricCriterion } from "./gradingToolActs";
import type { RecordChange, WorkingRecord } from "./useWorkingRecord";

export interface CriterionHandlerInput {
  rubric: Rubric | null;
  /** The student shown: every change goes to this student. */
  shownId: string;
  changeRecordOf: WorkingRecord["changeRecordOf"];
  recordOf: WorkingRecord["recordOf"];
  openEditor: (editor: ExpandedEditor) => void;
  /** The comment bank changed: its lists are read again. */
  bankChanged: () => void;
}

/** The handlers stay the same objects while one student is shown: they change the record through functional updates. */
export function useCriterionHandlers({ rubric, shownId, changeRecordOf, recordOf, openEditor, bankChanged }: CriterionHandlerInput): CriterionHandlers {
  const store = useAssessmentStore();
  const rubricRef = useRef(rubric);
  useLayoutEffect(() => {
    rubricRef.current = rubric;
  });
  const criterionOf = useCallback((id: string) => rubricRef.current?.criteria.find((criterion) => criterion.id === id), []);
  const changeBank = useCallback(
    (id: string, change: (criterion: Criterion) => Criterion) => store.updateWork((work) => changeRubricCriterion(work, id, change)),
    [store],
  );

  return useMemo<CriterionHandlers>(() => {
    const change = (next: RecordChange): void => changeRecordOf(shownId, next);
    const recordNow = (): GradingData | null => recordOf(shownId);
    return {
      choose: (id, level) => rubricRef.current !== null && change((current) => ops.chooseLevel(current, id, level)),
      reset: (id) => rubricRef.current !== null && change((current) => ops.resetCriterion(current, id)),
      adjust: (id, typed) => {
        const current = rubricRef.current;
        const criterion = criterionOf(id);
        if (current === null || criterion === undefined) return;
        change((previous) => ops.adjustPoints(previous, current, criterion, typed));
      },
      comment: (id, html) => rubricRef.current !== null && change((current) => ops.setComment(current, id, html)),
      expand: (id) => {
        const criterion = criterionOf(id);
        if (criterion === undefined) return;
        openEditor({
          title: `Feedback for ${criterionName(criterion)}`,
          content: stringOf(recordNow()?.rubricGrading[id]?.customComments),
          save: (html) => change((latest) => ops.setComment(latest, id, html)),
        });
      },
      bankPick: (id, entry) => change((current) => ops.appendBankCommentTo(current, id, entry)),
      bankAdd: (id, category, entry) => {
        const criterion = criterionOf(id);
        if (criterion === undefined) return;
        saveBankComment(criterion.name, category, entry);
        changeBank(id, (current) => libraryWithAdded(current, category, entry));
        bankChanged();
      },
      bankEdit: (id, category, old, entry) => {
        const criterion = criterionOf(id);
        if (criterion === undefined) return;
        updateBankComment(criterion.name, category, old, entry);
        changeBank(id, (current) => libraryWithReplaced(current, category, old, entry));
        bankChanged();
      },
      addImages: (id, images) => change((current) => ops.changeCriterion(current, id, (entry) => ({ ...entry, images: withAddedImages(entry, images) }))),
      removeImage: (id, imageId) =>
        change((current) => ops.changeCriterion(current, id, (entry) => ({ ...entry, images: criterionImages(entry).filter((image) => image.id !== imageId) }))),
      frameNotes: (id, notes) => change((current) => ops.changeCriterion(current, id, (entry) => ({ ...entry, frameNotes: notes.slice(0, MAX_FRAME_NOTES) }))),
      frameNotesOpen: (id, open) => change((current) => ops.changeCriterion(current, id, (entry) => ({ ...entry, frameNotesOpen: open }))),
      commentsFile: (id) => {
        const current = rubricRef.current;
        const criterion = criterionOf(id);
        if (current === null || criterion === undefined) return null;
        const latest = recordNow();
        if (latest === null) return null;
        const grading = latest.rubricGrading[id];
        if (!hasCriterionComments(grading)) return null;
        const token = grading.commentTransferToken || newTransferToken();
        const namedNotes = frameNotesNeedingIds(grading);
        if (token !== grading.commentTransferToken || namedNotes !== null) {
          change((record) => ops.changeCriterion(record, id, (entry) => ({ ...entry, commentTransferToken: token, ...(namedNotes === null ? {} : { frameNotes: namedNotes }) })));
        }
        const profile = promptProfile(latest);
        const level = grading.selectedLevel;
        const cell = level === null ? undefined : criterion.levels?.[level];
        return {
          fileName: criterionCommentsFileName(criterion.name),
          data: buildCriterionCommentsFile({
            criterion,
            grading: namedNotes === null ? grading : { ...grading, frameNotes: namedNotes },
            token,
            scrub: (value) => scrubText(value, profile),
            scrubLink: (href) => scrubAddress(href, profile),
            context: {
              levelName: stringOf(criterionLevels(current, criterion).find((candidate) => candidate.level === level)?.name),
              levelDescriptor: commentPlainText(cell?.description),
              earnedPoints: level !== null && cell !== undefined ? String(earnedPoints(current, criterion, latest)) : "",
              assignmentTitle: stringOf(latest.assignment.name) || stringOf(current.assignmentInfo?.title),
              assignmentDescription: stringOf(current.assignmentInfo?.description),
              courseCode: stringOf(latest.course.code),
              courseName: stringOf(latest.course.name),
            },
          }),
        };
      },
      importComments: (id, typed, force) => {
        const criterion = criterionOf(id);
        if (criterion === undefined) return { status: "error", message: "This criterion is no longer in the rubric." };
        const read = readCommentsFile(typed);
        if ("error" in read) return { status: "error", message: read.error };
        const before = recordNow()?.rubricGrading[id];
        const merged = mergeCriterionComments({ criterion, grading: before, file: read.file });
        if ("error" in merged) return { status: "error", message: merged.error };
        if (Object.keys(merged.patch).length === 0) return { status: "nochange", message: importSummary(merged.summary) };
        if (!merged.tokenMatches && !force) return { status: "confirm", message: CONFIRM_IMPORT };
        const previous = { customComments: before?.customComments ?? "", frameNotes: before?.frameNotes ?? [] };
        change((record) => ops.changeCriterion(record, id, (entry) => ({ ...entry, ...merged.patch })));
        return {
          status: "done",
          message: importSummary(merged.summary),
          undo: () => change((record) => ops.changeCriterion(record, id, (entry) => ({ ...entry, ...previous }))),
        };
      },
      bankDelete: (id, category, old) => {
        const criterion = criterionOf(id);
        if (criterion === undefined) return;
        updateBankComment(criterion.name, category, old);
        changeBank(id, (current) => libraryWithReplaced(current, category, old));
        bankChanged();
      },
    };
  }, [shownId, changeRecordOf, recordOf, criterionOf, changeBank, openEditor, bankChanged]);
}
