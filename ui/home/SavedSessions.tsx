// The side column "Saved sessions": the active assignment's versions, the
// project's assignments or sessions, or the recent files.

import { useState } from "react";

import { relativeTime } from "../foundation/text/relativeTime";
import { assignmentCode, gradedLabel, sessionVersionLabel, splitDocumentPath } from "../foundation/assignments/labels";
import { useAssignmentController } from "../foundation/assignments/useAssignmentController";
import { useDocument } from "../foundation/document/useDocument";
import { isInsideFolder, samePath } from "../foundation/project/paths";
import { useProject } from "../foundation/project/useProject";

const VERSIONS_SHOWN = 4;
const PROJECT_SESSIONS_SHOWN = 8;

function OpenOrPill({ path, openPath, title, label = "Open", open }: { path: string; openPath: (path: string) => void; title?: string; label?: string; open: boolean }) {
  if (open) return <span className="qz-pill tone-teal">Open</span>;
  return (
    <button type="button" className="qz-btn qz-btn-sm" title={title} onClick={() => openPath(path)}>
      {label}
    </button>
  );
}

export function SavedSessions({ nextVersion }: { nextVersion: string }) {
  const document = useDocument();
  const project = useProject();
  const controller = useAssignmentController();
  const [showAll, setShowAll] = useState(false);
  const active = controller.active;
  const docPath = document?.path ?? null;
  const openPath = (path: string): void => void document?.openPath(path);
  const isOpen = (path: string): boolean => samePath(path, docPath);

  let list: React.ReactNode;
  if (active !== null) {
    const sessions = showAll ? active.sessions : active.sessions.slice(0, VERSIONS_SHOWN);
    list = (
      <>
        <div className="qz-home-list-label-row">
          <span className="qz-home-list-label" title={active.path}>
            {assignmentCode(active)} versions
          </span>
          <button type="button" className="qz-btn qz-btn-sm" title={`Save ${nextVersion} in ${active.folder}`} onClick={() => void controller.saveVersion()}>
            Save new version
          </button>
        </div>
        {active.sessions.length === 0 ? (
          <p className="qz-home-recent-empty">No saved versions yet. Save new version puts v001 in its Sessions folder.</p>
        ) : (
          <ul className="qz-home-recent">
            {sessions.map((entry, index) => {
              const graded = gradedLabel(entry);
              return (
                <li key={entry.path} className={isOpen(entry.path) ? "is-open" : undefined}>
                  <div className="qz-home-recent-text">
                    <span className="qz-home-recent-name">
                      {sessionVersionLabel(entry)} {index === 0 && <span className="qz-pill tone-neutral">Latest</span>}
                    </span>
                    <span className="qz-home-recent-folder">
                      {relativeTime(entry.modified || null)}
                      {graded !== "" ? ` \u00b7 ${graded}` : ""}
                    </span>
                  </div>
                  <OpenOrPill path={entry.path} openPath={openPath} open={isOpen(entry.path)} />
                </li>
              );
            })}
          </ul>
        )}
        {active.sessions.length > VERSIONS_SHOWN && (
          <button type="button" className="qz-link-btn qz-home-recent-more" onClick={() => setShowAll((all) => !all)}>
            {showAll ? "Show fewer" : `Show all ${active.sessions.length} versions`}
          </button>
        )}
      </>
    );
  } else if (project.isProject && controller.assignments.length > 0) {
    list = (
      <>
        <span className="qz-home-list-label">All assignments</span>
        <ul className="qz-home-recent">
          {controller.assignments.map((assignment) => {
            const first = assignment.sessions[0];
            const inside = isInsideFolder(docPath, assignment.path);
            return (
              <li key={assignment.path} className={inside ? "is-open" : undefined}>
                <div className="qz-home-recent-text">
                  <span className="qz-home-recent-name">
                    {assignmentCode(assignment)} {"\u00b7"} {assignment.name}
                  </span>
                  <span className="qz-home-recent-folder">
                    {first !== undefined ? `${sessionVersionLabel(first)} \u00b7 ${relativeTime(first.modified || null)}` : "No saved versions yet"}
                  </span>
                </div>
                {inside ? (
                  <span className="qz-pill tone-teal">Open</span>
                ) : first !== undefined ? (
                  <OpenOrPill path={first.path} openPath={openPath} open={false} title={`Open ${assignmentCode(assignment)}, the latest version`} />
                ) : (
                  <button type="button" className="qz-btn qz-btn-sm" onClick={() => void controller.activate(assignment)}>
                    Use
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      </>
    );
  } else if (project.path !== null) {
    const sessions = project.contents.sessions.slice(0, PROJECT_SESSIONS_SHOWN);
    list = (
      <>
        <span className="qz-home-list-label">In {project.name}</span>
        {sessions.length === 0 ? (
          <p className="qz-home-recent-empty">No saved sessions in the project folder yet. Save puts them in its Sessions folder.</p>
        ) : (
          <ul className="qz-home-recent">
            {sessions.map((entry) => (
              <li key={entry.path} className={isOpen(entry.path) ? "is-open" : undefined}>
                <div className="qz-home-recent-text">
                  <span className="qz-home-recent-name" title={entry.path}>
                    {entry.name}
                  </span>
                  <span className="qz-home-recent-folder">{entry.folder === "" ? project.name : entry.folder}</span>
                </div>
                <OpenOrPill path={entry.path} openPath={openPath} open={isOpen(entry.path)} />
              </li>
            ))}
          </ul>
        )}
      </>
    );
  } else {
    const recent = document?.recentFiles ?? [];
    list = (
      <>
        <span className="qz-home-list-label">Recent</span>
        {recent.length === 0 ? (
          <p className="qz-home-recent-empty">No saved sessions yet. Save this one with Ctrl+S.</p>
        ) : (
          <ul className="qz-home-recent">
            {recent.map((path) => {
              const { name, folder } = splitDocumentPath(path);
              return (
                <li key={path} className={isOpen(path) ? "is-open" : undefined}>
                  <div className="qz-home-recent-text">
                    <span className="qz-home-recent-name" title={path}>
                      {name}
                    </span>
                    <span className="qz-home-recent-folder">{folder}</span>
                  </div>
                  <OpenOrPill path={path} openPath={openPath} open={isOpen(path)} />
                </li>
              );
            })}
          </ul>
        )}
      </>
    );
  }

  return (
    <section className="qz-home-card" data-tone="saved" aria-labelledby="qz-home-saved-title">
      <div className="qz-home-card-head">
        <div>
          <h2 className="qz-home-card-title" id="qz-home-saved-title">
            Saved sessions
          </h2>
          <p className="qz-home-note">Pick up where you left off.</p>
        </div>
      </div>
      <div className="qz-home-card-body">{list}</div>
      <div className="qz-home-card-actions">
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => void document?.open()}>
          Open{"\u2026"}
        </button>
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => void document?.save()}>
          {docPath !== null ? "Save" : "Save as\u2026"}
        </button>
      </div>
    </section>
  );
}
