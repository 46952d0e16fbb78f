// The card on Home that names the current project folder and offers its commands.

import { FolderCog, FolderOpen, FolderPlus, FolderSearch, MoreHorizontal } from "lucide-react";

import { openStartPrompt } from "../foundation/persistence/startSettings";
import { makeProjectFolder, openProjectFolder } from "../foundation/bridge/commands";
import { DropdownMenu } from "../foundation/controls";
import type { MenuEntryInput } from "../foundation/controls";
import { useDocument } from "../foundation/document/useDocument";
import { CLASS_LIST_TYPES_TEXT, filesLeftOutOfClassLists } from "../foundation/model/class-list/classListFileTypes";
import { baseName, samePath } from "../foundation/project/paths";
import { setProjectFolder } from "../foundation/project/projectSettings";
import type { ProjectView } from "../foundation/project/useProject";
import { newProjectCommand, reporting, setProjectCommand } from "../foundation/project/projectFolderCommands";
import { setStarterState } from "./starterState";

const counted = (count: number, word: string): string => `${count} ${word}${count === 1 ? "" : "s"}`;

export function projectCounts(project: Pick<ProjectView, "contents">): string {
  const { rubrics, sessions, classLists, gradebooks } = project.contents;
  return [counted(rubrics.length, "rubric"), counted(sessions.length, "session"), counted(classLists.length, "class list"), counted(gradebooks.length, "gradebook")].join(
    " \u00b7 ",
  );
}

/** What the count of class lists leaves out of the Class Lists folder, in words; "" when nothing. */
export function leftOutOfClassListsText(project: Pick<ProjectView, "contents">): string {
  const names = filesLeftOutOfClassLists(project.contents.others);
  if (names.length === 0) return "";
  const [not, them] = names.length === 1 ? ["is not an Excel workbook", "it"] : ["are not Excel workbooks", "them"];
  return `Not counted as class lists: ${names.join(", ")} in Class Lists ${not} (${CLASS_LIST_TYPES_TEXT}). Save ${them} as .xlsx to use ${them}.`;
}

export default function ProjectCard({ project }: { project: ProjectView }) {
  const document = useDocument();
  const { path, error, loading, scanned, isProject } = project;
  const notSetUp = path !== null && scanned && error === null && !loading && !isProject;
  const leftOut = leftOutOfClassListsText(project);

  const others = project.recent.filter((folder) => !samePath(folder, path));
  const more: MenuEntryInput[] = [
    path !== null && { label: "New project folder\u2026", onClick: () => void newProjectCommand(document) },
    path !== null && isProject && { label: "Bring in the basics\u2026", onClick: () => setStarterState(path, "open") },
    path !== null && { label: "Refresh", onClick: () => void project.refresh() },
    { label: "Start screen\u2026", onClick: openStartPrompt },
    others.length > 0 && { separator: true },
    ...others.map((folder) => ({ label: baseName(folder), title: folder, onClick: () => setProjectFolder(folder) })),
    path !== null && { separator: true },
    path !== null && { label: "Stop using this project folder", danger: true, onClick: () => setProjectFolder(null) },
  ];

  return (
    <section className={`qz-home-project${path === null ? " is-empty" : ""}`} aria-label="Project folder">
      <span className="qz-home-project-icon" aria-hidden="true">
        <FolderCog size={22} />
      </span>
      <div className="qz-home-project-text">
        <span className="qz-home-project-label">Project folder</span>
        {path !== null ? (
          <>
            <span className="qz-home-project-name" title={path}>
              {project.name}
              {notSetUp && <span className="qz-pill tone-warn">Not set up</span>}
            </span>
            {error !== null ? (
              <span className="qz-home-project-error">{error}</span>
            ) : (
              <span className="qz-home-project-meta">
                {projectCounts(project)} {"\u00b7"} <span className="qz-home-project-path">{path}</span>
              </span>
            )}
            {error === null && leftOut !== "" && <span className="qz-home-project-note">{leftOut}</span>}
          </>
        ) : (
          <span className="qz-home-project-meta">
            Set a folder for this course (like a Maya project). Its rubrics, saved sessions, class lists and gradebooks are listed here to load, and
            sessions are saved into it.
          </span>
        )}
      </div>
      <div className="qz-home-project-actions">
        {notSetUp && (
          <button
            type="button"
            className="qz-btn qz-btn-sm"
            title="Add the Rubrics, Sessions, Class Lists, Gradebooks and Exports folders"
            onClick={() =>
              void reporting(async () => {
                await makeProjectFolder(path);
                await project.refresh();
              })
            }
          >
            Set up folders
          </button>
        )}
        <button
          type="button"
          className="qz-btn qz-btn-sm"
          disabled={path === null || error !== null}
          title={path === null ? "Set a project folder first" : `Open ${path} in File Explorer`}
          onClick={() => path !== null && void reporting(() => openProjectFolder(path))}
        >
          <FolderOpen size={15} aria-hidden="true" />
          Open folder
        </button>
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => void setProjectCommand()}>
          <FolderSearch size={15} aria-hidden="true" />
          Set project{"\u2026"}
        </button>
        {path === null && (
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => void newProjectCommand(document)}>
            <FolderPlus size={15} aria-hidden="true" />
            New project folder{"\u2026"}
          </button>
        )}
        <DropdownMenu label="More" title="More project folder commands" icon={MoreHorizontal} iconOnly items={more} />
      </div>
    </section>
  );
}
