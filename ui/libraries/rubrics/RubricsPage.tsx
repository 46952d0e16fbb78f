// The Rubrics library: the project's rubric files (or this computer's
// rubrics) by category, with their size and status, opened into the session.

import { FileJson, Grid3x3, ListChecks, Plus } from "lucide-react";
import { useMemo, useRef, useState } from "react";

import { plural } from "../../foundation/text/plural";
import { relativeTime } from "../../foundation/text/relativeTime";
import { takeLibraryVersion, unlinkRubric } from "../../foundation/assessment/rubricActs";
import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import { setProjectCategories } from "../../foundation/bridge/commands";
import { toErrorText } from "../../foundation/bridge/errorText";
import { confirmDialog, showMessage } from "../../foundation/bridge/messages";
import { promptText } from "../../foundation/controls/promptText";
import { ActionButton, DropdownMenu, LibraryTable, MoreMenu, PageActions, groupByCategory, type LibraryColumn, type LibrarySave } from "../../foundation/controls";
import { saveExport } from "../../foundation/downloads/downloadBridge";
import { isRecord } from "../../foundation/json/jsonValue";
import { rubricFileText } from "../../foundation/model/rubric";
import { useProject } from "../../foundation/project/useProject";
import {
  deleteLibraryRubric,
  duplicateLibraryRubric,
  fileKey,
  getLibraryRubric,
  getRubricCategories,
  renameLibraryRubric,
  reorderLibraryRubrics,
  RUBRIC_STATUSES,
  rubricSummary,
  setLibraryRubricCategory,
  setLibraryRubricStatus,
  setRubricCategories,
  updateLibraryRubric,
  useProjectRubrics,
  type LibraryRubric,
  type RubricStatus,
} from "../../foundation/rubric-library";
import { groupedRows, LibraryEmpty, shownGroups } from "../LibraryParts";
import "../libraries.css";
import {
  deleteQuestion,
  descriptionOf,
  exportFileName,
  matchesRubricSearch,
  passesFilter,
  rubricBadge,
  rubricPlaces,
  rubricRowOf,
  sortRubrics,
  SORT_CHOICES,
  STATUS_FILTERS,
  statusOf,
  type RubricRow,
  type RubricSort,
  type StatusFilter,
} from "./rubricsModel";

const COLUMNS: readonly LibraryColumn<RubricRow>[] = [
  { key: "name", label: "Rubric", type: "text", required: true },
  { key: "category", label: "Category", type: "category", width: 180 },
  { key: "status", label: "Status", type: "select", width: 130, options: RUBRIC_STATUSES.map((status) => ({ value: status.id, label: status.label })) },
  { key: "description", label: "Description", type: "text" },
];

const statusLabel = (status: RubricStatus): string => RUBRIC_STATUSES.find((entry) => entry.id === status)?.label ?? "Draft";

export function RubricsPage() {
  const { activeTab, sharedRubric } = useAssessment();
  const store = useAssessmentStore();
  const { rubrics, openId, sessionRubricUnsaved, saveSessionRubric, openRubric, createRubric, importRubricFiles } = useProjectRubrics();
  const project = useProject();
  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<StatusFilter>("active");
  const [sort, setSort] = useState<RubricSort>("order");
  const [bulk, setBulk] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  const projectMode = project.isProject && project.path !== null;
  const marker = project.contents.categories;
  const places = useMemo(() => rubricPlaces(rubrics, projectMode, marker, getRubricCategories()), [rubrics, projectMode, marker]);
  const shown = activeTab === "rubric-library";

  const withSession = (id: string, next: LibraryRubric | null): void => {
    if (next !== null) store.updateWork((work) => takeLibraryVersion(work, id, next.rubric));
  };

  const rename = async (item: LibraryRubric): Promise<void> => {
    const answer = await promptText("Rename rubric", item.name);
    if (answer === null || answer.trim() === "") return;
    withSession(item.id, renameLibraryRubric(item.id, answer.trim()));
  };

  const exportJson = async (item: LibraryRubric): Promise<void> => {
    await saveExport(new Blob([rubricFileText(item.rubric)], { type: "application/json" }), exportFileName(item.name));
  };

  const remove = async (item: LibraryRubric): Promise<void> => {
    const open = openId === item.id;
    if (!(await confirmDialog(deleteQuestion(item, open), { okLabel: "Delete" }))) return;
    // A refused delete keeps the item, so the session stays linked to it.
    if (!(await deleteLibraryRubric(item.id))) return;
    store.updateWork((work) => unlinkRubric(work, item.id));
  };

  const save = async ({ rows, categories: edited = [] }: LibrarySave<RubricRow>): Promise<boolean> => {
    try {
      const map: Record<string, string> = projectMode ? { ...places.fileCategories } : {};
      for (const row of rows) {
        const item = getLibraryRubric(row.id);
        if (item === null) continue;
        // Compared as the row read it, so a description that is no text (a hand-written file) stays unless edited.
        if (row.name.trim() !== item.name || row.description !== descriptionOf(item)) {
          const rubric = { ...item.rubric, assignmentInfo: { ...item.rubric.assignmentInfo, title: row.name.trim(), description: row.description } };
          updateLibraryRubric(item.id, rubric);
          withSession(item.id, getLibraryRubric(item.id));
        }
        if (row.status !== statusOf(item)) setLibraryRubricStatus(item.id, row.status as RubricStatus);
        const hasFile = typeof item.sourcePath === "string" && item.sourcePath !== "";
        if (projectMode && hasFile) {
          const key = fileKey(item.sourcePath);
          if (row.category.trim() === "") delete map[key];
          else map[key] = row.category.trim();
        } else if (row.category !== (item.category ?? "")) {
          setLibraryRubricCategory(item.id, row.category);
        }
      }
      if (projectMode && project.path !== null) {
        const order = rows.flatMap((row) => {
          const item = getLibraryRubric(row.id);
          return item !== null && typeof item.sourcePath === "string" && item.sourcePath !== "" ? [fileKey(item.sourcePath)] : [];
        });
        await setProjectCategories(project.path, { ...(isRecord(marker) ? marker : {}), rubrics: edited, rubricFiles: map, rubricOrder: order });
        await project.refresh();
      } else {
        setRubricCategories(edited);
        reorderLibraryRubrics(rows.map((row) => row.id));
      }
      setSort("order");
      setBulk(false);
      return true;
    } catch (error) {
      await showMessage(`The changes could not all be saved.\n\n${toErrorText(error)}`, "error");
      return false;
    }
  };

  const filtered = sortRubrics(
    rubrics.filter((item) => passesFilter(item, filter) && matchesRubricSearch(item, search)),
    sort,
    places,
  );
  const groups = shownGroups(
    groupByCategory(
      filtered.map((item) => ({ item, category: places.categoryOf(item) })),
      places.categories,
    ),
    search,
  );
  const counts = (value: StatusFilter): number => rubrics.filter((item) => passesFilter(item, value)).length;
  const sessionTitle = sharedRubric !== null && sharedRubric.assignmentInfo.title.trim() !== "" ? sharedRubric.assignmentInfo.title : "Untitled rubric";

  const menu = (item: LibraryRubric) => [
    { label: "Rename…", onClick: () => void rename(item) },
    { label: "Duplicate", onClick: () => void duplicateLibraryRubric(item.id) },
    { label: "Export JSON…", onClick: () => void exportJson(item) },
    statusOf(item) === "archived"
      ? { label: "Restore to Draft", onClick: () => void setLibraryRubricStatus(item.id, "draft") }
      : { label: "Archive", onClick: () => void setLibraryRubricStatus(item.id, "archived") },
    { separator: true as const },
    { label: "Delete…", danger: true, onClick: () => void remove(item) },
  ];

  return (
    <section className="qz-page qz-library" data-page="rubric-library" aria-label="Rubrics">
      <PageActions active={shown}>
        {!bulk && rubrics.length > 0 && (
          <ActionButton icon={ListChecks} title="Edit names, categories, statuses and descriptions of all rubrics at once" onClick={() => setBulk(true)}>
            Bulk edit
          </ActionButton>
        )}
        <ActionButton icon={FileJson} onClick={() => chooser.current?.click()}>
          Import JSON…
        </ActionButton>
        <ActionButton icon={Plus} primary onClick={() => void createRubric()}>
          New rubric
        </ActionButton>
      </PageActions>
      <input
        ref={chooser}
        type="file"
        className="hidden"
        accept="application/json,.json"
        multiple
        aria-label="Rubric files to import"
        data-testid="rubric-library-import"
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          event.target.value = "";
          if (files.length > 0) void importRubricFiles(files);
        }}
      />

      {bulk ? (
        <LibraryTable<RubricRow>
          title={projectMode ? `Bulk edit rubrics in ${project.name ?? ""}` : "Bulk edit rubrics"}
          intro="Rename rubrics, sort them into categories, set their status, and drag rows (or use the arrows) to put them in order. Tick rows to change several at once. Nothing is saved until you press Save."
          columns={COLUMNS}
          rows={groupByCategory(
            sortRubrics(rubrics, "order", places).map((item) => rubricRowOf(item, places)),
            places.categories,
          ).flatMap((group) => group.items)}
          categories={places.categories}
          reorderable
          onSave={save}
          onCancel={() => setBulk(false)}
        />
      ) : (
        <>
          {sessionRubricUnsaved && (
            <div className="qz-library-banner" role="status">
              <span className="qz-library-banner-text">{sessionTitle} is open in this session but is not in your library.</span>
              <button type="button" className="qz-btn qz-btn-sm" onClick={() => void saveSessionRubric()}>
                Save to library
              </button>
            </div>
          )}
          <p className="qz-library-scope">
            {projectMode
              ? `Rubrics in ${project.name ?? ""}, kept as files in its Rubrics folder. New and edited rubrics are saved there.`
              : "Rubrics on this computer. Set a project folder on Home to use that project\u2019s rubrics."}
          </p>
          {rubrics.length === 0 ? (
            <LibraryEmpty
              icon={<Grid3x3 size={22} />}
              title={projectMode ? `No rubrics in ${project.name ?? ""} yet` : "Build your rubric library"}
              text="Keep every rubric you use in one place: one per assignment, ready to open, copy for a new term, or share as a file."
            >
              <button type="button" className="qz-btn qz-btn-primary" onClick={() => void createRubric()}>
                New rubric
              </button>
              <button type="button" className="qz-btn" onClick={() => chooser.current?.click()}>
                Import JSON…
              </button>
            </LibraryEmpty>
          ) : (
            <>
              <div className="qz-library-toolbar">
                <input className="qz-search" type="search" placeholder="Search rubrics" aria-label="Search rubrics" value={search} onChange={(event) => setSearch(event.target.value)} />
                <div className="qz-segmented" role="group" aria-label="Status">
                  {STATUS_FILTERS.map((entry) => (
                    <button key={entry.value} type="button" className={filter === entry.value ? "is-active" : ""} aria-pressed={filter === entry.value} onClick={() => setFilter(entry.value)}>
                      {entry.label}
                      <span className="qz-segmented-count">{counts(entry.value)}</span>
                    </button>
                  ))}
                </div>
                <label className="qz-library-sort">
                  Sort by
                  <select value={sort} onChange={(event) => setSort(event.target.value as RubricSort)}>
                    {SORT_CHOICES.map((choice) => (
                      <option key={choice.value} value={choice.value}>
                        {choice.label}
                      </option>
                    ))}
                  </select>
                </label>
              </div>
              {filtered.length === 0 ? (
                <p className="qz-library-none">No rubrics match. Try another search or status.</p>
              ) : (
                <table className="qz-library-table" aria-label="Rubrics">
                  <thead>
                    <tr className="qz-library-row qz-library-head">
                      <th scope="col">Name</th>
                      <th scope="col" className="num">
                        Criteria
                      </th>
                      <th scope="col" className="num">
                        Levels
                      </th>
                      <th scope="col" className="num">
                        Points
                      </th>
                      <th scope="col">Status</th>
                      <th scope="col">Last edited</th>
                      <th scope="col">
                        <span className="sr-only">Actions</span>
                      </th>
                    </tr>
                  </thead>
                  <tbody>
                    {groupedRows(groups, { one: "rubric", many: "rubrics", columns: 7 }, ({ item }) => {
                      const summary = rubricSummary(item.rubric);
                      const open = openId === item.id;
                      const status = statusOf(item);
                      const updated = Date.parse(item.updatedAt);
                      return (
                        <tr key={item.id} className={`qz-library-row${open ? " is-open" : ""}`} onDoubleClick={() => void openRubric(item.id)}>
                          <td className="qz-library-name">
                            <div className="qz-library-name-line">
                              <span className="qz-library-avatar">{rubricBadge(item.name)}</span>
                              <div className="qz-library-name-text">
                                <div className="qz-library-name-line">
                                  <button type="button" className="qz-library-title" onClick={() => void openRubric(item.id)}>
                                    {item.name}
                                  </button>
                                  {open && <span className="qz-pill tone-teal">Open in session</span>}
                                </div>
                                <span className="qz-library-desc">
                                  {summary.description !== "" ? summary.description : summary.groups > 0 ? plural(summary.groups, "group") : "No description"}
                                </span>
                              </div>
                            </div>
                          </td>
                          <td className="num">{summary.criteria}</td>
                          <td className="num">{summary.levels}</td>
                          <td className="num">{summary.points}</td>
                          <td className={`qz-library-status is-${status}`}>
                            <DropdownMenu
                              label={statusLabel(status)}
                              title="Change status"
                              align="left"
                              items={RUBRIC_STATUSES.map((entry) => ({
                                label: entry.id === status ? `${entry.label} \u2713` : entry.label,
                                onClick: () => void setLibraryRubricStatus(item.id, entry.id),
                              }))}
                            />
                          </td>
                          <td className="qz-library-edited" title={Number.isFinite(updated) ? new Date(updated).toLocaleString() : undefined}>
                            {Number.isFinite(updated) ? relativeTime(updated) : "\u2014"}
                          </td>
                          <td className="qz-library-actions">
                            <button type="button" className="qz-btn qz-btn-sm" onClick={() => void openRubric(item.id)}>
                              {open ? "Edit" : "Open"}
                            </button>
                            <MoreMenu items={menu(item)} />
                          </td>
                        </tr>
                      );
                    })}
                  </tbody>
                </table>
              )}
            </>
          )}
        </>
      )}
    </section>
  );
}
