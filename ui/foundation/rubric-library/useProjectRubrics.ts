// The library operations of the session: opening, creating, saving and
// importing library rubrics, with the questions asked before the open rubric
// is replaced.

import { useCallback, useMemo } from "react";

import { openRubricWizard } from "../tools/wizardStore";
import { useAssessment, useAssessmentStore } from "../assessment/useAssessment";
import { confirmDialog } from "../bridge/messages";
import { isRecord } from "../json/jsonValue";
import { titleKey } from "../model/assignmentCodes";
import { type Rubric, rubricHasContent } from "../model/rubric";
import { DEFAULT_ASSIGNMENT_INFO } from "../rubric/defaultAssignmentInfo";
import { DEFAULT_LEVELS } from "../rubric/defaultLevels";
import type { PageId } from "../tools/toolRegistry";
import { getCurrentProjectRubrics } from "./libraryState";
import { addLibraryRubric, getLibraryRubric, libraryCopy } from "./libraryStore";
import { UNTITLED_RUBRIC, type LibraryRubric } from "./libraryTypes";
import {
  importRubricFiles as importFiles,
  takeInRubric as takeIn,
  type ImportRubricOptions,
  type OpenRubricAccess,
  type RubricFileLike,
  type TakeInResult,
} from "./rubricTakeIn";
import { useRubricLibrary } from "./useRubricLibrary";

export const RUBRIC_BUILDER_TAB: PageId = "rubric-creator";

/** The assignment information of a rubric made from scratch. */
export const NEW_RUBRIC_ASSIGNMENT_INFO = Object.freeze({ description: DEFAULT_ASSIGNMENT_INFO.description, weight: DEFAULT_ASSIGNMENT_INFO.weight, passingThreshold: DEFAULT_ASSIGNMENT_INFO.passingThreshold, totalPoints: DEFAULT_ASSIGNMENT_INFO.totalPoints });

export interface ProjectRubrics {
  rubrics: LibraryRubric[];
  openId: string | null;
  sessionRubricUnsaved: boolean;
  saveSessionRubric: () => LibraryRubric | null;
  openRubric: (id: string, options?: { stay?: boolean }) => Promise<boolean>;
  createRubric: (options?: unknown) => Promise<unknown>;
  createRubricFromSetup: (setup: { name?: string | null; rubric?: Rubric | null }) => Promise<LibraryRubric | null>;
  takeInRubric: (rubric: Rubric, fileName: string) => Promise<TakeInResult>;
  importRubricFiles: (files: Iterable<RubricFileLike>, options?: ImportRubricOptions) => Promise<LibraryRubric[]>;
}

export function gradedSessionQuestion(openTitle: string, nextName: string): string {
  return (
    `Students in this session have already been graded with "${openTitle}".\n\n` +
    `Opening "${nextName}" makes it the rubric for this session. Grades are kept, but criteria that differ will not line up.`
  );
}

export function unsavedRubricQuestion(openTitle: string): string {
  return `The rubric in this session ("${openTitle}") is not in your library yet.\n\nSave it to the library, then open the other rubric?`;
}

const titleOf = (rubric: Rubric | null): string => rubric?.assignmentInfo.title.trim() ?? "";

function linkedId(rubric: Rubric | null, items: readonly LibraryRubric[]): string | null {
  const id = rubric?.libraryId;
  return typeof id === "string" && items.some((item) => item.id === id) ? id : null;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (!isRecord(value)) return false;
  const prototype = Object.getPrototypeOf(value) as unknown;
  return prototype === Object.prototype || prototype === null;
}

function newRubric(): Rubric {
  return {
    assignmentInfo: { title: "", ...NEW_RUBRIC_ASSIGNMENT_INFO },
    rubricLevels: DEFAULT_LEVELS.map((level) => ({ ...level })),
    criteria: [],
  };
}

export function useProjectRubrics(): ProjectRubrics {
  const { sharedRubric, setSharedRubric, setActiveTab } = useAssessment();
  const store = useAssessmentStore();
  const rubrics = useRubricLibrary();

  const openId = linkedId(sharedRubric, rubrics);
  const sessionRubricUnsaved = openId === null && rubricHasContent(sharedRubric);

  const session = useMemo<OpenRubricAccess>(() => ({ get: () => store.get().work.sharedRubric, set: setSharedRubric }), [store, setSharedRubric]);

  const saveSessionRubric = useCallback((): LibraryRubric | null => {
    const open = session.get();
    if (open === null) return null;
    const item = addLibraryRubric(open, { status: "draft" });
    session.set((current) => (current === null ? current : { ...current, libraryId: item.id }));
    return item;
  }, [session]);

  /** Asks what must be asked before the open rubric is replaced by `nextName`; false when declined. */
  const mayReplaceOpenRubric = useCallback(
    async (nextName: string): Promise<boolean> => {
      const { work } = store.get();
      const open = work.sharedRubric;
      const graded = Object.keys(work.drafts).length > 0 || Object.keys(work.finalGrades).length > 0;
      if (graded) {
        const title = titleOf(open) || "the current rubric";
        if (!(await confirmDialog(gradedSessionQuestion(title, nextName), { okLabel: "Open anyway" }))) return false;
      }
      const items = getCurrentProjectRubrics();
      const unsaved = linkedId(open, items) === null && rubricHasContent(open);
      if (unsaved) {
        const key = titleKey(titleOf(open));
        const known = key !== "" && items.some((item) => titleKey(item.name) === key);
        if (!known) {
          const question = unsavedRubricQuestion(titleOf(open) || "Untitled");
          if (!(await confirmDialog(question, { okLabel: "Save and open", kind: "info" }))) return false;
          saveSessionRubric();
        }
      }
      return true;
    },
    [store, saveSessionRubric],
  );

  const openRubric = useCallback(
    async (id: string, { stay = false }: { stay?: boolean } = {}): Promise<boolean> => {
      const item = getLibraryRubric(id);
      if (item === null) return false;
      if (session.get()?.libraryId !== id) {
        if (!(await mayReplaceOpenRubric(item.name))) return false;
        const current = getLibraryRubric(id) ?? item;
        session.set({ ...libraryCopy(current.rubric), libraryId: id });
      }
      if (!stay) setActiveTab(RUBRIC_BUILDER_TAB);
      return true;
    },
    [session, mayReplaceOpenRubric, setActiveTab],
  );

  // Called as a click handler too: an event is no options.
  const createRubric = useCallback(
    (wizardOptions?: unknown): Promise<unknown> => (isPlainObject(wizardOptions) ? openRubricWizard(wizardOptions) : openRubricWizard()),
    [],
  );

  const createRubricFromSetup = useCallback(
    async ({ name, rubric }: { name?: string | null; rubric?: Rubric | null }): Promise<LibraryRubric | null> => {
      const trimmed = typeof name === "string" ? name.trim() : "";
      const itemName = trimmed === "" ? UNTITLED_RUBRIC : trimmed;
      if (!(await mayReplaceOpenRubric(itemName))) return null;
      const start = rubric !== null && rubric !== undefined ? libraryCopy(rubric) : newRubric();
      const item = addLibraryRubric(start, { name: itemName });
      session.set({ ...libraryCopy(item.rubric), libraryId: item.id });
      setActiveTab(RUBRIC_BUILDER_TAB);
      return item;
    },
    [mayReplaceOpenRubric, session, setActiveTab],
  );

  const takeInRubric = useCallback((rubric: Rubric, fileName: string) => takeIn(rubric, fileName, session), [session]);

  const importRubricFiles = useCallback(
    (files: Iterable<RubricFileLike>, importOptions: ImportRubricOptions = {}) => importFiles(files, importOptions, session, openRubric),
    [session, openRubric],
  );

  return {
    rubrics,
    openId,
    sessionRubricUnsaved,
    saveSessionRubric,
    openRubric,
    createRubric,
    createRubricFromSetup,
    takeInRubric,
    importRubricFiles,
  };
}
