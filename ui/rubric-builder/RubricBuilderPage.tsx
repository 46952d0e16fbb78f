// The Rubric Builder: the session's rubric in four steps, kept in step with
// the session, linked to the rubric library and handed to grading.

import { ArrowDownUp, ClipboardPaste, Download, FileCode, FileJson, FilePlus, FileText, FolderOpen, GraduationCap, Library, MoreHorizontal, Plus, Printer, RotateCcw, Save, Upload } from "lucide-react";
import { useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";

import "./rubricBuilder.css";

import { useAssessment } from "../foundation/assessment/useAssessment";
import { confirmDialog } from "../foundation/bridge/messages";
import { ActionButton, DropdownMenu, PageActions, useNarrowWindow } from "../foundation/controls";
import { rubricHasContent } from "../foundation/model/rubric";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { useProject } from "../foundation/project/useProject";
import type { PageId } from "../foundation/tools/toolRegistry";
import { addLibraryRubric, getLibraryRubric, RUBRIC_STATUSES, useProjectRubrics, type LibraryRubric } from "../foundation/rubric-library";
import { CriteriaStep, type CriteriaView } from "./criteria/CriteriaStep";
import type { CriterionTab } from "./criteria/CriterionEditor";
import { GroupSettingsDialog } from "./criteria/GroupSettingsDialog";
import type { GridDensity, GridMode } from "./grid/RubricGrid";
import { createDefaultRubric, normalizeRubricShape, reverseLevelOrder, scoringModeOf } from "./model";
import { PastePanel } from "./PastePanel";
import { createRubricOperations } from "./rubricOperations";
import { isRubricStep, RUBRIC_STEPS, type RubricStepId } from "./rubricSteps";
import { AssignmentStep } from "./steps/AssignmentStep";
import { LevelsStep } from "./steps/LevelsStep";
import { OverallStep } from "./steps/OverallStep";
import { createValue } from "./value";
import { useRubricFiles } from "./useRubricFiles";
import { useWorkingRubric } from "./useWorkingRubric";

export const RUBRIC_BUILDER_PAGE: PageId = "rubric-creator";

const statusLabel = (item: LibraryRubric): string => RUBRIC_STATUSES.find((status) => status.id === item.status)?.label ?? "Draft";

const stored = <T extends string>(key: string, accept: (value: string) => value is T, fallback: T): T => {
  const value = settingsStore.getItem(key);
  return value !== null && accept(value) ? value : fallback;
};
const isView = (value: string): value is CriteriaView => value === "grid" || value === "editor";
const isDensity = (value: string): value is GridDensity => value === "compact" || value === "full";

/** The page scrolls with the window. */
const scrollToTop = (): void => window.scrollTo({ top: 0 });

export const RESET_QUESTION =
  "This rubric is not in your library or in a file.\n\nReset it to the default rubric? Its criteria and texts will be lost.";

export function RubricBuilderPage() {
  const assessment = useAssessment();
  const { activeTab, setActiveTab, classList, gradingSession, drafts, finalGrades, initializeGradingSession, transferRubricToGradingWithDetails } = assessment;
  const active = activeTab === RUBRIC_BUILDER_PAGE;
  const narrow = useNarrowWindow();
  const working = useWorkingRubric(active);
  const { rubric } = working;
  const { rubrics, openId, openRubric, createRubric } = useProjectRubrics();
  const project = useProject();

  const [selection] = useState(() => createValue(rubric.criteria[0]?.id ?? "criterion-1"));
  const selectedId = useSyncExternalStore(selection.subscribe, selection.get);
  const setSelectedId = selection.set;
  const [step, setStep] = useState<string>(() => settingsStore.getItem(SETTING.rubricStep) ?? "criteria");
  const [view, setView] = useState<CriteriaView>(() => stored(SETTING.rubricCriteriaView, isView, "grid"));
  const [gridMode, setGridMode] = useState<GridMode>("edit");
  const [density, setDensity] = useState<GridDensity>(() => stored(SETTING.rubricGridDensity, isDensity, "compact"));
  const [tab, setTab] = useState<CriterionTab>("details");
  const [groupSettings, setGroupSettings] = useState<string | null>(null);
  const libraryItems = useRef(rubrics);
  useLayoutEffect(() => {
    libraryItems.current = rubrics;
  });
  const files = useRubricFiles({ working, libraryItems: () => libraryItems.current, select: setSelectedId });

  const chooseView = (next: CriteriaView): void => {
    setView(next);
    settingsStore.setItem(SETTING.rubricCriteriaView, next);
  };
  const chooseStep = (next: RubricStepId): void => {
    setStep(next);
    settingsStore.setItem(SETTING.rubricStep, next);
    scrollToTop();
  };

  const ops = useMemo(
    () =>
      createRubricOperations(working, {
        selectedId: selection.get,
        setSelectedId: selection.set,
        openGroupSettings: setGroupSettings,
        showEditor: () => {
          setView("editor");
          settingsStore.setItem(SETTING.rubricCriteriaView, "editor");
          scrollToTop();
        },
      }),
    // The working rubric's callbacks never change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );

  // A selection that is gone moves to the first criterion.
  const selectionGone = !rubric.criteria.some((criterion) => criterion.id === selectedId);
  const firstId = rubric.criteria[0]?.id;
  useEffect(() => {
    if (selectionGone && firstId !== undefined) selection.set(firstId);
  }, [selectionGone, firstId, selection]);

  const scoringMode = scoringModeOf(rubric);
  const listed = rubrics.filter((item) => item.status !== "archived" || item.id === openId);
  const openItem = (openId !== null ? getLibraryRubric(openId) : null) ?? (rubric.libraryId !== undefined ? getLibraryRubric(rubric.libraryId) : null);
  const students = classList?.students?.length ?? 0;

  const saveToLibrary = (): void => {
    const item = addLibraryRubric(working.current());
    working.changeNow((current) => ({ ...current, libraryId: item.id }));
  };

  const useForGrading = (): void => {
    const ready = normalizeRubricShape(working.current());
    const graded = Object.keys(drafts).length > 0 || Object.keys(finalGrades).length > 0 || gradingSession.active;
    working.changeNow(() => ready);
    if (!graded) transferRubricToGradingWithDetails(ready);
    if (!gradingSession.active) initializeGradingSession(classList, ready);
    setActiveTab("grading-tool");
  };

  const resetRubric = async (): Promise<void> => {
    if (!files.kept(working.current()) && !(await confirmDialog(RESET_QUESTION, { okLabel: "Reset" }))) return;
    const fresh = createDefaultRubric();
    working.changeNow(() => fresh);
    setSelectedId(fresh.criteria[0]?.id ?? "criterion-1");
    files.closePaste();
  };

  const reverseLevels = (): void => working.changeNow(reverseLevelOrder);

  const openFromLibrary = (id: string): void => {
    if (id === openItem?.id) return;
    void openRubric(id, { stay: true });
  };

  const group = groupSettings === null ? undefined : (rubric.groups ?? []).find((candidate) => candidate.id === groupSettings);

  return (
    <section className="qz-page qz-rubric-builder" data-page={RUBRIC_BUILDER_PAGE} aria-label="Rubric Builder">
      <PageActions active={active}>
        <DropdownMenu
          label="Open"
          iconOnly={narrow}
          icon={FolderOpen}
          title="Open a rubric from your library, to edit it or grade with it"
          align="left"
          items={[
            ...(listed.length === 0
              ? [{ label: "No rubrics in the library yet", disabled: true }]
              : listed.map((item) => ({ label: item.name, hint: item.id === openItem?.id ? "Open" : statusLabel(item), onClick: () => openFromLibrary(item.id) }))),
            { separator: true },
            { label: "New rubric…", icon: Plus, onClick: () => void createRubric() },
            { label: "All rubrics (Rubrics page)", icon: Library, onClick: () => setActiveTab("rubric-library") },
          ]}
        />
        <DropdownMenu
          label="Import"
          iconOnly={narrow}
          icon={Upload}
          title="Bring in a rubric from a JSON file or pasted text"
          items={[
            { label: "Import rubric JSON…", icon: FileJson, onClick: files.importRubric },
            { label: "Paste rubric JSON…", icon: ClipboardPaste, onClick: files.paste.toggle },
          ]}
        />
        <DropdownMenu
          label="Export"
          iconOnly={narrow}
          icon={Download}
          title="Save this rubric as a file, or print it"
          items={[
            { label: "Rubric JSON…", icon: FileJson, onClick: files.exportJson },
            { label: "Rubric as HTML…", icon: FileCode, onClick: files.exportHtml },
            { label: "Print / PDF…", icon: Printer, onClick: files.printPdf },
            { separator: true },
            { label: "Blank template…", icon: FilePlus, onClick: files.exportTemplate },
            { label: "Draft file…", icon: FileText, onClick: files.exportDraft },
          ]}
        />
        <DropdownMenu
          label="More"
          icon={MoreHorizontal}
          iconOnly
          title="More commands"
          items={[
            openItem !== null
              ? { label: "Show in rubric library", icon: Library, onClick: () => setActiveTab("rubric-library") }
              : { label: "Save to rubric library", icon: Save, onClick: saveToLibrary },
            { label: "Reverse level order", icon: ArrowDownUp, onClick: reverseLevels },
            { separator: true },
            { label: "Reset rubric to default", icon: RotateCcw, danger: true, onClick: () => void resetRubric() },
          ]}
        />
        <ActionButton icon={GraduationCap} primary onClick={useForGrading}>
          {students > 0 ? `Use for Grading (${students})` : "Use for Grading"}
        </ActionButton>
      </PageActions>
      {files.rubricInput}

      {files.paste.open && <PastePanel paste={files.paste} />}

      <LibraryBanner
        openItem={openItem}
        projectName={project.path !== null ? project.name : null}
        hasContent={rubricHasContent(rubric)}
        listed={listed}
        onSave={saveToLibrary}
        onOpen={openFromLibrary}
      />

      <div className="qz-steps" role="tablist" aria-label="Rubric steps">
        {RUBRIC_STEPS.map((entry, index) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            aria-selected={step === entry.id}
            className={step === entry.id ? "qz-step is-active" : "qz-step"}
            onClick={() => chooseStep(entry.id)}
          >
            <span className="qz-step-number">{index + 1}</span>
            <span className="qz-step-text">
              <span className="qz-step-label">{entry.label}</span>
              <span className="qz-step-meta">{entry.summary(rubric)}</span>
            </span>
          </button>
        ))}
      </div>

      {selectionGone ? (
        <p className="qz-note">No criterion selected.</p>
      ) : (
        isRubricStep(step) && (
          <div className="qz-rubric-step">
            {step === "assignment" && <AssignmentStep rubric={rubric} ops={ops} />}
            {step === "levels" && <LevelsStep rubric={rubric} scoringMode={scoringMode} ops={ops} />}
            {step === "criteria" && (
              <CriteriaStep
                rubric={rubric}
                selectedId={selectedId}
                scoringMode={scoringMode}
                view={view}
                onView={chooseView}
                gridMode={gridMode}
                onGridMode={setGridMode}
                density={density}
                onDensity={(next) => {
                  setDensity(next);
                  settingsStore.setItem(SETTING.rubricGridDensity, next);
                }}
                tab={tab}
                onTab={setTab}
                ops={ops}
                files={files}
              />
            )}
            {step === "overall" && <OverallStep rubric={rubric} ops={ops} current={working.current} />}
            <StepButtons step={step} onStep={chooseStep} onUseForGrading={useForGrading} />
          </div>
        )
      )}

      {group !== undefined && <GroupSettingsDialog rubric={rubric} group={group} onSave={working.change} onClose={() => setGroupSettings(null)} />}
    </section>
  );
}

function StepButtons({ step, onStep, onUseForGrading }: { step: RubricStepId; onStep: (step: RubricStepId) => void; onUseForGrading: () => void }) {
  const index = RUBRIC_STEPS.findIndex((entry) => entry.id === step);
  const previous = RUBRIC_STEPS[index - 1];
  const next = RUBRIC_STEPS[index + 1];
  return (
    <div className="qz-step-buttons">
      {previous !== undefined && (
        <button type="button" className="qz-btn" onClick={() => onStep(previous.id)}>
          Back
        </button>
      )}
      <span className="qz-toolbar-spacer" />
      {next !== undefined ? (
        <button type="button" className="qz-btn" onClick={() => onStep(next.id)}>
          Next: {next.label}
        </button>
      ) : (
        <button type="button" className="qz-btn qz-btn-primary" onClick={onUseForGrading}>
          Use for Grading
        </button>
      )}
    </div>
  );
}

interface LibraryBannerProps {
  openItem: LibraryRubric | null;
  projectName: string | null;
  hasContent: boolean;
  listed: readonly LibraryRubric[];
  onSave: () => void;
  onOpen: (id: string) => void;
}

function LibraryBanner({ openItem, projectName, hasContent, listed, onSave, onOpen }: LibraryBannerProps) {
  const others = listed.filter((item) => item.id !== openItem?.id);
  const empty = listed.length === 0;
  return (
    <div className={openItem === null ? "qz-rubric-banner is-loose" : "qz-rubric-banner"}>
      <p className="qz-rubric-banner-text">
        {openItem !== null ? (
          <>
            Editing <strong>{openItem.name}</strong> from the rubric library
            {openItem.sourcePath !== undefined && projectName !== null && ` (${projectName}’s Rubrics folder)`}. Changes are saved to it as you work.
          </>
        ) : hasContent ? (
          <>
            This rubric is not in your library yet.{" "}
            <button type="button" className="qz-btn qz-btn-sm" onClick={onSave}>
              Save to library
            </button>
          </>
        ) : (
          "Open a rubric from your library to edit it or grade with it, or build a new one here."
        )}
      </p>
      <select
        className="qz-input qz-rubric-banner-open"
        aria-label="Open from library"
        disabled={empty}
        value=""
        onChange={(event) => {
          if (event.target.value !== "") onOpen(event.target.value);
        }}
      >
        <option value="">{empty ? "Library is empty" : openItem !== null ? "Open another rubric…" : "Open from library…"}</option>
        {others.map((item) => (
          <option key={item.id} value={item.id}>
            {item.name} · {statusLabel(item)}
          </option>
        ))}
      </select>
    </div>
  );
}
