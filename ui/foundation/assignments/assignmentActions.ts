// The operations on assignments, over the session store, the project view and
// the document controller. Each operation the user starts shows the host's
// failure text and ends with a new scan; the pure rules live beside it.

import type { AssessmentStore } from "../assessment/assessmentStore";
import {
  createAssignment,
  importIntoProject,
  readProjectText,
  renameAssignment,
  saveAssignmentDetails,
  saveToAssignment,
  tidyProject,
  updateAssignment,
} from "../bridge/commands";
import { toErrorText } from "../bridge/errorText";
import { confirmDialog, showMessage } from "../bridge/messages";
import { promptText } from "../controls/promptText";
import type { DocumentState } from "../document/useDocument";
import { parseJsonText } from "../json/jsonValue";
import { assignmentDetailsJson, overlaidDetails, shownDetails, type AssignmentDetails } from "../model/assignmentDetails";
import { readRubricFile, rubricFileText, rubricHasContent, rubricJsonKey, type Rubric } from "../model/rubric";
import { SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";
import { samePath } from "../project/paths";
import { getActiveAssignmentPath, setActiveAssignment } from "../project/projectSettings";
import type { AssignmentInfo, AssignmentMove, AssignmentSummary, ImportReport, TidyPlan } from "../bridge/projectTypes";
import type { ProjectView } from "../project/useProject";
import { addLibraryRubric, getCurrentProjectRubrics, libraryCopy, type LibraryRubric } from "../rubric-library";
import { activateAssignment, gradeItemFor, takeAssignmentInfo, takeCreatedAssignment } from "./assignmentActivation";
import { codeOfInfo, matchRubricForAssignment, parseAssignmentCode, titleKey } from "./codes";
import { assignmentCode, assignmentInfoOf } from "./labels";
import {
  adoptRubricQuestion,
  describeFileMoves,
  descriptionPromptLabel,
  renamePromptLabel,
  switchAssignmentQuestion,
  tidyQuestion,
  TITLE_FIRST_WARNING,
  VERSION_NOT_SAVED,
} from "./messages";
import { openAssignmentWizard } from "../tools/wizardStore";

export interface AssignmentSetup {
  letter: string;
  number: number;
  name: string;
  details?: Partial<AssignmentDetails> | null;
}

export interface AssignmentActions {
  activate: (assignment: AssignmentSummary | null | undefined) => Promise<boolean>;
  createNew: (suggestion?: unknown) => Promise<unknown>;
  createFromSetup: (setup: AssignmentSetup) => Promise<(AssignmentInfo & { path: string }) | null>;
  editDescription: (assignment: AssignmentSummary) => Promise<void>;
  rename: (assignment: AssignmentSummary) => Promise<void>;
  applyMoves: (moves: readonly AssignmentMove[]) => Promise<void>;
  keepRubric: (assignment: AssignmentSummary) => Promise<void>;
  saveDetails: () => Promise<string | null>;
  saveVersion: () => Promise<string | null>;
  importFiles: () => Promise<void>;
  tidy: () => Promise<void>;
}

export interface AssignmentActionDeps {
  store: AssessmentStore;
  /** The latest project view and document controller (read when an operation runs). */
  project: () => ProjectView;
  document: () => DocumentState | null;
  tidyPlan: () => TidyPlan | null;
}

const hasMarks = (store: AssessmentStore): boolean => {
  const { drafts, finalGrades } = store.get().work;
  return Object.keys(drafts).length > 0 || Object.keys(finalGrades).length > 0;
};

const rubricTitle = (rubric: Partial<Rubric> | null | undefined): string => {
  const title = rubric?.assignmentInfo?.title;
  return typeof title === "string" ? title.trim() : "";
};

/** True when the library holds the rubric in some form: linked, equal, or by its title. */
function libraryHolds(items: readonly LibraryRubric[], rubric: Rubric): boolean {
  if (typeof rubric.libraryId === "string" && items.some((item) => item.id === rubric.libraryId)) return true;
  const key = rubricJsonKey(rubric);
  if (items.some((item) => rubricJsonKey(item.rubric) === key)) return true;
  const title = titleKey(rubricTitle(rubric));
  return title !== "" && items.some((item) => titleKey(item.name) === title);
}

function latestVersion(assignment: AssignmentSummary): number {
  return assignment.sessions.reduce((highest, entry) => {
    const number = Number.parseInt(entry.version ?? "", 10);
    return Math.max(highest, Number.isFinite(number) ? number : 0);
  }, 0);
}

const showFailure = (error: unknown): Promise<void> => showMessage(toErrorText(error), "error");

export function createAssignmentActions(deps: AssignmentActionDeps): AssignmentActions {
  const { store } = deps;
  const work = () => store.get().work;
  const refresh = (): Promise<void> => deps.project().refresh();

  /** The setting the Grading Tool grades into follows the grade item the session's grade book takes. */
  function storeGradeItemSetting(assignment: AssignmentSummary): void {
    const book = work().gradeBook;
    if (book === null) return;
    const match = gradeItemFor(book, assignment);
    if (match === null) settingsStore.removeItem(SETTING.selectedProjectId);
    else settingsStore.setItem(SETTING.selectedProjectId, match.id);
  }

  async function rubricCandidate(assignment: AssignmentSummary): Promise<{ rubric: Rubric; item: LibraryRubric | null } | null> {
    const item = matchRubricForAssignment(getCurrentProjectRubrics(), assignment);
    if (item !== null) return { rubric: { ...libraryCopy(item.rubric), libraryId: item.id }, item };
    if (assignment.rubric === null) return null;
    try {
      const parsed = parseJsonText(await readProjectText(assignment.rubric));
      if (!parsed.ok) throw new Error(parsed.error);
      const rubric = readRubricFile(parsed.value);
      return rubric === null ? null : { rubric, item: null };
    } catch (error) {
      console.error(`The rubric of ${assignment.folder} could not be read:`, toErrorText(error));
      return null;
    }
  }

  /**
   * The assignment's rubric the session is to take, asking first when marks are given;
   * null when there is none, it is the session's already, or the user keeps the current one.
   */
  async function rubricToAdopt(assignment: AssignmentSummary): Promise<Rubric | null> {
    const candidate = await rubricCandidate(assignment);
    if (candidate === null) return null;
    const open = work().sharedRubric;
    if (candidate.item !== null && open?.libraryId === candidate.item.id) return null;
    if (open !== null && rubricJsonKey(open) === rubricJsonKey(candidate.rubric)) return null;
    if (hasMarks(store)) {
      const question = adoptRubricQuestion(assignmentCode(assignment), rubricTitle(candidate.rubric), rubricTitle(open));
      if (!(await confirmDialog(question, { okLabel: "Use its rubric", cancelLabel: "Keep current" }))) return null;
    }
    return candidate.rubric;
  }

  /** The session's rubric, when the library holds it in no form, goes there first, so that none is lost. */
  function keepReplacedRubric(): void {
    const current = work().sharedRubric;
    if (current !== null && rubricHasContent(current) && !libraryHolds(getCurrentProjectRubrics(), current)) addLibraryRubric(current);
  }

  function differsFromSession(assignment: AssignmentSummary): boolean {
    const metadata = work().sessionMetadata;
    const sessionCodeText = `${metadata.assignmentLetter.trim().toUpperCase()}${metadata.assignmentNumber}`;
    const code = codeOfInfo(assignment);
    const codeDiffers = code !== "" && code !== sessionCodeText;
    const nameDiffers = assignment.name.trim() !== "" && assignment.name.trim().toLowerCase() !== metadata.sessionName.trim().toLowerCase();
    return codeDiffers || nameDiffers;
  }

  async function activate(assignment: AssignmentSummary | null | undefined): Promise<boolean> {
    if (assignment === null || assignment === undefined) {
      setActiveAssignment(null);
      return false;
    }
    const metadata = work().sessionMetadata;
    if (metadata.sessionName.trim() !== "" && differsFromSession(assignment) && hasMarks(store)) {
      const question = switchAssignmentQuestion(
        `${metadata.assignmentLetter}${metadata.assignmentNumber}`,
        metadata.sessionName,
        codeOfInfo(assignment),
        assignment.name,
      );
      if (!(await confirmDialog(question, { okLabel: "Switch" }))) return false;
    }
    const rubric = await rubricToAdopt(assignment);
    setActiveAssignment(assignment.path);
    storeGradeItemSetting(assignment);
    if (rubric !== null) keepReplacedRubric();
    store.updateWork((current) => activateAssignment(current, { assignment, rubric }));
    return true;
  }

  async function applyMoves(moves: readonly AssignmentMove[]): Promise<void> {
    for (const [from, to] of moves) {
      if (samePath(from, getActiveAssignmentPath())) setActiveAssignment(to);
      await deps.document()?.movedFolder(from, to);
    }
  }

  /** Runs an operation the user started: a failure shows the host's text. */
  async function attempt<T>(operation: () => Promise<T>, onFailure: T): Promise<T> {
    try {
      return await operation();
    } catch (error) {
      await showFailure(error);
      return onFailure;
    }
  }

  const projectPath = (): string | null => deps.project().path;

  return {
    activate,
    applyMoves,

    createNew: (suggestion) => openAssignmentWizard({ suggestion }),

    createFromSetup: ({ letter, number, name, details }) =>
      attempt(async () => {
        const project = projectPath();
        if (project === null) return null;
        const info: AssignmentInfo = { letter, number, name, description: "", category: "", order: 0 };
        const folder = await createAssignment(project, info);
        const filled = overlaidDetails(details ?? {}, { assignmentTitle: name, assignmentNumber: `${letter}${number}` });
        await saveAssignmentDetails(project, folder, assignmentDetailsJson(filled));
        const rubric = work().sharedRubric;
        if (rubric !== null && rubricHasContent(rubric)) await saveToAssignment(project, folder, "rubric", "", rubricFileText(rubric));
        setActiveAssignment(folder);
        store.updateWork((current) => takeCreatedAssignment(current, info, filled));
        await refresh();
        return { ...info, path: folder };
      }, null),

    editDescription: (assignment) =>
      attempt(async () => {
        const project = projectPath();
        if (project === null) return;
        const text = await promptText(descriptionPromptLabel(codeOfInfo(assignment), assignment.name), assignment.description);
        if (text === null) return;
        await updateAssignment(project, assignment.path, { ...assignmentInfoOf(assignment), description: text.trim() });
        await refresh();
      }, undefined),

    rename: (assignment) =>
      attempt(async () => {
        const project = projectPath();
        if (project === null) return;
        const code = assignmentCode(assignment);
        const shownCode = code === "\u2014" ? "" : code;
        const initial = shownCode === "" ? assignment.name : `${shownCode}: ${assignment.name}`;
        const answer = await promptText(renamePromptLabel(shownCode), initial);
        if (answer === null || answer.trim() === "") return;
        const typed = parseAssignmentCode(answer);
        const old = assignmentInfoOf(assignment);
        const codeTyped = typed.letter !== null;
        const info: AssignmentInfo = {
          ...old,
          letter: typed.letter ?? (old.letter === "" ? "A" : old.letter),
          number: typed.number ?? old.number,
          name: (codeTyped ? typed.name : answer.trim()) || old.name,
        };
        const wasActive = samePath(assignment.path, getActiveAssignmentPath());
        const folder = await renameAssignment(project, assignment.path, info);
        if (!samePath(folder, assignment.path)) await applyMoves([[assignment.path, folder]]);
        if (wasActive) store.updateWork((current) => takeAssignmentInfo(current, info));
        await refresh();
      }, undefined),

    keepRubric: (assignment) =>
      attempt(async () => {
        const project = projectPath();
        const rubric = work().sharedRubric;
        if (project === null || rubric === null) return;
        await saveToAssignment(project, assignment.path, "rubric", "", rubricFileText(rubric));
        await refresh();
      }, undefined),

    saveDetails: () =>
      attempt(async () => {
        const project = projectPath();
        if (project === null) return null;
        // What the page shows: the default record under what the session holds.
        const form = shownDetails(work().assignmentPromptFormData);
        if (form.assignmentTitle.trim() === "") {
          await showMessage(TITLE_FIRST_WARNING, "warning");
          return null;
        }
        const active = getActiveAssignmentPath();
        const folder = await saveAssignmentDetails(project, active, assignmentDetailsJson(form));
        if (active === null) setActiveAssignment(folder);
        await refresh();
        return folder;
      }, null),

    saveVersion: async () => {
      const document = deps.document();
      const view = deps.project();
      const active = view.activeAssignment;
      if (document === null || view.path === null || active === null) return null;
      try {
        const written = await document.saveVersion({ project: view.path, assignment: active.path, latest: latestVersion(active) });
        await refresh();
        return written ?? null;
      } catch (error) {
        await showMessage(`${VERSION_NOT_SAVED}\n\n${toErrorText(error)}`, "error");
        return null;
      }
    },

    importFiles: () =>
      attempt(async () => {
        const project = projectPath();
        if (project === null) return;
        const report = await importIntoProject(project);
        if (report === null) return;
        await finishFileMoves(report);
      }, undefined),

    tidy: () =>
      attempt(async () => {
        const view = deps.project();
        if (view.path === null) return;
        const plan = deps.tidyPlan() ?? { loose: 0, duplicates: [], stray: 0, duplicateRubrics: 0, renames: [], total: 0 };
        const question = tidyQuestion(view.name ?? view.path, plan);
        if (!(await confirmDialog(question, { okLabel: "Tidy up", kind: "info" }))) return;
        await finishFileMoves(await tidyProject(view.path));
      }, undefined),
  };

  async function finishFileMoves(report: ImportReport): Promise<void> {
    await applyMoves(report.merged);
    await refresh();
    await showMessage(describeFileMoves(report), report.errors.length > 0 ? "warning" : "info");
  }
}
