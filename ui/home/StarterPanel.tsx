// "Bring in the basics": fills a new project from another project, or one
// kind of file at a time, through the host's starter commands.

import { ArrowLeft, Check, PackagePlus } from "lucide-react";
import { useEffect, useState } from "react";

import { describeFileMoves } from "../foundation/assignments/messages";
import { toErrorText } from "../foundation/bridge/errorText";
import { showMessage } from "../foundation/bridge/messages";
import { baseName, samePath } from "../foundation/project/paths";
import type { ImportReport, ProjectScan } from "../foundation/bridge/projectTypes";
import type { ProjectView } from "../foundation/project/useProject";
import { plural } from "../foundation/text/plural";
import { addStarterFiles, copyStarterFiles, pickStarterSource, scanStarterSource } from "./starterCommands";
import { getStarterState, setStarterState, STARTER_KINDS, starterCount, starterGroups, type StarterGroup } from "./starterState";

const SOURCES_SHOWN = 4;
const ASSIGNMENT_NOTE = "Set-up only: saved sessions, marks and students\u2019 files stay behind.";
const CLASS_NOTE = "Usually a new class each term, so not ticked to start.";

export interface StarterCopyPickerProps {
  source: ProjectScan;
  onCopy: (chosen: { assignments: string[]; files: string[] }) => void;
  onBack: () => void;
  busy: boolean;
}

const startTicked = (groups: readonly StarterGroup[]): Set<string> =>
  new Set(groups.filter((group) => group.id === "assignments" || group.id === "rubrics").flatMap((group) => group.items.map((item) => item.key)));

export function StarterCopyPicker({ source, onCopy, onBack, busy }: StarterCopyPickerProps) {
  const groups = starterGroups(source);
  const [ticked, setTicked] = useState(() => startTicked(groups));
  const toggle = (keys: readonly string[], on: boolean): void =>
    setTicked((current) => {
      const next = new Set(current);
      for (const key of keys) {
        if (on) next.add(key);
        else next.delete(key);
      }
      return next;
    });
  const chosen = groups.flatMap((group) => group.items.filter((item) => ticked.has(item.key)));
  const count = chosen.length;
  return (
    <div className="qz-starter-copy">
      <div className="qz-starter-copy-head">
        <button type="button" className="qz-btn qz-btn-sm" onClick={onBack}>
          <ArrowLeft size={15} aria-hidden="true" />
          Back
        </button>
        <div>
          <strong>Copy from {source.name || baseName(source.path)}</strong>
          <span className="qz-home-note">{source.path}</span>
        </div>
      </div>
      {groups.length === 0 ? (
        <p className="qz-starter-none">This folder has no assignments, rubrics, class lists or gradebooks to copy. Choose another project.</p>
      ) : (
        <div className="qz-starter-groups">
          {groups.map((group) => {
            const keys = group.items.map((item) => item.key);
            const all = keys.every((key) => ticked.has(key));
            const some = !all && keys.some((key) => ticked.has(key));
            return (
              <div key={group.id} className="qz-starter-group">
                <label className="qz-starter-group-head">
                  <input
                    type="checkbox"
                    aria-label={`All ${group.label.toLowerCase()}`}
                    checked={all}
                    ref={(element) => {
                      if (element !== null) element.indeterminate = some;
                    }}
                    onChange={(event) => toggle(keys, event.target.checked)}
                  />
                  <strong>{group.label}</strong>
                  <span className="qz-pill tone-neutral">{group.items.length}</span>
                </label>
                {group.id === "assignments" && <p className="qz-starter-group-note is-info">{ASSIGNMENT_NOTE}</p>}
                {(group.id === "classLists" || group.id === "gradebooks") && <p className="qz-starter-group-note">{CLASS_NOTE}</p>}
                {group.items.map((item) => (
                  <label key={item.key} title={item.path}>
                    <input type="checkbox" checked={ticked.has(item.key)} onChange={(event) => toggle([item.key], event.target.checked)} />
                    <span className="qz-starter-item-name">{item.name}</span>
                    {item.note !== "" && <span className="qz-starter-item-note">{item.note}</span>}
                  </label>
                ))}
              </div>
            );
          })}
        </div>
      )}
      <div className="qz-home-card-actions qz-starter-actions">
        <span className="qz-starter-count">{plural(count, "item")} ticked</span>
        <button type="button" className="qz-btn qz-btn-sm" onClick={onBack}>
          Cancel
        </button>
        <button
          type="button"
          className="qz-btn qz-btn-sm qz-btn-primary"
          disabled={busy || count === 0}
          onClick={() =>
            onCopy({
              assignments: chosen.filter((item) => item.kind === "assignment").map((item) => item.path),
              files: chosen.filter((item) => item.kind === "file").map((item) => item.path),
            })
          }
        >
          {busy ? "Copying\u2026" : `Copy ${plural(count, "item")}`}
        </button>
      </div>
    </div>
  );
}

export function StarterPanel({ project }: { project: ProjectView }) {
  const path = project.path ?? "";
  const [source, setSource] = useState<ProjectScan | null>(null);
  const [busy, setBusy] = useState(false);

  // Once shown for a folder without a stored state, the panel stays while the project fills up.
  useEffect(() => {
    if (path !== "" && getStarterState(path) === null) setStarterState(path, "open");
  }, [path]);

  const present = STARTER_KINDS.filter((kind) => starterCount(project.contents, kind.id) > 0).length;
  const others = project.recent.filter((folder) => !samePath(folder, path)).slice(0, SOURCES_SHOWN);

  const run = async <T,>(work: () => Promise<T>): Promise<T | undefined> => {
    setBusy(true);
    try {
      return await work();
    } catch (error) {
      await showMessage(toErrorText(error), "error");
      return undefined;
    } finally {
      setBusy(false);
    }
  };

  const report = async (done: ImportReport | null | undefined): Promise<void> => {
    if (done === null || done === undefined) return;
    await project.refresh();
    await showMessage(describeFileMoves(done), done.errors.length > 0 ? "warning" : "info");
  };

  const copy = async (chosen: { assignments: string[]; files: string[] }): Promise<void> => {
    if (source === null) return;
    const done = await run(() => copyStarterFiles(path, source.path, chosen.assignments, chosen.files));
    if (done !== undefined) setSource(null);
    await report(done);
  };

  return (
    <section className="qz-home-card qz-starter" aria-labelledby="qz-starter-title">
      <div className="qz-starter-head">
        <span className="qz-starter-icon" aria-hidden="true">
          <PackagePlus size={20} />
        </span>
        <div>
          <h2 className="qz-home-card-title" id="qz-starter-title">
            Bring in the basics
          </h2>
          <p className="qz-home-note">
            {present === 0
              ? `${project.name ?? ""} is empty. Copy the set-up of another project, or add files one kind at a time.`
              : `${present} of ${STARTER_KINDS.length} in place. Add the rest now or later.`}
          </p>
        </div>
        {source === null && (
          <button
            type="button"
            className="qz-btn qz-btn-sm qz-starter-done"
            title={"Hide this panel (More \u25b8 Bring in the basics\u2026 shows it again)"}
            onClick={() => setStarterState(path, "hidden")}
          >
            {present === STARTER_KINDS.length && <Check size={15} aria-hidden="true" />}
            {present === STARTER_KINDS.length ? "Done" : "Hide"}
          </button>
        )}
      </div>
      <div className="qz-starter-body">
        {source !== null ? (
          <StarterCopyPicker source={source} busy={busy} onBack={() => setSource(null)} onCopy={(chosen) => void copy(chosen)} />
        ) : (
          <>
            <div className="qz-starter-way">
              <strong>Copy from another project</strong>
              <p className="qz-home-note">Reuses its assignments (with their details and rubric) and rubrics. Saved sessions, marks and students{"\u2019"} files stay behind.</p>
              <div className="qz-starter-sources">
                {others.map((folder) => (
                  <button
                    key={folder}
                    type="button"
                    className="qz-btn qz-btn-sm qz-starter-source"
                    title={folder}
                    disabled={busy}
                    onClick={() =>
                      void run(() => scanStarterSource(path, folder)).then((scan) => {
                        if (scan !== undefined) setSource(scan);
                      })
                    }
                  >
                    {baseName(folder)}
                  </button>
                ))}
                <button
                  type="button"
                  className="qz-btn qz-btn-sm"
                  disabled={busy}
                  onClick={() =>
                    void run(() => pickStarterSource(path)).then((scan) => {
                      if (scan !== undefined && scan !== null) setSource(scan);
                    })
                  }
                >
                  {others.length > 0 ? "Another project\u2026" : "Choose a project folder\u2026"}
                </button>
              </div>
            </div>
            <div className="qz-starter-way">
              <strong>Or add files</strong>
              <ul className="qz-starter-kinds">
                {STARTER_KINDS.map((kind) => {
                  const count = starterCount(project.contents, kind.id);
                  return (
                    <li key={kind.id} className={count > 0 ? "is-done" : undefined}>
                      <span className="qz-starter-kind-icon" aria-hidden="true">
                        {count > 0 ? <Check size={14} strokeWidth={3} /> : null}
                      </span>
                      <span className="qz-starter-kind-text">
                        <strong>{kind.label}</strong>
                        <span>{count > 0 ? plural(count, kind.one) : kind.hint}</span>
                      </span>
                      <button type="button" className="qz-btn qz-btn-sm" disabled={busy} onClick={() => void run(() => addStarterFiles(path, kind.id)).then(report)}>
                        Add{"\u2026"}
                      </button>
                    </li>
                  );
                })}
              </ul>
            </div>
          </>
        )}
      </div>
    </section>
  );
}
