// The start choices: pick up the last work, another project, or a new one.
// Shown in the start prompt and, inline, on Home without a project folder.

import { ArrowRight, FolderOpen, FolderPlus, History, PlayCircle } from "lucide-react";

import { buildStartPromptModel, type ContinueChoice } from "./startPromptModel";
import { useDocument } from "../foundation/document/useDocument";
import { getProjectFolder, setProjectFolder } from "../foundation/project/projectSettings";
import { samePath } from "../foundation/project/paths";
import { useProject } from "../foundation/project/useProject";
import { useAssessment } from "../foundation/assessment/useAssessment";
import { newProjectCommand, setProjectCommand } from "../foundation/project/projectFolderCommands";

export interface StartChoicesProps {
  onDone: () => void;
  inline?: boolean;
}

function continueWords(choice: ContinueChoice): { title: string; detail: string } {
  const inProject = choice.project === null ? "" : ` in ${choice.project}`;
  switch (choice.kind) {
    case "session":
      return {
        title: `Continue ${choice.session}`,
        detail: choice.unsaved ? `Your unsaved work${inProject} is still open.` : `Keeps the open session${inProject}.`,
      };
    case "reopen":
      return choice.project === null
        ? { title: `Reopen ${choice.session}`, detail: "Your last session, without a project folder." }
        : { title: `Continue ${choice.project}`, detail: `Reopens your last session, ${choice.session}.` };
    case "project":
      return { title: `Continue ${choice.project}`, detail: "Nothing is saved in it yet: start on Home." };
  }
}

export function StartChoices({ onDone, inline = false }: StartChoicesProps) {
  const project = useProject();
  const document = useDocument();
  const { sessionMetadata } = useAssessment();
  const model = buildStartPromptModel({
    projectPath: project.path,
    projectName: project.name,
    recentProjects: project.recent,
    recentFiles: document?.recentFiles ?? [],
    docPath: document?.path ?? null,
    docName: (document?.path ?? null) === null ? sessionMetadata.sessionName || null : (document?.name ?? null),
    dirty: document?.dirty ?? false,
  });
  const choice = model.continue;
  const showContinue = choice !== null && !(inline && choice.kind === "session");

  // The commands report their own failures; Done follows only when the project changed.
  const whenProjectChanges = async (work: () => Promise<void>): Promise<void> => {
    const before = getProjectFolder();
    await work();
    if (getProjectFolder() !== before && !samePath(before, getProjectFolder())) onDone();
  };

  const chooseContinue = async (): Promise<void> => {
    if (choice?.kind === "reopen") await document?.openPath(choice.path);
    onDone();
  };

  const words = choice === null ? null : continueWords(choice);
  return (
    <div className="qz-start-choices">
      {showContinue && words !== null && (
        <button type="button" className="qz-start-choice is-primary" data-first-focus="true" onClick={() => void chooseContinue()}>
          <span className="qz-start-choice-icon" aria-hidden="true">
            {choice.kind === "reopen" ? <History size={20} /> : <PlayCircle size={20} />}
          </span>
          <span className="qz-start-choice-text">
            <strong>{words.title}</strong>
            <span>{words.detail}</span>
          </span>
          <ArrowRight className="qz-start-choice-go" size={18} aria-hidden="true" />
        </button>
      )}
      {showContinue && choice.kind === "reopen" && choice.project !== null && (
        <button type="button" className="qz-btn qz-start-plain" onClick={onDone}>
          Continue {choice.project} with an empty session
        </button>
      )}
      <div className="qz-start-choice is-group" role="group" aria-labelledby="qz-start-projects-title">
        <span className="qz-start-choice-icon" aria-hidden="true">
          <FolderOpen size={20} />
        </span>
        <div className="qz-start-choice-text">
          <strong id="qz-start-projects-title">{project.path !== null ? "Open another project" : "Set a project folder"}</strong>
          <span>The course folder you already use. Its assignments, rubrics, classes and saved sessions load from it.</span>
          <div className="qz-start-projects">
            {model.otherProjects.map((other) => (
              <button
                key={other.path}
                type="button"
                className="qz-btn qz-btn-sm qz-starter-source"
                title={other.path}
                onClick={() => {
                  setProjectFolder(other.path);
                  onDone();
                }}
              >
                {other.name}
              </button>
            ))}
            <button type="button" className="qz-btn qz-btn-sm" onClick={() => void whenProjectChanges(setProjectCommand)}>
              {model.otherProjects.length > 0 ? "Another folder\u2026" : "Choose a folder\u2026"}
            </button>
          </div>
        </div>
      </div>
      <button type="button" className="qz-start-choice" onClick={() => void whenProjectChanges(() => newProjectCommand(document))}>
        <span className="qz-start-choice-icon" aria-hidden="true">
          <FolderPlus size={20} />
        </span>
        <span className="qz-start-choice-text">
          <strong>New project folder{"\u2026"}</strong>
          <span>
            A new course or term. Makes the folder with its Assignments, Rubrics, Class Lists, Gradebooks and Exports, and starts an empty
            session in it.
          </span>
        </span>
        <ArrowRight className="qz-start-choice-go" size={18} aria-hidden="true" />
      </button>
    </div>
  );
}
