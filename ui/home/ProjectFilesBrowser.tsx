// "All files in {project}": every file of the project folder with an action for each.

import { BookOpen, ChevronRight, File, FileSpreadsheet, FileText, FolderOutput, Search, Table } from "lucide-react";
import { useState, type ComponentType } from "react";

import { relativeTime } from "../foundation/text/relativeTime";
import { openProjectFile } from "../foundation/bridge/commands";
import { toErrorText } from "../foundation/bridge/errorText";
import { showMessage } from "../foundation/bridge/messages";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import type { ProjectFileEntry, ProjectScan } from "../foundation/bridge/projectTypes";
import type { ProjectView } from "../foundation/project/useProject";

export type FileKindId = "sessions" | "rubrics" | "classLists" | "gradebooks" | "exports" | "others";

export const PROJECT_FILE_KINDS: readonly { id: FileKindId; label: string; action: string; icon: ComponentType<{ size?: number }> }[] = [
  { id: "sessions", label: "Sessions", action: "Open", icon: FileText },
  { id: "rubrics", label: "Rubrics", action: "Use", icon: BookOpen },
  { id: "classLists", label: "Class lists", action: "Load", icon: FileSpreadsheet },
  { id: "gradebooks", label: "Gradebooks", action: "Load", icon: Table },
  { id: "exports", label: "Exports", action: "Open", icon: FolderOutput },
  { id: "others", label: "Other", action: "Open", icon: File },
];

export type FileHandlers = Partial<Record<"rubrics" | "classLists" | "gradebooks", (file: ProjectFileEntry) => void>>;

interface ListedFile {
  kind: (typeof PROJECT_FILE_KINDS)[number];
  file: ProjectFileEntry;
}

/** The files of the chosen kind (or all) that match the search, newest first. */
export function listedFiles(scan: ProjectScan, kind: FileKindId | "all", search: string): ListedFile[] {
  const wanted = search.trim().toLowerCase();
  return PROJECT_FILE_KINDS.filter((entry) => kind === "all" || entry.id === kind)
    .flatMap((entry) => scan[entry.id].map((file) => ({ kind: entry, file })))
    .filter(({ file }) => wanted === "" || (file.fileName || file.name).toLowerCase().includes(wanted) || file.folder.toLowerCase().includes(wanted))
    .sort((a, b) => (b.file.modified || 0) - (a.file.modified || 0));
}

const singular = (label: string): string => (label.endsWith("s") ? label.slice(0, -1) : label);

export function ProjectFilesBrowser({ project, handlers, openPath }: { project: ProjectView; handlers: FileHandlers; openPath: (path: string) => void }) {
  const [open, setOpen] = useState(() => settingsStore.getItem(SETTING.homeFilesOpen) === "true");
  const [kind, setKind] = useState<FileKindId | "all">("all");
  const [search, setSearch] = useState("");
  const scan = project.contents;
  const total = PROJECT_FILE_KINDS.reduce((sum, entry) => sum + scan[entry.id].length, 0);
  const shown = listedFiles(scan, kind, search);

  const act = ({ kind: fileKind, file }: ListedFile): void => {
    if (fileKind.id === "sessions") return openPath(file.path);
    const handler = fileKind.id === "rubrics" || fileKind.id === "classLists" || fileKind.id === "gradebooks" ? handlers[fileKind.id] : undefined;
    if (handler !== undefined) return handler(file);
    openProjectFile(file.path).catch((error: unknown) => void showMessage(toErrorText(error), "error"));
  };

  return (
    <section className={`qz-home-card qz-home-files${open ? " is-open" : ""}`} aria-label="Project files">
      <button
        type="button"
        className="qz-home-files-toggle"
        aria-expanded={open}
        onClick={() => {
          setOpen(!open);
          settingsStore.setItem(SETTING.homeFilesOpen, open ? "false" : "true");
        }}
      >
        <ChevronRight className="qz-home-files-chevron" size={18} aria-hidden="true" />
        <span className="qz-home-card-title">All files in {project.name}</span>
        <span className="qz-home-note">Open, use or load anything in the project folder.</span>
        <span className="qz-pill tone-neutral">{total}</span>
      </button>
      {open && (
        <div className="qz-home-card-body">
          {scan.stoppedEarly === true && (
            <p className="qz-home-files-none" role="status">
              This folder holds more than ScoreHarbour looks through, so only the files found first are listed.
            </p>
          )}
          <div className="qz-home-files-toolbar">
            <label className="qz-search">
              <Search size={15} aria-hidden="true" />
              <input type="search" placeholder="Search project files" aria-label="Search project files" value={search} onChange={(event) => setSearch(event.target.value)} />
            </label>
            <div className="qz-segmented" role="group" aria-label="Kind of file">
              <button type="button" className={kind === "all" ? "is-active" : undefined} onClick={() => setKind("all")}>
                All <span className="qz-segmented-count">{total}</span>
              </button>
              {PROJECT_FILE_KINDS.filter((entry) => scan[entry.id].length > 0 || entry.id === kind).map((entry) => (
                <button key={entry.id} type="button" className={kind === entry.id ? "is-active" : undefined} onClick={() => setKind(entry.id)}>
                  {entry.label} <span className="qz-segmented-count">{scan[entry.id].length}</span>
                </button>
              ))}
            </div>
          </div>
          {total === 0 ? (
            <p className="qz-home-files-empty">
              The project folder is empty. Save sessions here (Save puts them in Sessions), save rubrics and gradebooks with {"\u201c"}Save to project
              {"\u201d"}, or copy class lists into its Class Lists folder.
            </p>
          ) : shown.length === 0 ? (
            <p className="qz-home-files-none">No files match.</p>
          ) : (
            <table className="qz-home-files-table" aria-label="Project files">
              <thead>
                <tr className="qz-home-files-row qz-home-files-head">
                  <th>Name</th>
                  <th>Kind</th>
                  <th>Folder</th>
                  <th>Modified</th>
                  <th>
                    <span className="qz-visually-hidden">Actions</span>
                  </th>
                </tr>
              </thead>
              <tbody>
                {shown.map((entry) => {
                  const Icon = entry.kind.icon;
                  return (
                    <tr key={entry.file.path} className="qz-home-files-row" title={entry.file.path} onDoubleClick={() => act(entry)}>
                      <td className="qz-home-files-name">
                        <span>
                          <Icon size={15} aria-hidden="true" />
                          <span>{entry.file.fileName || entry.file.name}</span>
                        </span>
                      </td>
                      <td className="qz-home-files-kind">{singular(entry.kind.label)}</td>
                      <td className="qz-home-files-folder">{entry.file.folder || "\u2014"}</td>
                      <td className="qz-home-files-date">{entry.file.modified ? relativeTime(entry.file.modified) : ""}</td>
                      <td className="qz-home-files-actions">
                        <button type="button" className="qz-btn qz-btn-sm" onClick={() => act(entry)}>
                          {entry.kind.action}
                        </button>
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          )}
        </div>
      )}
    </section>
  );
}
