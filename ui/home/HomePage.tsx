// Home: where the user stands, and the four things a grading session needs
// before marking starts. Every action ends in an operation of another module;
// the page keeps almost no state of its own.

import { ArrowRight, FilePlus2, FileDown, FolderOpen, Save } from "lucide-react";
import { useState } from "react";

import { useAssessment } from "../foundation/assessment/useAssessment";
import { startTutorial } from "../foundation/persistence/startSettings";
import { getLastPage, getStartOnHome, setStartOnHome } from "../foundation/assignments/startPage";
import { useAssignmentController } from "../foundation/assignments/useAssignmentController";
import { openProjectFolder } from "../foundation/bridge/commands";
import { ActionButton, DropdownMenu, PageActions, type MenuEntryInput } from "../foundation/controls";
import { useDocument } from "../foundation/document/useDocument";
import { saveExport } from "../foundation/downloads/downloadBridge";
import { getExportsFolder } from "../foundation/project/projectSettings";
import { useProject } from "../foundation/project/useProject";
import { rubricHasContent, rubricSummary } from "../foundation/rubric-library";
import { findTool, isValidTab, type PageId } from "../foundation/tools/toolRegistry";
import { useClassListLoader } from "../foundation/project/useClassListLoader";
import { nextVersionLabel, rubricDownloadName } from "./homeModel";
import ProjectCard from "./ProjectCard";
import { ProjectFilesBrowser } from "./ProjectFilesBrowser";
import { SavedSessions } from "./SavedSessions";
import { SessionStrip } from "./SessionStrip";
import { AssignmentCard, ClassCard, ProgramCard, RubricCard, useHomeSetup } from "./SetupCards";
import { StartChoices } from "./StartChoices";
import { StarterPanel } from "./StarterPanel";
import { shouldShowStarter, useStarterState } from "./starterState";
import { useRubricFromProject } from "./useRubricFromProject";
import "./home.css";
import { jsonText } from "../foundation/json/unknownMembers";

export function HomePage() {
  const { activeTab, setActiveTab, sharedRubric, gradeBook } = useAssessment();
  const document = useDocument();
  const project = useProject();
  const controller = useAssignmentController();
  const loaders = useClassListLoader();
  const starterState = useStarterState(project.path);
  const setup = useHomeSetup();
  const openRubricFile = useRubricFromProject();
  const [startOnHome, setStartOnHomeShown] = useState(getStartOnHome);

  const active = controller.active;
  const nextVersion = nextVersionLabel(active?.sessions ?? []);
  const hasGradebookStudents = Array.isArray(gradeBook?.students) && gradeBook.students.length > 0;
  const summary = rubricHasContent(sharedRubric) ? rubricSummary(sharedRubric) : null;

  const lastPage = getLastPage();
  const lastTool = findTool(lastPage);
  const continueTo: PageId = lastTool !== undefined && lastTool.id !== "home" && isValidTab(lastTool.id) ? lastTool.id : "class-manager";
  const continueName = lastTool !== undefined && lastTool.id !== "home" ? lastTool.name : "Class Manager";

  const saveItems: MenuEntryInput[] = [
    { label: document?.path != null ? "Save" : "Save\u2026", hint: "Ctrl+S", onClick: () => void document?.save() },
    { label: "Save as\u2026", onClick: () => void document?.saveAs() },
    active !== null && { separator: true },
    active !== null && { label: `Save new version: ${nextVersion} in ${active.folder}`, onClick: () => void controller.saveVersion() },
  ];

  const exportRubric = (): void => {
    if (sharedRubric === null) return;
    const rubric: Record<string, unknown> = { ...sharedRubric };
    delete rubric.libraryId;
    // Named like the rubric card names it ("Untitled rubric" without a title).
    void saveExport(new Blob([jsonText(rubric, 2)], { type: "application/json" }), rubricDownloadName(setup.rubricTitle));
  };

  const showExportsFolder = async (): Promise<void> => {
    const folder = getExportsFolder();
    try {
      if (folder === null) throw new Error("no folder");
      await openProjectFolder(folder);
    } catch {
      // The Exports folder may not be made yet: the project folder is the next best place.
      if (project.path !== null) await openProjectFolder(project.path).catch(() => undefined);
    }
  };

  const exportItems: MenuEntryInput[] = [
    {
      label: project.path !== null ? "Gradebook to project" : "Gradebook (in Grade Book)",
      disabled: !hasGradebookStudents,
      onClick: () => (setup.projectMode ? void setup.saveGradebookToProject() : setActiveTab("gradebook")),
    },
    { label: "Grade book as Excel or HTML\u2026", disabled: !hasGradebookStudents, onClick: () => setActiveTab("gradebook") },
    { label: "Rubric as JSON\u2026", disabled: summary === null, onClick: exportRubric },
    { label: project.path !== null ? "Session to project\u2026" : "Session as\u2026", onClick: () => void document?.saveAs() },
    project.path !== null && { separator: true },
    project.path !== null && { label: "Show Exports folder", onClick: () => void showExportsFolder() },
  ];

  const scannedWell = project.path !== null && project.scanned && project.error === null;

  return (
    <section className="qz-page qz-home" data-page="home" aria-label="Home">
      <PageActions active={activeTab === "home"}>
        <ActionButton icon={FolderOpen} title={"Open session\u2026"} onClick={() => void document?.open()}>
          <span className="qz-home-bar-label">Open session{"\u2026"}</span>
        </ActionButton>
        <ActionButton
          icon={FilePlus2}
          title={project.name !== null ? `Start a new grading session in ${project.name}` : "Start a new grading session"}
          onClick={() => void document?.newSession()}
        >
          <span className="qz-home-bar-label">New grading session</span>
        </ActionButton>
        <DropdownMenu label="Save" icon={Save} items={saveItems} />
        <DropdownMenu label="Export" icon={FileDown} items={exportItems} />
        <ActionButton icon={ArrowRight} primary onClick={() => setActiveTab(continueTo)}>
          Continue to {continueName}
        </ActionButton>
      </PageActions>

      {project.path !== null ? (
        <ProjectCard project={project} />
      ) : (
        <section className="qz-home-card qz-home-start" aria-labelledby="qz-home-start-title">
          <div className="qz-home-card-head">
            <span className="qz-home-card-icon" aria-hidden="true">
              <FolderOpen size={20} />
            </span>
            <div>
              <h2 className="qz-home-card-title" id="qz-home-start-title">
                Start here: choose a project folder
              </h2>
              <p className="qz-home-note">
                ScoreHarbour works in one folder per course (like a Maya project). Its assignments, rubrics, class lists and gradebooks load from it,
                and sessions are saved into it.
              </p>
            </div>
          </div>
          <StartChoices onDone={() => undefined} inline />
        </section>
      )}

      {shouldShowStarter(project, starterState) && <StarterPanel project={project} />}

      <SessionStrip setup={setup} nextVersion={nextVersion} />

      <div className="qz-home-layout">
        <div className="qz-home-setup">
          <AssignmentCard setup={setup} />
          <RubricCard setup={setup} />
          <ClassCard setup={setup} loaders={loaders} />
          <ProgramCard setup={setup} />
        </div>
        <aside className="qz-home-side">
          <SavedSessions nextVersion={nextVersion} />
          <div className="qz-home-startup-row">
            <label className="qz-home-startup">
              <input
                type="checkbox"
                checked={startOnHome}
                onChange={(event) => {
                  setStartOnHomeShown(event.target.checked);
                  setStartOnHome(event.target.checked);
                }}
              />
              Open ScoreHarbour on Home
            </label>
            <button type="button" className="qz-link-btn qz-home-tour-link" onClick={startTutorial}>
              Take the tour
            </button>
          </div>
        </aside>
      </div>

      {scannedWell && (
        <ProjectFilesBrowser
          project={project}
          handlers={{
            rubrics: (file) => void openRubricFile(file),
            classLists: (file) => void loaders.loadClassList(file),
            gradebooks: (file) => void loaders.loadGradebook(file),
          }}
          openPath={(path) => void document?.openPath(path)}
        />
      )}
    </section>
  );
}
