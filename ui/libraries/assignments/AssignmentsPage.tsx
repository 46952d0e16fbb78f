// The Assignments library: the project's assignments by category, each one
// folder, with what can be done to one or to all of them at once.

import { FilePlus2, FolderInput, FolderOpen, ListChecks, Sparkles } from "lucide-react";
import { useMemo, useState } from "react";

import { relativeTime } from "../../foundation/text/relativeTime";
import { useAssessment } from "../../foundation/assessment/useAssessment";
import { matchRubricForAssignment } from "../../foundation/assignments/codes";
import { assignmentCode, dueLabel, weightLabel } from "../../foundation/assignments/labels";
import { useAssignmentController } from "../../foundation/assignments/useAssignmentController";
import { openRubricWizard } from "../../foundation/tools/wizardStore";
import { openProjectFolder, setProjectCategories, updateAssignments } from "../../foundation/bridge/commands";
import { toErrorText } from "../../foundation/bridge/errorText";
import { showMessage } from "../../foundation/bridge/messages";
import { ActionButton, LibraryTable, MoreMenu, PageActions, type LibraryColumn, type LibrarySave } from "../../foundation/controls";
import { useDocument } from "../../foundation/document/useDocument";
import { isRecord } from "../../foundation/json/jsonValue";
import { samePath } from "../../foundation/project/paths";
import { rubricHasContent } from "../../foundation/model/rubric";
import { holdsAssignmentDetails } from "../../foundation/model/assignmentDetailsHeld";
import type { AssignmentSummary } from "../../foundation/bridge/projectTypes";
import { useRubricLibrary } from "../../foundation/rubric-library";
import { newProjectCommand, setProjectCommand } from "../../foundation/project/projectFolderCommands";
import { groupedRows, LibraryEmpty, shownGroups } from "../LibraryParts";
import "../libraries.css";
import {
  assignmentCategories,
  bulkUpdates,
  displayGroups,
  matchesSearch,
  rowOf,
  tidyBannerText,
  totalWeight,
  unmovedFolders,
  validateRows,
  type AssignmentRow,
} from "./assignmentsModel";

const COLUMNS: readonly LibraryColumn<AssignmentRow>[] = [
  { key: "code", label: "Short name", type: "text", required: true, width: 96, placeholder: "A1" },
  { key: "name", label: "Assignment", type: "text", required: true },
  { key: "category", label: "Category", type: "category", width: 170 },
  { key: "dueWeek", label: "Week", type: "number", width: 76, min: 1, step: 1 },
  { key: "dueDate", label: "Due date", type: "date", width: 150 },
  { key: "dueTime", label: "Time", type: "time", width: 116 },
  { key: "weight", label: "Weight", type: "number", width: 92, min: 0, step: 0.5, suffix: "%" },
];

const versionOf = (version: string | null | undefined): string => {
  const number = Number.parseInt(version ?? "", 10);
  return Number.isFinite(number) ? String(number) : "?";
};

export function AssignmentsPage() {
  const { activeTab, setActiveTab, sharedRubric, assignmentPromptFormData } = useAssessment();
  const library = useRubricLibrary();
  const document = useDocument();
  const controller = useAssignmentController();
  const { project, assignments, active, looseCount, tidyPlan } = controller;
  const [search, setSearch] = useState("");
  const [bulk, setBulk] = useState(false);

  const stored = project.contents.categories;
  const categories = useMemo(() => assignmentCategories(stored, assignments), [stored, assignments]);
  const { groups, order } = useMemo(() => displayGroups(assignments, categories), [assignments, categories]);
  const shown = activeTab === "assignment-library";

  if (project.path === null || !project.isProject) {
    return (
      <section className="qz-page qz-library" data-page="assignment-library" aria-label="Assignments">
        <LibraryEmpty
          icon={<FolderOpen size={22} />}
          title="Assignments live in a project folder"
          text="Set a project folder for the course on Home. Each assignment gets its own folder there with its details, rubric, saved versions and exports."
        >
          <button type="button" className="qz-btn qz-btn-primary" onClick={() => void setProjectCommand()}>
            Set project…
          </button>
          <button type="button" className="qz-btn" onClick={() => void newProjectCommand(document)}>
            New project folder…
          </button>
        </LibraryEmpty>
      </section>
    );
  }

  const projectPath = project.path;
  // The active assignment's details form may hold unsaved edits: using it again must not load its
  // saved details over them (a form that holds none, as after a new session, still takes them).
  const formHeld = holdsAssignmentDetails(assignmentPromptFormData);
  const makeActive = (assignment: AssignmentSummary): Promise<boolean> =>
    formHeld && active !== null && samePath(active.path, assignment.path) ? Promise.resolve(true) : controller.activate(assignment);
  const edit = async (assignment: AssignmentSummary): Promise<void> => {
    if (await makeActive(assignment)) setActiveTab("assignment-prompt-generator");
  };
  const banner = tidyBannerText(tidyPlan);

  const save = async ({ rows, categories: edited = [] }: LibrarySave<AssignmentRow>): Promise<boolean> => {
    try {
      const updates = bulkUpdates(rows, assignments);
      if (updates.length > 0) {
        const moves = await updateAssignments(projectPath, updates);
        await controller.applyMoves(moves);
        const unmoved = unmovedFolders(updates, assignments, moves);
        if (unmoved.length > 0) {
          await showMessage(`These folders kept their names, as another folder or file already has the new one:\n${unmoved.join("\n")}`, "info");
        }
      }
      const storedList = isRecord(stored) ? stored.assignments : undefined;
      if (JSON.stringify(edited) !== JSON.stringify(storedList ?? [])) {
        await setProjectCategories(projectPath, { ...(isRecord(stored) ? stored : {}), assignments: edited });
      }
      await project.refresh();
      setBulk(false);
      return true;
    } catch (error) {
      await showMessage(`The changes could not all be saved.\n\n${toErrorText(error)}`, "error");
      await project.refresh();
      return false;
    }
  };

  const rowMenu = (assignment: AssignmentSummary) => {
    const latest = assignment.sessions[0];
    return [
      { label: "Edit Assignment Details", onClick: () => void edit(assignment) },
      { label: "Rename…", onClick: () => void controller.rename(assignment) },
      { label: "Edit description…", onClick: () => void controller.editDescription(assignment) },
      { label: "New rubric for it…", onClick: () => void openRubricWizard({ forAssignment: assignment }) },
      latest !== undefined && { label: `Open latest version (v${versionOf(latest.version)})`, onClick: () => void document?.openPath(latest.path) },
      rubricHasContent(sharedRubric) && {
        label: assignment.rubric !== null ? "Replace its rubric with the session\u2019s" : "Keep the session\u2019s rubric with it",
        onClick: () => void controller.keepRubric(assignment),
      },
      { separator: true as const },
      {
        label: "Show in File Explorer",
        onClick: () => void openProjectFolder(assignment.path).catch((error: unknown) => showMessage(toErrorText(error), "error")),
      },
    ];
  };

  const visibleGroups = shownGroups(
    groups.map((group) => ({ ...group, items: group.items.filter((assignment) => matchesSearch(assignment, search)) })),
    search,
  );
  const anyShown = visibleGroups.some((group) => group.items.length > 0);

  return (
    <section className="qz-page qz-library" data-page="assignment-library" aria-label="Assignments">
      <PageActions active={shown}>
        {!bulk && assignments.length > 0 && (
          <ActionButton icon={ListChecks} title="Edit names, numbers, categories, due dates and weights of all assignments at once" onClick={() => setBulk(true)}>
            Bulk edit
          </ActionButton>
        )}
        {looseCount > 0 && (
          <ActionButton icon={Sparkles} title="Merge assignments kept in more than one folder and move loose files into place (nothing is deleted)" onClick={() => void controller.tidy()}>
            Tidy up ({looseCount})
          </ActionButton>
        )}
        <ActionButton icon={FolderInput} onClick={() => void controller.importFiles()}>
          Import files…
        </ActionButton>
        <ActionButton icon={FilePlus2} primary onClick={() => void controller.createNew()}>
          New assignment
        </ActionButton>
      </PageActions>

      {bulk ? (
        <LibraryTable<AssignmentRow>
          title={`Bulk edit assignments in ${project.name ?? ""}`}
          intro="Change any field, tick rows to set a field on several at once, and drag rows by their handle (or use the arrows) to change their order. Nothing is saved until you press Save."
          columns={COLUMNS}
          rows={groups.flatMap((group) => group.items).map(rowOf)}
          categories={categories}
          reorderable
          summary={(rows) => {
            const total = totalWeight(rows);
            return <span className={`qz-library-total ${total.ok ? "is-ok" : "is-off"}`}>{total.text}</span>;
          }}
          validate={validateRows}
          onSave={save}
          onCancel={() => setBulk(false)}
        />
      ) : (
        <>
          <p className="qz-library-scope">
            Assignments in {project.name}, one folder each (by number) in its Assignments folder. Importing the same assignment again updates its folder instead of adding another.
          </p>
          {banner !== "" && (
            <div className="qz-library-banner" role="status">
              <span className="qz-library-banner-text">{banner}</span>
              <button type="button" className="qz-btn qz-btn-sm" onClick={() => void controller.tidy()}>
                Tidy up
              </button>
            </div>
          )}
          {assignments.length === 0 ? (
            <LibraryEmpty
              icon={<FilePlus2 size={22} />}
              title={`No assignments in ${project.name ?? ""} yet`}
              text="Make one for each assignment you grade, or import Assignment Details and saved sessions you already have. Their versions, exports and rubric are kept together."
            >
              <button type="button" className="qz-btn qz-btn-primary" onClick={() => void controller.createNew()}>
                New assignment
              </button>
              <button type="button" className="qz-btn" onClick={() => void controller.importFiles()}>
                Import files…
              </button>
            </LibraryEmpty>
          ) : (
            <>
              <div className="qz-library-toolbar">
                <input className="qz-search" type="search" placeholder="Search assignments" aria-label="Search assignments" value={search} onChange={(event) => setSearch(event.target.value)} />
              </div>
              {anyShown ? (
                <table className="qz-library-table qz-assign-table" aria-label="Assignments">
                  <thead>
                    <tr className="qz-library-row qz-library-head">
                      <th scope="col">Assignment</th>
                      <th scope="col">Due</th>
                      <th scope="col" className="num">
                        Weight
                      </th>
                      <th scope="col" className="num" title="Grading sessions saved for this assignment (in its Sessions folder)">
                        Graded
                      </th>
                      <th scope="col" title="When its details or a grading version were last saved">
                        Last saved
                      </th>
                      <th scope="col">
                        <span className="sr-only">Actions</span>
                      </th>
                    </tr>
                  </thead>
                  <tbody>
                    {groupedRows(visibleGroups, { one: "assignment", many: "assignments", columns: 6 }, (assignment) => {
                      const isActive = active?.path === assignment.path;
                      const latest = assignment.sessions[0];
                      const due = dueLabel(assignment.details);
                      const weight = weightLabel(assignment.details);
                      const noRubric = assignment.rubric === null && matchRubricForAssignment(library, assignment) === null;
                      const count = assignment.sessions.length;
                      return (
                        <tr key={assignment.path} className={`qz-library-row${isActive ? " is-open" : ""}`} onDoubleClick={() => void makeActive(assignment)}>
                          <td className="qz-library-name">
                            <div className="qz-library-name-line">
                              <span className="qz-library-order" title="Its number in the list">
                                {order.get(assignment.path)}
                              </span>
                              <span className="qz-library-avatar">{assignmentCode(assignment)}</span>
                              <div className="qz-library-name-text">
                                <div className="qz-library-name-line">
                                  {assignment.name.trim() === "" ? (
                                    <button type="button" className="qz-library-title is-unnamed" title="This assignment has no name yet" onClick={() => void controller.rename(assignment)}>
                                      No name: Rename…
                                    </button>
                                  ) : (
                                    <button type="button" className="qz-library-title" onClick={() => void makeActive(assignment)}>
                                      {assignment.name}
                                    </button>
                                  )}
                                  {isActive && <span className="qz-pill tone-teal">Active</span>}
                                  {noRubric && (
                                    <span className="qz-pill tone-warn" title="No rubric is kept with this assignment, and none in the Rubrics library has its name">
                                      No rubric
                                    </span>
                                  )}
                                </div>
                                <span className="qz-library-desc">{assignment.description.trim() === "" ? "No description" : assignment.description}</span>
                              </div>
                            </div>
                          </td>
                          <td className="qz-assign-due">
                            {due !== "" ? (
                              due
                            ) : (
                              <span className="qz-home-muted" title="No due date yet: set it in Assignment Details or Bulk edit">
                                Not set yet
                              </span>
                            )}
                          </td>
                          <td className="num">{weight !== "" ? weight : "\u2014"}</td>
                          <td className="num" title={count === 0 ? "No grading saved yet" : `${count} ${count === 1 ? "grading version saved" : "grading versions saved"}`}>
                            {count === 0 ? "\u2014" : count}
                          </td>
                          <td className="qz-library-edited">
                            {latest !== undefined && (
                              <span className="qz-library-saved" title="Newest grading session saved for it">
                                Graded v{versionOf(latest.version)} · {relativeTime(latest.modified)}
                              </span>
                            )}
                            {assignment.detailsSaved > 0 && (
                              <span className="qz-library-saved" title="Assignment Details saved in its assignment.json">
                                Details · {relativeTime(assignment.detailsSaved)}
                              </span>
                            )}
                            {latest === undefined && assignment.detailsSaved <= 0 && <span className="qz-home-muted">Not saved yet</span>}
                          </td>
                          <td className="qz-library-actions">
                            <button type="button" className="qz-btn qz-btn-sm" title="Open it in Assignment Details to edit; Save writes back to its assignment.json" onClick={() => void edit(assignment)}>
                              Edit
                            </button>
                            {isActive ? (
                              <button type="button" className="qz-btn qz-btn-sm" onClick={() => setActiveTab("home")}>
                                Home
                              </button>
                            ) : (
                              <button type="button" className="qz-btn qz-btn-sm" onClick={() => void controller.activate(assignment)}>
                                Use
                              </button>
                            )}
                            <MoreMenu items={rowMenu(assignment)} />
                          </td>
                        </tr>
                      );
                    })}
                  </tbody>
                </table>
              ) : (
                <p className="qz-library-none">No assignments match.</p>
              )}
            </>
          )}
        </>
      )}
    </section>
  );
}
