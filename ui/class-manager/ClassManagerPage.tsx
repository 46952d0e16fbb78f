// The Class Manager: the roster with each student's status, the class list's
// import and reload, finalising and unlocking grades, batch grading and the
// class exports. Everything it changes lives in the shared session.

import { Calculator, CheckCircle2, Clock, FileDown, LoaderCircle, Upload } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type DragEvent } from "react";

import { openCalculator } from "../foundation/tools/openCalculator";
import { CLASS_LIST_ACCEPT, CLASS_LIST_TYPES_TEXT, isClassListFileName } from "../foundation/model/class-list/classListFileTypes";
import { NO_STUDENTS } from "../foundation/model/class-list/classListReader";
import { loadClassListInto } from "../foundation/assessment/classListLoading";
import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import { showMessage } from "../foundation/bridge/messages";
import { ActionButton, DropdownMenu, MoreMenu, PageActions } from "../foundation/controls";
import { saveExport } from "../foundation/downloads/downloadBridge";
import type { ClassList, Student } from "../foundation/model/class-list/classListTypes";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { printHtml } from "../foundation/reports/printHtml";
import { normalizeProgramType } from "../foundation/policies/gradingScales";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import { usePolicyCache, usePolicyList, useResolvedPolicy } from "../foundation/policies/gradingQueries";
import { PROGRAM_TYPES } from "../foundation/policies/gradingTypes";
import { Dialog } from "../foundation/controls/Dialog";
import { useRowWindow } from "../foundation/controls/useRowWindow";
import { classGradesCsv, classReportHtml, classRows, csvFileName, htmlFileName, printedClassReportHtml, type ExportSession } from "./classExports";
import { takeOutcome } from "../foundation/assessment/outcome";
import { chooseClassProgram, progressInStep } from "./classManagerActs";
import { batchStartedMessage, classGradingCounts, rowState, studentCount } from "./classRoster";
import { reloadRosterFile, type ReloadResult } from "./rosterReloadFile";
import { exportStudentReport } from "../foundation/reports/studentReport";
import "./classManager.css";
import { textOf } from "../foundation/json/jsonValue";

const STATUS_MS = 3000;
const NOT_EXCEL = `Only Excel workbooks (${CLASS_LIST_TYPES_TEXT}) are read.`;

type ImportStatus = "" | "processing" | "success" | "error";
const STATUS_TEXT: Record<ImportStatus, string> = {
  "": "",
  processing: "\ud83d\udcca Processing Excel file...",
  success: "\u2705 Excel file imported successfully!",
  error: "\u2717 Error importing Excel file. Please check format and try again.",
};

/** Stands in for roster rows that are not drawn. */
function RosterSpacer({ height }: { height: number }) {
  return (
    <tr className="cm-spacer" aria-hidden="true">
      <td colSpan={7} style={{ height }} />
    </tr>
  );
}

export function ClassManagerPage() {
  const session = useAssessment();
  const store = useAssessmentStore();
  const {
    classList, gradingSession, pauseGrading, resumeGrading, initializeGradingSession, openStudentForGrading, getGradeStatus,
    finalizeStudent, unlockGrade, loadDraft, loadFinalGrade, resetGradingState, sharedRubric, gradingData,
    updateCourseInfo, reloadRoster, setActiveTab, getEffectiveLatePolicy,
  } = session;

  const [status, setStatus] = useState<ImportStatus>("");
  // Why the last first import failed, with the file's name; it stays until the next file is chosen.
  const [failure, setFailure] = useState("");
  const [dragging, setDragging] = useState(false);
  const [reloading, setReloading] = useState(false);
  const [reloadResult, setReloadResult] = useState<ReloadResult | null>(null);
  const [confirmReset, setConfirmReset] = useState(false);
  const [overviewOpen, setOverviewOpen] = useState(() => settingsStore.getItem(SETTING.classOverviewOpen) === "true");
  const firstInput = useRef<HTMLInputElement>(null);
  const reloadInput = useRef<HTMLInputElement>(null);
  const statusTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(statusTimer.current), []);

  const { policies, loading } = usePolicyList({ isActive: true });
  const storedType = gradingPolicyService.getCurrentProgramTypeSelection();
  const programType =
    normalizeProgramType(textOf(classList?.courseMetadata?.programType)) ??
    normalizeProgramType(storedType) ??
    Object.keys(gradingPolicyService.getProgramPolicyDefaults())[0] ??
    "Degree";
  const policy = useResolvedPolicy(programType);
  // The other program types' policies are fetched ahead, so choosing one shows its card at once.
  const { prefetchPolicyForProgram } = usePolicyCache();
  useEffect(() => {
    for (const type of PROGRAM_TYPES) if (type !== programType) void prefetchPolicyForProgram(type);
  }, [programType, prefetchPolicyForProgram]);
  const programChoices = useMemo(
    () => gradingPolicyService.getSupportedProgramTypes().filter((choice) => policies.some((entry) => entry.associatedProgramTypes.includes(choice.value))),
    [policies],
  );

  const counts = classGradingCounts(classList, getGradeStatus);
  const students = classList?.students ?? [];
  // A long roster draws the rows in and near view, so a visit costs what is shown, not the class.
  const rosterBody = useRef<HTMLTableSectionElement>(null);
  const rosterBox = useRef<HTMLDivElement>(null);
  const drawn = useRowWindow(students.length, rosterBody, rosterBox, null);

  const flash = (next: ImportStatus): void => {
    setStatus(next);
    window.clearTimeout(statusTimer.current);
    statusTimer.current = window.setTimeout(() => setStatus(""), STATUS_MS);
  };

  // The error line is the only account of a failed import, so it does not time out.
  const failWith = (file: File, reason: string): void => {
    window.clearTimeout(statusTimer.current);
    setStatus("error");
    setFailure(`"${file.name}": ${reason}`);
  };

  const importFirst = async (file: File | undefined): Promise<void> => {
    if (file === undefined) return;
    setFailure("");
    if (!isClassListFileName(file.name)) {
      failWith(file, NOT_EXCEL);
      return;
    }
    window.clearTimeout(statusTimer.current);
    setStatus("processing");
    const load = await loadClassListInto(store, file, { course: "sheet" });
    if (load.loaded) flash("success");
    // The page's own line for a sheet without students ends as a sentence.
    else failWith(file, load.error === NO_STUDENTS ? `${NO_STUDENTS}.` : (load.error ?? ""));
  };

  const reload = async (file: File | undefined): Promise<void> => {
    if (file === undefined || classList === null) return;
    setReloading(true);
    try {
      setReloadResult(await reloadRosterFile(file, reloadRoster, classList.students.length));
    } finally {
      setReloading(false);
      if (reloadInput.current !== null) reloadInput.current.value = "";
    }
  };

  const finalize = (student: Student): void => {
    finalizeStudent({ studentId: student.id, programType, moveOn: false });
  };

  const unlock = (student: Student): void => void unlockGrade(student.id);

  const openStudent = (student: Student): void => openStudentForGrading(student, { assignmentFromRubric: true });

  const startBatch = (): void => {
    if (classList === null || classList.students.length === 0) {
      void showMessage("No students available for grading.");
      return;
    }
    if (sharedRubric === null) {
      void showMessage("Please load a rubric before starting batch grading.");
      return;
    }
    initializeGradingSession(classList);
    setActiveTab("grading-tool");
    void showMessage(batchStartedMessage(classList, sharedRubric, textOf(gradingData.course.evaluator)));
  };

  const exportSession = (list: ClassList): ExportSession => ({
    classList: list,
    rubric: sharedRubric,
    statusOf: getGradeStatus,
    recordOf: (id, gradeStatus) => (gradeStatus === "final" ? loadFinalGrade(id) : loadDraft(id)),
    policyFor: getEffectiveLatePolicy,
    programType,
  });

  /** The progress brought in step first, as every class export does. */
  const preparedRows = async (): Promise<{ list: ClassList; rows: ReturnType<typeof classRows> } | null> => {
    const list = takeOutcome(store, (work) => progressInStep(work, new Date()));
    if (list === null) return null;
    await new Promise((resolve) => window.setTimeout(resolve, 100));
    return { list, rows: classRows(exportSession(list)) };
  };

  const exportCsv = async (): Promise<void> => {
    const prepared = await preparedRows();
    if (prepared === null) return;
    await saveExport(new Blob([classGradesCsv(prepared.rows)], { type: "text/csv" }), csvFileName(prepared.list, new Date()));
  };
  const exportHtml = async (): Promise<void> => {
    const prepared = await preparedRows();
    if (prepared === null) return;
    await saveExport(new Blob([classReportHtml(prepared.list, sharedRubric, prepared.rows)], { type: "text/html" }), htmlFileName(prepared.list));
  };
  const printClass = async (): Promise<void> => {
    const prepared = await preparedRows();
    if (prepared === null) return;
    printHtml(printedClassReportHtml(prepared.list, sharedRubric, prepared.rows, new Date()));
  };

  const exportStudent = (student: Student): void =>
    void exportStudentReport({ classList, rubric: sharedRubric, studentId: student.id, status: getGradeStatus(student.id), load: (gradeStatus) => (gradeStatus === "final" ? loadFinalGrade(student.id) : loadDraft(student.id)), policyFor: getEffectiveLatePolicy });

  const toggleOverview = (): void => {
    const next = !overviewOpen;
    setOverviewOpen(next);
    settingsStore.setItem(SETTING.classOverviewOpen, next ? "true" : "false");
  };

  const chooseProgram = (value: string): void => {
    gradingPolicyService.setCurrentProgramTypeSelection(takeOutcome(store, (work) => chooseClassProgram(work, value)));
  };

  const onDrop = (event: DragEvent<HTMLDivElement>): void => {
    event.preventDefault();
    setDragging(false);
    const files = [...event.dataTransfer.files];
    void importFirst(files.find((file) => isClassListFileName(file.name)) ?? files[0]);
  };

  if (classList === null) {
    return (
      <section className="qz-page class-manager" data-page="class-manager" aria-label="Class Manager">
        <input ref={firstInput} type="file" accept={CLASS_LIST_ACCEPT} hidden data-testid="class-list-file" onChange={(event) => void importFirst(event.target.files?.[0])} />
        <div className="cm-import">
          <h2>Import Student List</h2>
          <p>Upload your Excel file to get started</p>
          <div
            className={`cm-drop${dragging ? " cm-drop-over" : ""}`}
            onDragOver={(event) => {
              event.preventDefault();
              setDragging(true);
            }}
            onDragLeave={() => setDragging(false)}
            onDrop={onDrop}
            onClick={() => firstInput.current?.click()}
          >
            <Upload size={32} aria-hidden="true" />
            <strong>Drop your Excel file here</strong>
            <span>or click to browse and select your student roster</span>
            <button type="button" className="qz-btn qz-btn-primary" onClick={(event) => { event.stopPropagation(); firstInput.current?.click(); }}>
              Choose Excel File
            </button>
          </div>
          <p className={`cm-status cm-status-${status || "idle"}`} role={status === "error" ? "alert" : "status"} data-testid="class-import-status">
            {STATUS_TEXT[status]}
            {status === "error" && failure !== "" && <span className="cm-status-reason">{failure}</span>}
          </p>
        </div>
        <div className="cm-cards">
          <div className="cm-card">
            <h3>Excel Format Requirements</h3>
            <h4>Required Columns</h4>
            <ul><li>ID</li><li>Name</li><li>Email</li></ul>
            <h4>Optional Columns</h4>
            <ul><li>Program</li><li>Campus</li><li>Level</li><li>Status</li></ul>
            <p><strong>File types:</strong> {CLASS_LIST_TYPES_TEXT}</p>
            <p><strong>Headers:</strong> First row should contain column names</p>
          </div>
          <div className="cm-card">
            <h3>Pro Tips</h3>
            <ul>
              <li>Include all required columns for best results</li>
              <li>Ensure email addresses are properly formatted</li>
              <li>Remove any empty rows or columns</li>
            </ul>
          </div>
          <div className="cm-card">
            <h3>Need Help?</h3>
            <p>Download our sample template to ensure your Excel file is formatted correctly.</p>
            <a className="qz-btn" href="/Example-Class-List.xlsx" download="Example-Class-List.xlsx">
              Download Sample Template
            </a>
          </div>
        </div>
      </section>
    );
  }

  const meta = classList.courseMetadata ?? {};
  const programShown = textOf(meta.programType) || "degree";
  const active = gradingSession.active;
  const index = gradingSession.currentStudentIndex;
  const professorShown = textOf(gradingData.course.instructor) || textOf(meta.instructor) || textOf(meta.professors);

  return (
    <section className="qz-page class-manager" data-page="class-manager" aria-label="Class Manager">
      <input ref={reloadInput} type="file" accept={CLASS_LIST_ACCEPT} hidden data-testid="class-list-reload" onChange={(event) => void reload(event.target.files?.[0])} />
      <PageActions>
        <DropdownMenu
          label="Export"
          icon={FileDown}
          items={[
            { label: "Class grades as CSV\u2026", onClick: () => void exportCsv() },
            { label: "Class grades as HTML\u2026", onClick: () => void exportHtml() },
            { label: "Print class grades / PDF\u2026", onClick: () => void printClass() },
          ]}
        />
        <ActionButton icon={Calculator} onClick={() => openCalculator(setActiveTab, "what-if")}>
          What-if calculator
        </ActionButton>
        <MoreMenu
          items={[
            { label: reloading ? "Reloading class list\u2026" : "Reload class list from Excel\u2026", disabled: reloading, onClick: () => reloadInput.current?.click() },
            { separator: true },
            { label: "Reset grading status\u2026", danger: true, disabled: students.length === 0, onClick: () => setConfirmReset(true) },
          ]}
        />
      </PageActions>

      <div className="cm-overview" aria-label="Course & grading overview">
        <div className="cm-overview-bar">
          <button type="button" className="qz-icon-button cm-toggle" aria-expanded={overviewOpen} aria-label={overviewOpen ? "Hide course details" : "Show course details"} title={overviewOpen ? "Hide course details" : "Show course details"} onClick={toggleOverview}>
            {overviewOpen ? "\u25be" : "\u25b8"}
          </button>
          <div className="cm-fact"><span>Course</span><strong>{(textOf(meta.courseCode) || "N/A") + (textOf(meta.section) ? ` \u00b7 ${textOf(meta.section)}` : "")}</strong></div>
          <div className="cm-fact"><span>Program</span><strong>{programShown.charAt(0).toUpperCase() + programShown.slice(1)}</strong></div>
          <div className="cm-fact"><span>Students</span><strong>{students.length}</strong></div>
          <div className="cm-fact"><span>Final / draft</span><strong data-testid="cm-counts">{`${counts.final} / ${counts.draft}`}</strong></div>
          <div className="cm-fact">
            <span>Completion</span>
            <div className="cm-bar-row">
              <div className="cm-bar"><div style={{ width: `${counts.percentage}%` }} /></div>
              <strong>{`${counts.percentage}%`}</strong>
            </div>
          </div>
          <div className="cm-session">
            {active ? (
              <>
                <span>{`Grading student ${index + 1} of ${students.length}`}</span>
                <button type="button" className="qz-btn" onClick={pauseGrading}>Pause</button>
              </>
            ) : index > 0 ? (
              <>
                <span>{`Paused at student ${index + 1} of ${students.length}`}</span>
                <button type="button" className="qz-btn qz-btn-primary" onClick={resumeGrading}>Resume grading</button>
              </>
            ) : (
              <>
                <span>{sharedRubric !== null ? "Ready to grade" : "Load a rubric to begin"}</span>
                <button type="button" className="qz-btn qz-btn-primary" disabled={sharedRubric === null} onClick={startBatch}>Start batch grading</button>
              </>
            )}
          </div>
        </div>
        {overviewOpen && (
          <div className="cm-overview-body">
            <div>
              <h3>Course details</h3>
              <label className="cm-field">Course Professor<input className="qz-input" value={professorShown} onChange={(event) => updateCourseInfo("instructor", event.target.value)} /></label>
              <label className="cm-field">Course Evaluator<input className="qz-input" value={textOf(gradingData.course.evaluator)} onChange={(event) => updateCourseInfo("evaluator", event.target.value)} /></label>
            </div>
            <div>
              <h3>Program &amp; grading policy</h3>
              <label className="cm-field">
                Program Type:
                <select className="qz-input" value={programType} onChange={(event) => chooseProgram(event.target.value)}>
                  {/* The type the page applies stays listed when no active policy names it: a value without its option would show another type. */}
                  {!programChoices.some((choice) => choice.value === programType) && <option value={programType}>{programType}</option>}
                  {programChoices.map((choice) => <option key={choice.value} value={choice.value}>{choice.label}</option>)}
                </select>
              </label>
              {policy !== null && (
                <div className="cm-policy">
                  <h4>{`\ud83d\udccb Active Grading Policy: ${policy.name}`}</h4>
                  {policy.description !== "" && <p>{policy.description}</p>}
                  {policy.associatedProgramTypes.length > 0 && <p>{`Programs: ${policy.associatedProgramTypes.join(", ")}`}</p>}
                  <ul>
                    {policy.gradeScale.slice(0, 4).map((row) => (
                      <li key={`${row.alphaGrade}-${row.lowPercent}`}>
                        <strong>{row.alphaGrade}</strong> {row.highPercent ? `${row.lowPercent}% - ${row.highPercent}%` : `${row.lowPercent}%+`} {`GPA ${row.gradePoint}`}
                      </li>
                    ))}
                  </ul>
                  {policy.gradeScale.length > 4 && <p>{`...and ${policy.gradeScale.length - 4} more grades`}</p>}
                  <p className="cm-note">Class List Manager will apply this policy for the selected program type.</p>
                  <button type="button" className="qz-link-btn" onClick={() => { gradingPolicyService.setLastViewedPolicyId(policy.id); setActiveTab("policy-manager"); }}>
                    View full policy in Policy Manager
                  </button>
                </div>
              )}
              {loading && (
                <p className="cm-note">
                  <LoaderCircle size={13} className="qz-spin" aria-hidden="true" /> Loading grading policies...
                </p>
              )}
            </div>
          </div>
        )}
      </div>

      <h2 className="cm-roster-title">{`Student Roster (${studentCount(students.length)})`}</h2>
      <div className="cm-table-wrap" ref={rosterBox}>
        <table className="cm-roster" aria-rowcount={students.length + 1}>
          <thead>
            <tr><th>#</th><th>Status</th><th>Student ID</th><th>Name</th><th>Email</th><th>Program</th><th>Actions</th></tr>
          </thead>
          <tbody ref={rosterBody}>
            {drawn.before > 0 && <RosterSpacer height={drawn.before} />}
            {students.slice(drawn.start, drawn.end).map((student, offset) => {
              const position = drawn.start + offset;
              const grade = getGradeStatus(student.id);
              const state = rowState(classList.gradingProgress[position], grade);
              const current = active && position === index;
              return (
                // A list may name one id twice (both rows are kept), so the position keys the row.
                <tr key={position} data-student-id={student.id} aria-rowindex={position + 2} className={current ? "cm-current" : undefined}>
                  <td>{position + 1}</td>
                  <td>
                    {grade === "final" ? (
                      <span className="cm-badge cm-badge-final"><CheckCircle2 size={14} aria-hidden="true" /> Final</span>
                    ) : grade === "draft" ? (
                      <span className="cm-badge cm-badge-draft"><Clock size={14} aria-hidden="true" /> Draft</span>
                    ) : (
                      <span className="cm-badge cm-badge-none"><span className="cm-dot" aria-hidden="true" /> Not Started</span>
                    )}
                  </td>
                  <td>{student.id}</td>
                  <td>{student.name}</td>
                  <td>{student.email}</td>
                  <td>{student.program}</td>
                  <td>
                    <div className="cm-actions">
                    <button type="button" className="qz-btn qz-btn-sm" title={state === "final" ? "View grade details" : "Edit grade"} onClick={() => openStudent(student)}>
                      {state === "final" ? "View" : "Edit"}
                    </button>
                    {state === "draft" && (
                      <button type="button" className="qz-btn qz-btn-sm qz-btn-primary" title="Finalize draft grade" onClick={() => finalize(student)}>Finalize</button>
                    )}
                    <button type="button" className="qz-btn qz-btn-sm" title="Export individual grade report" onClick={() => exportStudent(student)}>Export</button>
                    {state === "final" && (
                      <button type="button" className="qz-btn qz-btn-sm" title="Unlock finalized grade for re-grading" onClick={() => unlock(student)}>Unlock</button>
                    )}
                    </div>
                  </td>
                </tr>
              );
            })}
            {drawn.after > 0 && <RosterSpacer height={drawn.after} />}
          </tbody>
        </table>
      </div>

      <div className="cm-summary" aria-label="Import Summary">
        <h3>Import Summary</h3>
        <div className="cm-fact"><span>File</span><strong>{textOf(classList.fileName)}</strong></div>
        <div className="cm-fact"><span>Import Date</span><strong>{classList.importTime ? new Date(classList.importTime).toLocaleDateString() : "\u2014"}</strong></div>
        <div className="cm-fact">
          <span>Data Quality</span>
          <div className="cm-bar-row">
            <div className="cm-bar"><div style={{ width: `${classList.validation?.validationScore ?? 0}%` }} /></div>
            <strong>{`${classList.validation?.validationScore ?? 0}%`}</strong>
          </div>
        </div>
        <div className="cm-fact"><span>Total Students</span><strong>{students.length}</strong></div>
      </div>

      {confirmReset && (
        <Dialog
          title="Reset Grading Status"
          role="alertdialog"
          onCancel={() => setConfirmReset(false)}
          buttons={[
            { label: "Cancel", onClick: () => setConfirmReset(false) },
            { label: "Confirm Reset", danger: true, primary: true, onClick: () => { resetGradingState(); setConfirmReset(false); } },
          ]}
        >
          <p>This will reset the grading status for all students in this class to Not Started.</p>
          <p>The drafts and final grades of this session are deleted.</p>
        </Dialog>
      )}
      {reloadResult !== null && (
        <Dialog title={reloadResult.success ? "Roster Reload Complete" : "Reload Failed"} onCancel={() => setReloadResult(null)} buttons={[{ label: "OK", primary: true, onClick: () => setReloadResult(null) }]}>
          <p data-testid="reload-message">{reloadResult.message}</p>
          {reloadResult.success && reloadResult.added.length + reloadResult.updated.length + reloadResult.missing.length > 0 && (
            <div className="cm-reload">
              <div className="cm-tiles">
                <div><strong>{reloadResult.added.length}</strong><span>Added</span></div>
                <div><strong>{reloadResult.updated.length}</strong><span>Updated</span></div>
                <div><strong>{reloadResult.total}</strong><span>Total Now</span></div>
              </div>
              {reloadResult.added.length > 0 && (<><h4>New Students Added:</h4><ul>{reloadResult.added.map((name, at) => <li key={at}>{name}</li>)}</ul></>)}
              {reloadResult.updated.length > 0 && (<><h4>Students Updated (info corrections):</h4><ul>{reloadResult.updated.map((name, at) => <li key={at}>{name}</li>)}</ul></>)}
              {reloadResult.missing.length > 0 && (
                <>
                  <h4>{`Students not in updated file (${reloadResult.missing.length}):`}</h4>
                  <p className="cm-note">These students were kept in the roster to preserve their existing grades.</p>
                  <ul>{reloadResult.missing.map((name, at) => <li key={at}>{name}</li>)}</ul>
                </>
              )}
            </div>
          )}
        </Dialog>
      )}
    </section>
  );
}
