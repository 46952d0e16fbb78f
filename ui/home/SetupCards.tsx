// Home's four set-up cards: what is graded, the rubric, the class and its
// gradebook, and the program level.

import { BookOpen, Check, ClipboardList, GraduationCap, Users } from "lucide-react";
import { useRef, type ReactNode } from "react";

import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import type { Outcome } from "../foundation/assessment/outcome";
import {
  findGradeItemForSession,
  matchGradeItemForAssignment,
  matchRubricForAssignment,
  sessionTitle,
  titleKey,
} from "../foundation/assignments/codes";
import { assignmentCode, dueLabel, setupChecklist, weightLabel } from "../foundation/assignments/labels";
import { useAssignmentController } from "../foundation/assignments/useAssignmentController";
import { keepProjectFileVersion, saveToProject, writeProjectFile } from "../foundation/bridge/commands";
import { toErrorText } from "../foundation/bridge/errorText";
import { confirmDialog, showMessage } from "../foundation/bridge/messages";
import { NumberField } from "../foundation/controls/NumberField";
import { stringOf, textOf } from "../foundation/json/jsonValue";
import { promptText } from "../foundation/controls/promptText";
import type { GradeItem, Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { PROGRAM_TYPES } from "../foundation/policies/gradingTypes";
import { samePath } from "../foundation/project/paths";
import { useProject } from "../foundation/project/useProject";
import { RUBRIC_STATUSES, rubricHasContent, rubricSummary, type LibraryRubric } from "../foundation/rubric-library";
import { useProjectRubrics } from "../foundation/rubric-library/useProjectRubrics";
import { gradingProgressSummary } from "../foundation/tools/gradingProgress";
import { useProgramPolicy } from "../foundation/assessment/useProgramPolicy";
import type { ProjectLoaders } from "../foundation/project/projectLoaders";
import { criteriaCount, plural } from "../foundation/text/plural";
import { gradebookSaveName, takenProjectFile } from "./homeModel";
import { ProjectFilePicker } from "./ProjectFilePicker";
import * as acts from "./setupActs";
import { jsonText } from "../foundation/json/unknownMembers";

const LETTERS = ["A", "B", "C", "D", "E", "F", "G", "H", "I", "J"];

/** The Number field: a whole number of at least 1; an empty or other entry stores 1. */
const assignmentNumberOf = (text: string): number => {
  const number = Number.parseInt(text, 10);
  return Number.isFinite(number) && number >= 1 ? number : 1;
};

export const statusLabel = (status: string): string => RUBRIC_STATUSES.find((entry) => entry.id === status)?.label ?? "Draft";

const studentsOf = (holder: { students?: unknown } | null | undefined): number =>
  Array.isArray(holder?.students) ? holder.students.length : 0;

/** Everything the cards and the session strip derive from the shared state, and the page's own operations. */
export function useHomeSetup() {
  const assessment = useAssessment();
  const store = useAssessmentStore();
  const { sessionMetadata, sharedRubric, classList, gradeBook } = assessment;
  const project = useProject();
  const controller = useAssignmentController();
  const rubrics = useProjectRubrics();
  const program = useProgramPolicy();

  const projectMode = project.isProject;
  const active = controller.active;
  const gradeItems: GradeItem[] = gradeBook?.projects ?? [];
  const selectedId = gradeBook?.metadata?.selectedProjectId ?? null;
  const linkedItem = gradeItems.find((item) => item.id === selectedId) ?? null;
  const suggestedItem =
    (active !== null ? matchGradeItemForAssignment(gradeItems, active) : null) ?? findGradeItemForSession(gradeItems, sessionMetadata);
  const openItem = rubrics.rubrics.find((item) => item.id === rubrics.openId) ?? null;
  const rubricChoices: LibraryRubric[] = rubrics.rubrics.filter((item) => item.status !== "archived" || item.id === rubrics.openId);
  const summary = rubricHasContent(sharedRubric) ? rubricSummary(sharedRubric) : null;
  const ownTitle = sharedRubric?.assignmentInfo.title.trim() ?? "";
  const rubricTitle = ownTitle !== "" ? ownTitle : summary !== null && summary.criteria > 0 ? "Untitled rubric" : "";
  const libraryCopy = rubrics.sessionRubricUnsaved ? (rubricChoices.find((item) => titleKey(item.name) === titleKey(rubricTitle)) ?? null) : null;
  const assignmentRubric = active !== null ? matchRubricForAssignment(rubricChoices, active) : null;

  const checklist = setupChecklist({ sessionMetadata, sharedRubric, classList, gradeBook, programType: program.programType }).map((item) =>
    item.id === "project" && projectMode ? { ...item, label: "Assignment", done: active !== null } : item,
  );

  // The grade book as it is now: after the wizard it may have been replaced meanwhile.
  const currentBook = (): Gradebook | null => store.get().work.gradeBook;

  // The linked item is remembered for the next session; the settings are not the session's work.
  const rememberLink = (item: GradeItem | null): void => {
    if (item === null) settingsStore.removeItem(SETTING.selectedProjectId);
    else settingsStore.setItem(SETTING.selectedProjectId, item.id);
  };

  const linkGradeItem = (item: GradeItem | null): void => {
    rememberLink(item);
    store.updateWork((work) => acts.linkGradeItem(work, item));
  };

  /** Stores an act that may add and link an item, in one write. */
  const takeNewItem = ({ work, answer }: Outcome<GradeItem | null>): void => {
    if (answer !== null) rememberLink(answer);
    store.updateWork(() => work);
  };
  const addGradeItem = (name: string): void => takeNewItem(acts.addGradeItem(store.get().work, name, new Date()));
  const editAssignment = (fields: acts.AssignmentFields): void => store.updateWork((work) => acts.editAssignment(work, fields));

  const newAssignment = async (): Promise<void> => {
    const suggestion = `${sessionMetadata.assignmentLetter}${sessionMetadata.assignmentNumber + 1}: `;
    if (projectMode) {
      const made = (await controller.createNew(suggestion)) as { letter?: string; number?: number; name?: string } | null | undefined;
      if (made !== null && made !== undefined && typeof made === "object" && currentBook() !== null) {
        addGradeItem(sessionTitle({ assignmentLetter: made.letter ?? "", assignmentNumber: made.number ?? 1, sessionName: made.name ?? "" }));
      }
      return;
    }
    const answer = await promptText('Name for the new project (e.g. "A2: Walk Cycle")', suggestion);
    if (answer === null || answer.trim() === "") return;
    takeNewItem(acts.nameNewProject(store.get().work, answer.trim(), new Date()));
  };

  const saveGradebookToProject = async (): Promise<void> => {
    const book: Gradebook | null = gradeBook;
    if (book === null || project.path === null) return;
    const contents = jsonText(book, 2);
    try {
      const source = book.metadata?.sourcePath;
      const same = typeof source === "string" ? project.contents.gradebooks.find((entry) => samePath(entry.path, source)) : undefined;
      if (same !== undefined) {
        await writeProjectFile(project.path, same.path, contents);
        await project.refresh();
        await showMessage(`Saved the gradebook to ${same.path}.`, "info");
        return;
      }
      const name = gradebookSaveName(book);
      const taken = takenProjectFile(project.contents.gradebooks, "Gradebooks", name);
      if (taken !== null) {
        if (!(await confirmDialog(`"${name}" is already in the project folder. Replace it?`, { okLabel: "Replace" }))) return;
        // The replaced file is kept in the project's history first.
        await keepProjectFileVersion(project.path, taken.path);
      }
      const written = await saveToProject(project.path, "gradebooks", name, contents);
      await project.refresh();
      await showMessage(`Saved the gradebook to ${written}.`, "info");
    } catch (error) {
      await showMessage(toErrorText(error), "error");
    }
  };

  return {
    assessment,
    project,
    controller,
    rubrics,
    program,
    projectMode,
    active,
    gradeItems,
    linkedItem,
    suggestedItem,
    openItem,
    rubricChoices,
    summary,
    rubricTitle,
    libraryCopy,
    assignmentRubric,
    checklist,
    linkGradeItem,
    addGradeItem,
    editAssignment,
    newAssignment,
    saveGradebookToProject,
  };
}

export type HomeSetup = ReturnType<typeof useHomeSetup>;

interface SetupCardProps {
  step: number;
  tone: "assignment" | "rubric" | "class" | "program";
  icon: ReactNode;
  title: string;
  done: boolean;
  summary: string;
  children?: ReactNode;
  actions?: ReactNode;
}

export function SetupCard({ step, tone, icon, title, done, summary, children, actions }: SetupCardProps) {
  return (
    <section className={`qz-home-card qz-home-setup-card${done ? " is-done" : ""}`} data-tone={tone} aria-label={title}>
      <div className="qz-home-card-head">
        <span className={`qz-home-step${done ? " is-done" : ""}`} role="img" title={done ? "Set" : "Not set"} aria-label={done ? "Set" : `Step ${step}, not set`}>
          {done ? <Check size={14} strokeWidth={3} aria-hidden="true" /> : step}
        </span>
        <span className="qz-home-card-icon" aria-hidden="true">
          {icon}
        </span>
        <div>
          <h2 className="qz-home-card-title">{title}</h2>
          <p className="qz-home-note">{summary}</p>
        </div>
      </div>
      <div className="qz-home-card-body">{children}</div>
      {actions !== undefined && <div className="qz-home-card-actions">{actions}</div>}
    </section>
  );
}

function GradeItemLink({ setup }: { setup: HomeSetup }) {
  const { gradeItems, linkedItem, suggestedItem, assessment } = setup;
  const hasName = assessment.sessionMetadata.sessionName.trim() !== "";
  return (
    <div className="qz-home-fields">
      <label className="qz-home-field qz-home-grow">
        <span>Gradebook column</span>
        <select
          className="qz-home-input"
          value={linkedItem?.id ?? ""}
          onChange={(event) => setup.linkGradeItem(gradeItems.find((item) => item.id === event.target.value) ?? null)}
        >
          <option value="">Not linked</option>
          {gradeItems.map((item) => (
            <option key={item.id} value={item.id}>
              {textOf(item.name)} {"\u00b7"} {textOf(item.weight)}%
            </option>
          ))}
        </select>
      </label>
      {linkedItem !== null && suggestedItem !== null && suggestedItem.id !== linkedItem.id && (
        <button type="button" className="qz-btn qz-btn-sm qz-home-inline-btn" onClick={() => setup.linkGradeItem(suggestedItem)}>
          Use {"\u201c"}
          {textOf(suggestedItem.name)}
          {"\u201d"}
        </button>
      )}
      {linkedItem === null && hasName && suggestedItem !== null && (
        <button type="button" className="qz-btn qz-btn-sm qz-home-inline-btn" onClick={() => setup.linkGradeItem(suggestedItem)}>
          Link to {"\u201c"}
          {textOf(suggestedItem.name)}
          {"\u201d"}
        </button>
      )}
      {linkedItem === null && hasName && suggestedItem === null && (
        <button type="button" className="qz-btn qz-btn-sm qz-home-inline-btn" onClick={() => setup.addGradeItem(sessionTitle(assessment.sessionMetadata))}>
          Add to gradebook
        </button>
      )}
    </div>
  );
}

export function AssignmentCard({ setup }: { setup: HomeSetup }) {
  const { projectMode, controller, active, assessment, checklist } = setup;
  const { sessionMetadata, gradeBook, setActiveTab } = assessment;
  const assignments = controller.assignments;
  const assignmentRubricMissing = active !== null && active.rubric === null && setup.assignmentRubric === null;
  const versions = active?.sessions.length ?? 0;
  const facts =
    active === null
      ? ""
      : [dueLabel(active.details) && `Due ${dueLabel(active.details)}`, weightLabel(active.details) && `${weightLabel(active.details)} of the grade`, `${versions === 0 ? "No" : versions} saved ${versions === 1 ? "version" : "versions"}`]
          .filter(Boolean)
          .join(" \u00b7 ");
  return (
    <SetupCard
      step={1}
      tone="assignment"
      icon={<ClipboardList size={18} />}
      title={projectMode ? "Assignment" : "Project"}
      done={checklist[0]?.done ?? false}
      summary={
        projectMode
          ? "What you are grading. Sets the rubric and where versions are saved."
          : "What you are grading. Its code and name go on exports and the gradebook."
      }
      actions={
        <>
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => void setup.newAssignment()}>
            {projectMode ? "New assignment\u2026" : "New project\u2026"}
          </button>
          {projectMode && (
            <button type="button" className="qz-btn qz-btn-sm" onClick={() => setActiveTab("assignment-library")}>
              Assignments
            </button>
          )}
          <button type="button" className="qz-btn qz-btn-sm" title="Open the Assignment Details page" onClick={() => setActiveTab("assignment-prompt-generator")}>
            Details
          </button>
        </>
      }
    >
      {projectMode ? (
        <>
          <label className="qz-home-field">
            <span className="qz-visually-hidden">Assignment</span>
            <select
              className="qz-home-input"
              aria-label="Assignment"
              value={active?.path ?? ""}
              onChange={(event) => void controller.activate(assignments.find((entry) => entry.path === event.target.value) ?? null)}
            >
              <option value="">{assignments.length === 0 ? "No assignments yet" : "Choose an assignment\u2026"}</option>
              {assignments.map((entry) => (
                <option key={entry.path} value={entry.path}>
                  {assignmentCode(entry)} {"\u00b7"} {entry.name}
                  {dueLabel(entry.details) !== "" ? ` \u00b7 due ${dueLabel(entry.details)}` : ""}
                </option>
              ))}
            </select>
          </label>
          {active !== null ? (
            <div className="qz-home-current">
              <div className="qz-home-current-name">
                {assignmentCode(active)} {active.name}
                {assignmentRubricMissing && (
                  <span className="qz-pill tone-warn" title="No rubric is kept with this assignment, and none in the Rubrics library has its name">
                    No rubric
                  </span>
                )}
              </div>
              {facts !== "" && <div className="qz-home-current-meta">{facts}</div>}
              {active.description !== "" && <div className="qz-home-current-desc">{active.description}</div>}
            </div>
          ) : (
            <p className="qz-home-note">
              {assignments.length === 0
                ? "Make one with New assignment, or save Assignment Details pages as JSON into the project\u2019s Assignments folder and they appear here."
                : "Choose the assignment you are grading. Choosing one loads no marks; open one of its saved versions for that."}
            </p>
          )}
        </>
      ) : (
        <div className="qz-home-fields">
          <label className="qz-home-field qz-home-w-letter">
            <span>Letter</span>
            <select
              className="qz-home-input"
              value={sessionMetadata.assignmentLetter}
              onChange={(event) => setup.editAssignment({ assignmentLetter: event.target.value })}
            >
              {LETTERS.map((letter) => (
                <option key={letter}>{letter}</option>
              ))}
            </select>
          </label>
          <label className="qz-home-field qz-home-w-number">
            <span>Number</span>
            <NumberField
              className="qz-home-input"
              min={1}
              value={sessionMetadata.assignmentNumber}
              parse={assignmentNumberOf}
              onValue={(assignmentNumber) => setup.editAssignment({ assignmentNumber })}
            />
          </label>
          <label className="qz-home-field qz-home-grow">
            <span>Project name</span>
            <input
              className="qz-home-input"
              type="text"
              placeholder="e.g. Bouncing Ball"
              value={sessionMetadata.sessionName}
              onChange={(event) => setup.editAssignment({ sessionName: event.target.value })}
            />
          </label>
        </div>
      )}
      {gradeBook !== null ? (
        <GradeItemLink setup={setup} />
      ) : (
        !projectMode && <p className="qz-home-note">Set up a gradebook (step 3) to choose from its projects and send grades to the right column.</p>
      )}
    </SetupCard>
  );
}

export function RubricCard({ setup }: { setup: HomeSetup }) {
  const { project, rubrics, summary, rubricTitle, openItem, libraryCopy, assignmentRubric, rubricChoices, active, checklist, assessment } = setup;
  const fileInput = useRef<HTMLInputElement>(null);
  const inLibrary = !rubrics.sessionRubricUnsaved;
  const open = (id: string): void => void rubrics.openRubric(id, { stay: true });
  let pill: ReactNode = null;
  if (summary !== null) {
    if (openItem !== null) pill = <span className="qz-pill tone-neutral">{statusLabel(openItem.status)}</span>;
    else if (libraryCopy !== null)
      pill = (
        <span className="qz-pill tone-warn" title="A copy saved with this session; the library rubric may have changed since">
          Session copy
        </span>
      );
    else if (!inLibrary) pill = <span className="qz-pill tone-warn">{project.path !== null ? "Not in project" : "Not in library"}</span>;
  }
  const empty = rubricChoices.length === 0;
  return (
    <SetupCard
      step={2}
      tone="rubric"
      icon={<BookOpen size={18} />}
      title="Rubric"
      done={checklist[1]?.done ?? false}
      summary={project.name !== null ? `What you grade with, from ${project.name}\u2019s rubrics.` : "What you grade with, from your rubric library."}
      actions={
        <>
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => void rubrics.createRubric()}>
            New rubric{"\u2026"}
          </button>
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => fileInput.current?.click()}>
            Upload JSON{"\u2026"}
          </button>
          <input
            ref={fileInput}
            type="file"
            accept="application/json,.json"
            hidden
            data-testid="home-rubric-file"
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = "";
              if (file !== undefined) void rubrics.importRubricFiles([file], { openFirst: true });
            }}
          />
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => assessment.setActiveTab("rubric-library")}>
            Rubrics
          </button>
        </>
      }
    >
      {summary !== null ? (
        <div className="qz-home-current">
          <div className="qz-home-current-name">
            {rubricTitle} {pill}
          </div>
          <div className="qz-home-current-meta">
            {criteriaCount(summary.criteria)} {"\u00b7"} {plural(summary.levels, "level")} {"\u00b7"} {plural(summary.points, "point")}
            {summary.groups > 0 ? ` \u00b7 ${plural(summary.groups, "group")}` : ""}
          </div>
          <div className="qz-home-links">
            <button type="button" className="qz-link-btn" onClick={() => assessment.setActiveTab("rubric-creator")}>
              Edit in Rubric Builder
            </button>
            {active !== null && assignmentRubric !== null && assignmentRubric.id !== rubrics.openId && (
              <button type="button" className="qz-link-btn" onClick={() => open(assignmentRubric.id)}>
                Use {assignmentCode(active)}
                {"\u2019"}s rubric, {"\u201c"}
                {assignmentRubric.name}
                {"\u201d"}
              </button>
            )}
            {libraryCopy !== null && libraryCopy.id !== assignmentRubric?.id && (
              <button type="button" className="qz-link-btn" onClick={() => open(libraryCopy.id)}>
                Use the library{"\u2019"}s {"\u201c"}
                {libraryCopy.name}
                {"\u201d"}
              </button>
            )}
            {!inLibrary && libraryCopy === null && (
              <button type="button" className="qz-link-btn" onClick={() => rubrics.saveSessionRubric()}>
                {project.name !== null ? `Save to ${project.name}` : "Save to library"}
              </button>
            )}
          </div>
        </div>
      ) : (
        <p className="qz-home-note">No rubric in this session yet.</p>
      )}
      <label className="qz-home-field">
        <span>{summary !== null ? "Switch rubric" : project.name !== null ? `Rubrics in ${project.name}` : "Load from library"}</span>
        <select
          className="qz-home-input"
          value=""
          disabled={empty}
          onChange={(event) => {
            if (event.target.value !== "") open(event.target.value);
          }}
        >
          <option value="">{empty ? (project.path !== null ? "No rubrics in the project yet" : "Your library is empty") : "Choose a rubric\u2026"}</option>
          {rubricChoices.map((item) => (
            <option key={item.id} value={item.id}>
              {item.name} {"\u00b7"} {statusLabel(item.status)}
            </option>
          ))}
        </select>
      </label>
    </SetupCard>
  );
}

export function ClassCard({ setup, loaders }: { setup: HomeSetup; loaders: ProjectLoaders }) {
  const { project, projectMode, checklist, assessment } = setup;
  const { classList, gradeBook, setActiveTab } = assessment;
  const course = classList?.courseMetadata ?? gradeBook?.metadata ?? {};
  const className = [course.courseCode, course.courseName].map((value) => stringOf(value).trim()).filter(Boolean).join(" \u2013 ");
  const classDetail = [course.section, course.term].map((value) => stringOf(value).trim()).filter(Boolean).join(" \u00b7 ");
  const listStudents = studentsOf(classList);
  const bookStudents = studentsOf(gradeBook);
  const students = listStudents > 0 ? listStudents : bookStudents;
  const progress = classList !== null && listStudents > 0 ? gradingProgressSummary(classList) : null;
  const items = gradeBook?.projects.length ?? 0;
  const source = gradeBook?.metadata?.sourcePath;
  const sourceName = typeof source === "string" && source !== "" ? (source.split(/[/\\]/).pop() ?? source) : null;
  const placeholder = `From ${project.name ?? "the project"}\u2026`;
  return (
    <SetupCard
      step={3}
      tone="class"
      icon={<Users size={18} />}
      title="Class and gradebook"
      done={checklist[2]?.done ?? false}
      summary="Who you are grading, and where their marks go."
      actions={
        <>
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => setActiveTab("class-manager")}>
            {classList === null ? "Import class list\u2026" : "Class Manager"}
          </button>
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => setActiveTab("gradebook")}>
            {gradeBook === null ? "Set up gradebook\u2026" : "Grade Book"}
          </button>
          {projectMode && bookStudents > 0 && (
            <button type="button" className="qz-btn qz-btn-sm" title="Save the gradebook to the project folder" onClick={() => void setup.saveGradebookToProject()}>
              Save gradebook
            </button>
          )}
        </>
      }
    >
      <dl className="qz-home-facts">
        <div>
          <dt>Class</dt>
          <dd>
            {className === "" ? "No class list" : className}
            {classDetail !== "" && <span className="qz-home-value">{classDetail}</span>}
          </dd>
        </div>
        <div>
          <dt>Students</dt>
          <dd data-testid="home-student-count">
            {students > 0 ? students : "\u2014"}
            {progress !== null && (
              <span className="qz-home-value">
                {progress.completed} graded ({progress.percentage}%)
              </span>
            )}
          </dd>
        </div>
        <div>
          <dt>Gradebook</dt>
          <dd>
            {gradeBook === null ? "Not set up" : plural(items, "project")}
            {gradeBook !== null && <span className="qz-home-value">{plural(bookStudents, "student")}</span>}
            {sourceName !== null && (
              <span className="qz-home-value" title={String(source)}>
                From {sourceName}
              </span>
            )}
          </dd>
        </div>
      </dl>
      {project.path !== null && listStudents === 0 && project.contents.classLists.length > 1 && (
        <p className="qz-home-note">
          {project.name} has {project.contents.classLists.length} class lists. Choose the one for this grading session.
        </p>
      )}
      {project.path !== null ? (
        <div className="qz-home-fields">
          <ProjectFilePicker label="Load a class list" files={project.contents.classLists} placeholder={placeholder} onPick={(file) => void loaders.loadClassList(file)} />
          <ProjectFilePicker label="Load a gradebook" files={project.contents.gradebooks} placeholder={placeholder} onPick={(file) => void loaders.loadGradebook(file)} />
        </div>
      ) : (
        <p className="qz-home-note">Each saved session keeps its own class list and gradebook. To switch class, open that class{"\u2019"}s saved session.</p>
      )}
    </SetupCard>
  );
}

export function ProgramCard({ setup }: { setup: HomeSetup }) {
  const { program, checklist, assessment } = setup;
  const chosen = program.programType !== "";
  return (
    <SetupCard
      step={4}
      tone="program"
      icon={<GraduationCap size={18} />}
      title="Program level"
      done={checklist[3]?.done ?? false}
      summary="Sets the grading scale and pass mark."
      actions={
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => assessment.setActiveTab("policy-manager")}>
          Policy Manager
        </button>
      }
    >
      <div className="qz-home-fields">
        <label className="qz-home-field qz-home-grow">
          <span>Program</span>
          <select className="qz-home-input" value={program.programType} onChange={(event) => program.setProgram(event.target.value)}>
            {!chosen && <option value="">Choose a program level{"\u2026"}</option>}
            {PROGRAM_TYPES.map((type) => (
              <option key={type}>{type}</option>
            ))}
          </select>
        </label>
        <div className="qz-home-field qz-home-grow">
          <span>Grading policy</span>
          <span className="qz-home-value">{program.policy !== null ? program.policy.name : chosen ? "No policy for this program" : "\u2014"}</span>
        </div>
      </div>
      {!chosen && <p className="qz-home-note">Until you choose, grades use the Degree scale.</p>}
    </SetupCard>
  );
}
