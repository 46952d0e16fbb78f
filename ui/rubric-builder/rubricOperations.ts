// The operations the page offers its editors. Built once per page; each
// reads the working rubric when it runs, so the callbacks never change and
// rows that did not change are not drawn again.

import { confirmDialog } from "../foundation/bridge/messages";
import { promptText } from "../foundation/controls/promptText";
import {
  addComment,
  addCriterion,
  addGroup,
  criterionHasWriting,
  deleteCriterion,
  deleteGroup,
  deleteQuestion,
  removeComment,
  renameLevel,
  resizeOverallLevels,
  resizeRubricLevels,
  setCellPoints,
  setCellText,
  setLevelPoints,
  setOverallFeedback,
  setPointMode,
  setScoringMode,
  typeCellPoints,
  updateComment,
  updateCriterionField,
  weightToPoints,
  type CommentListKey,
  type Criterion,
  type CriterionField,
  type Rubric,
  type RubricAssignmentInfo,
  type ScoringMode,
} from "./model";
import type { WorkingRubric } from "./useWorkingRubric";

export interface RubricOperations {
  setInfo: (field: keyof RubricAssignmentInfo, value: string | number) => void;
  addCriterion: (groupId: string | null) => void;
  updateCriterion: (id: string, field: CriterionField, value: string | number | null) => void;
  setCellText: (id: string, levelKey: string, text: string) => void;
  setCellPoints: (id: string, levelKey: string, value: number | "") => void;
  typeCellPoints: (id: string, levelKey: string, text: string) => void;
  setPointMode: (id: string, automatic: boolean) => void;
  weightToPoints: (id: string, text: string) => void;
  deleteCriterion: (id: string) => Promise<void>;
  select: (id: string) => void;
  addGroup: () => Promise<void>;
  editGroup: (id: string) => void;
  deleteGroup: (id: string) => void;
  setScoringMode: (mode: ScoringMode) => void;
  setLevelPoints: (levelKey: string, value: string) => void;
  renameLevel: (levelKey: string, name: string) => void;
  resizeLevels: (count: number) => void;
  resizeOverallLevels: (count: number) => void;
  setOverallFeedback: (levelKey: string, text: string) => void;
  addComment: (id: string, list: CommentListKey, text: string) => void;
  removeComment: (id: string, list: CommentListKey, index: number) => void;
  updateComment: (id: string, list: CommentListKey, index: number, text: string) => void;
  openInEditor: (id: string) => void;
  replace: (rubric: Rubric) => void;
}

export interface PageHandlers {
  selectedId: () => string;
  setSelectedId: (id: string) => void;
  openGroupSettings: (id: string) => void;
  showEditor: () => void;
}

export function createRubricOperations(working: WorkingRubric, page: PageHandlers): RubricOperations {
  const { change, changeNow, current } = working;
  const onCriterion = (id: string, edit: (criterion: Criterion) => Criterion) =>
    change((rubric) => {
      let changed = false;
      const criteria = rubric.criteria.map((criterion) => {
        if (criterion.id !== id) return criterion;
        const next = edit(criterion);
        changed ||= next !== criterion;
        return next;
      });
      return changed ? { ...rubric, criteria } : rubric;
    });

  return {
    setInfo: (field, value) =>
      change((rubric) => (rubric.assignmentInfo[field] === value ? rubric : { ...rubric, assignmentInfo: { ...rubric.assignmentInfo, [field]: value } })),
    addCriterion(groupId) {
      let id = "";
      changeNow((rubric) => {
        const added = addCriterion(rubric, groupId, Date.now());
        id = added.id;
        return added.rubric;
      });
      page.setSelectedId(id);
    },
    updateCriterion: (id, field, value) => change((rubric) => updateCriterionField(rubric, id, field, value)),
    setCellText: (id, levelKey, text) => change((rubric) => setCellText(rubric, id, levelKey, text)),
    setCellPoints: (id, levelKey, value) => change((rubric) => setCellPoints(rubric, id, levelKey, value)),
    typeCellPoints: (id, levelKey, text) => change((rubric) => typeCellPoints(rubric, id, levelKey, text)),
    setPointMode: (id, automatic) => change((rubric) => setPointMode(rubric, id, automatic)),
    weightToPoints: (id, text) => change((rubric) => weightToPoints(rubric, id, text)),
    async deleteCriterion(id) {
      const criterion = current().criteria.find((candidate) => candidate.id === id);
      if (criterion === undefined) return;
      if (criterionHasWriting(criterion) && !(await confirmDialog(deleteQuestion(criterion), { okLabel: "Delete" }))) return;
      let selected = page.selectedId();
      change((rubric) => {
        const result = deleteCriterion(rubric, id, selected);
        selected = result.selectedId;
        return result.rubric;
      });
      page.setSelectedId(selected);
    },
    select: (id) => page.setSelectedId(id),
    async addGroup() {
      const name = await promptText("Name for the new group", "New group");
      if (name === null) return;
      change((rubric) => addGroup(rubric, name, Date.now()).rubric);
    },
    editGroup: (id) => page.openGroupSettings(id),
    deleteGroup: (id) => change((rubric) => deleteGroup(rubric, id)),
    setScoringMode: (mode) => change((rubric) => setScoringMode(rubric, mode)),
    setLevelPoints: (levelKey, value) => change((rubric) => setLevelPoints(rubric, levelKey, value)),
    renameLevel: (levelKey, name) => change((rubric) => renameLevel(rubric, levelKey, name)),
    resizeLevels: (count) => change((rubric) => resizeRubricLevels(rubric, count)),
    resizeOverallLevels: (count) => change((rubric) => resizeOverallLevels(rubric, count)),
    setOverallFeedback: (levelKey, text) => change((rubric) => setOverallFeedback(rubric, levelKey, text)),
    addComment: (id, list, text) => onCriterion(id, (criterion) => addComment(criterion, list, text)),
    removeComment: (id, list, index) => onCriterion(id, (criterion) => removeComment(criterion, list, index)),
    updateComment: (id, list, index, text) => onCriterion(id, (criterion) => updateComment(criterion, list, index, text)),
    openInEditor(id) {
      page.setSelectedId(id);
      page.showEditor();
    },
    replace: (rubric) => changeNow(() => rubric),
  };
}
