// The Grading Tool page ("grading-tool"): one student at a time against the
// session's rubric, with levels, adjusted points and comments per criterion,
// the score under the late policy, drafts that save themselves, and
// Finalize & Next, which stores the final grade, writes it into the grade
// book's column and moves on through the class.
//
// The report, its exports and printing, overall feedback and the AI prompt,
// feedback media and feedback files sit in the places marked below.

import "./gradingTool.css";

import { ChevronLeft, ChevronRight, Users } from "lucide-react";
import { useCallback, useEffect, useMemo, useState, type MouseEvent } from "react";

import { isDraftNewerThanFinal } from "../../foundation/assessment/gradeOperations";
import { lateRulesFor } from "../../foundation/assessment/sessionScore";
import { useAct, useActEnabled } from "../../foundation/assessment/useAct";
import { useAssessment } from "../../foundation/assessment/useAssessment";
import { showMessage } from "../../foundation/bridge/messages";
import type { GradingData } from "../../foundation/model/grading-record/gradingRecordTypes";
import type { Rubric } from "../../foundation/model/rubric";
import { storedGradeColumn } from "../../foundation/persistence/gradeColumnSetting";
import { SETTING } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";
import { useSessionGuard } from "../gradebook/useSessionGuard";
import { SessionWarningDialog } from "../gradebook/GradebookDialogs";
import { CriteriaArea } from "./criteria/CriteriaArea";
import { normalizeCriteriaView, type CriteriaView } from "./criteria/criteriaViewModel";
import { DetailsPanel, pullCourseData } from "./details/DetailsPanel";
import { NoRubricScreen, SESSION_CLEARED_TEXT } from "./details/SessionScreens";
import { VideoLinks } from "./details/VideoLinks";
import { NO_SYNC } from "../../foundation/model/grading-record/gradeBookSync";
import * as ops from "../../foundation/model/grading-record/recordOperations";
import { gradingScore, letterOf, programTypeOf, withLateOutcome } from "../../foundation/model/grading-record/gradingScore";
import { BatchCard, ScoreSummary, SubmissionTiming } from "./side/SidePanels";
import { ExpandedEditorModal } from "./ExpandedEditorModal";
import { useExpandedEditor } from "./useExpandedEditor";
import { useCriterionHandlers } from "./useCriterionHandlers";
import { chooseColumnAct, finalizeAndNextAct, loadRubricAct, moveStudentAct, saveDraftAct } from "./gradingToolActs";
import { useGradeBookColumn } from "./useGradeBookColumn";
import { useStudentMove, type MoveResult } from "./useStudentMove";
import { useWorkingRecord } from "./useWorkingRecord";
import { useHeaderHeight } from "./useHeaderHeight";
import { useFeedbackPrompt } from "./ai/useFeedbackPrompt";
import { AiFeedbackCard, OverallFeedback } from "./ai/OverallFeedback";
import { OVERALL_SECTIONS_SETTING, readSectionSwitches, type SectionSwitches } from "./ai/scrub";
import { FeedbackFilesPanel } from "./media/FeedbackFilesPanel";
import { feedbackAttachments, type FeedbackAttachment } from "../../foundation/model/grading-record/mediaRecords";
import { PdfViewer } from "./media/PdfViewer";
import { ReportActions } from "./report/ReportActions";
import { stringOf } from "../../foundation/json/jsonValue";

export const PAGE_ID = "grading-tool";


function readSetting(key: string): string | null {
  try {
    return settingsStore.getItem(key);
  } catch {
    return null;
  }
}
function writeSetting(key: string, value: string): void {
  try {
    settingsStore.setItem(key, value);
  } catch (error) {
    console.error(`Unable to store ${key}`, error);
  }
}

function ProgressBar({ label, percent }: { label: string; percent: number }) {
  return (
    <div className="qz-grade-progress" role="group" aria-label={label}>
      <span className="qz-grade-progress-label">{`${label}: ${percent}%`}</span>
      <span className="qz-grade-progress-track" aria-hidden="true">
        <span className="qz-grade-progress-fill" style={{ width: `${percent}%` }} />
      </span>
    </div>
  );
}

export function GradingToolPage() {
  const session = useAssessment();
  const {
    sharedRubric: rubric,
    sharedCourseDetails,
    classList,
    gradingSession,
    currentStudent,
    setActiveTab,
    activeTab,
    getGradeStatus,
    gradingResetToken,
    sessionActive,
    gradeBook,
    assignmentPromptFormData,
  } = session;
  const { record, setRecord, followRecord, changeRecordOf, recordOf, edited, round, cancelDraft } = useWorkingRecord(session);
  const guard = useSessionGuard();
  const { choose: chooseColumn, items: gradeItems, shown: shownColumn } = useGradeBookColumn({ gradeBook, sharedCourseDetails, sharedRubric: rubric, gradingData: record });
  const shown = activeTab === PAGE_ID;
  const disabled = !sessionActive;
  const saveShownDraft = useAct(saveDraftAct);
  const moveStudent = useAct(moveStudentAct);
  const finalizeShown = useAct(finalizeAndNextAct);
  const openRubricFile = useAct(loadRubricAct);
  const canSave = useActEnabled(saveDraftAct);
  const canMove = useActEnabled(moveStudentAct);
  const canFinalize = useActEnabled(finalizeAndNextAct);
  const canChooseColumn = useActEnabled(chooseColumnAct);

  const [view, setView] = useState<CriteriaView>(() => normalizeCriteriaView(readSetting(SETTING.gradingCriteriaView)));
  const [activeCriterion, setActiveCriterion] = useState<string | null>(null);
  const [detailsOpen, setDetailsOpen] = useState(() => readSetting(SETTING.gradingDetailsOpen) === "true");
  const [bankVersion, setBankVersion] = useState(0);
  const [switches, setSwitches] = useState<SectionSwitches>(() => readSectionSwitches(readSetting(OVERALL_SECTIONS_SETTING)));
  const [pdfView, setPdfView] = useState<FeedbackAttachment | null>(null);

  const studentId = stringOf(currentStudent?.id);
  const courseCode = stringOf(record.course.code);
  const { currentLatePolicy, courseLatePolicies } = session;
  // The record is graded as Finalize and the exports grade it (sessionScore.ts).
  const lateRules = useMemo(
    () => lateRulesFor({ currentLatePolicy, courseLatePolicies, assignmentPromptFormData }, courseCode),
    [currentLatePolicy, courseLatePolicies, assignmentPromptFormData, courseCode],
  );
  const policy = lateRules.policy;
  const score = useMemo(() => gradingScore(rubric, record, lateRules), [rubric, record, lateRules]);
  const programType = programTypeOf(classList);
  const letter = letterOf(score, programType);
  // The prompt belongs to one student, one round of grading and the late policy it was made under.
  const feedbackPrompt = useFeedbackPrompt(
    () => ({ rubric, record, score, programType, switches }),
    `${studentId}|${String(gradingResetToken)}|${String(currentLatePolicy.id)}`,
  );

  // The late outcome follows the score.
  useEffect(() => {
    followRecord((current) => withLateOutcome(current, score));
  }, [score, followRecord]);

  // Every change the grader starts is for the student shown at the press,
  // also when it ends after the page moved on (a file read, an editor left open).
  const shownId = stringOf(record.student.id);
  const expanded = useExpandedEditor({ studentId: shownId, round });
  const bankChanged = useCallback(() => setBankVersion((version) => version + 1), []);
  const handlers = useCriterionHandlers({ rubric, shownId, changeRecordOf, recordOf, openEditor: expanded.open, bankChanged });

  const changeView = (next: CriteriaView): void => {
    setView(next);
    writeSetting(SETTING.gradingCriteriaView, next);
  };
  const toggleDetails = (): void => {
    setDetailsOpen((open) => {
      writeSetting(SETTING.gradingDetailsOpen, open ? "false" : "true");
      return !open;
    });
  };

  // ---- the class ----

  const sessionStudents = gradingSession.classListData?.students ?? [];
  const batch = gradingSession.active && sessionStudents.length > 0 && currentStudent !== null;
  const foundIndex = batch ? sessionStudents.findIndex((student) => student.id === currentStudent.id) : -1;
  const position = batch ? (foundIndex < 0 ? gradingSession.currentStudentIndex : foundIndex) + 1 : 1;
  const count = batch ? sessionStudents.length : 1;
  const progressSource = gradingSession.classListData ?? classList;
  const criteriaDone = ops.criteriaCompleted(rubric, record);
  const classDone = ops.classFinalized(progressSource, (id) => getGradeStatus(id) === "final");
  const status = studentId === "" ? "none" : getGradeStatus(studentId);
  const newerDraft = status === "final" && isDraftNewerThanFinal(session.loadDraft(studentId), session.loadFinalGrade(studentId));

  const studentMove = useStudentMove(`${shownId}\u0000${gradingSession.currentStudentIndex}`);
  const headerRef = useHeaderHeight();
  // Leaving keeps the work given to the student; a student only looked at gets no draft.
  const move = (step: 1 | -1): MoveResult => {
    const moved = moveStudent({ step, draft: edited ? { studentId, record } : null });
    return moved.done && moved.answer ? "moved" : "stayed";
  };
  const onMove = (step: 1 | -1) => (event: MouseEvent) => studentMove.press(event, () => move(step));
  const onSaveDraft = (): void => void saveShownDraft({ studentId, record });

  const finalizeAndNext = (): MoveResult => {
    // The draft still waiting would only be the record finalized now.
    if (studentId !== "") cancelDraft();
    const finalized = finalizeShown({ studentId, record, programType, storedColumn: storedGradeColumn() });
    if (!finalized.done || finalized.answer.final === null || !finalized.answer.moved) return "stayed";
    const { final } = finalized.answer;
    followRecord(() => ops.recordForNextStudent(final, rubric, sharedCourseDetails, null));
    return "moved";
  };
  const onFinalize = (event: MouseEvent): void => studentMove.press(event, finalizeAndNext, { scrollToTop: true });

  const change = useCallback((next: (current: GradingData) => GradingData) => setRecord(next), [setRecord]);

  const remainingMinutes = guard.timerOn && guard.remainingMs !== null ? Math.ceil(guard.remainingMs / 60_000) : null;
  const warning =
    shown && guard.warningOpen ? (
      <SessionWarningDialog
        usable={guard.usable}
        remainingMs={guard.remainingMs}
        clearedText={SESSION_CLEARED_TEXT}
        onExtend={guard.extend}
        onContinue={guard.closeWarning}
      />
    ) : null;

  const switchSection = (key: keyof SectionSwitches, on: boolean): void => {
    const next = { ...switches, [key]: on };
    setSwitches(next);
    writeSetting(OVERALL_SECTIONS_SETTING, JSON.stringify(next));
  };
  // Files still being sent when the grader moved to another student belong to
  // the student they were given for: into that student's saved grade, else the
  // record as it was at the press, as a draft.
  const changeAttachments = (change: (list: FeedbackAttachment[]) => FeedbackAttachment[]): void =>
    changeRecordOf(shownId, (current) => ({ ...current, attachments: change(feedbackAttachments(current)) }), record);

  if (rubric === null) {
    return (
      <>
        {warning}
        <NoRubricScreen
          sessionActive={sessionActive}
          remainingMinutes={remainingMinutes}
          onCreate={() => setActiveTab("rubric-creator")}
          onLoaded={(loaded: Rubric) => {
            if (openRubricFile(loaded).done) followRecord((current) => ({ ...current, rubricGrading: {} }));
          }}
        />
      </>
    );
  }

  const studentName = stringOf(currentStudent?.name) || stringOf(record.student.name);
  const sessionIndex = gradingSession.currentStudentIndex;

  return (
    <div className="qz-grading-page">
      {warning}
      {/* A page switched from the window's menu hides this one: its dialog goes with it, or the page shown would be inert. */}
      {expanded.editor !== null && shown && <ExpandedEditorModal editor={expanded.editor} typed={expanded.typed()} onTyped={expanded.onTyped} onClose={expanded.close} />}
      <header className="qz-grading-header" ref={headerRef}>
        <div className="qz-grading-student">
          <button type="button" className="qz-btn qz-btn-icon" title="Go to Class Manager" aria-label="Go to Class Manager" onClick={() => setActiveTab("class-manager")}>
            <Users size={16} />
          </button>
          <h1 className="qz-grading-name" title={studentName}>
            {studentName || "No student selected"}
          </h1>
          <div className="qz-grading-position">
            <button type="button" className="qz-btn qz-btn-icon" aria-label="Previous Student" title="Previous Student" disabled={!batch || position <= 1} onClick={onMove(-1)} onKeyDown={studentMove.onKeyDown}>
              <ChevronLeft size={16} />
            </button>
            <span>{`${position} / ${count}`}</span>
            <button type="button" className="qz-btn qz-btn-icon" aria-label="Next Student" title="Next Student" disabled={!batch || position >= count} onClick={onMove(1)} onKeyDown={studentMove.onKeyDown}>
              <ChevronRight size={16} />
            </button>
          </div>
        </div>
        <div className="qz-grading-progress">
          <ProgressBar label="Criteria Completed" percent={criteriaDone.percent} />
          <ProgressBar label="Class Finalized" percent={classDone} />
        </div>
        <div className="qz-grading-column">
          <label>
            <span className="qz-field-label">Grade Book Project</span>
            <select
              value={shownColumn}
              disabled={!canChooseColumn || gradeItems.length === 0}
              onChange={(event) => chooseColumn(event.target.value)}
            >
              <option value={NO_SYNC}>{`N/A - ${gradeItems.length > 0 ? "Do not sync to a project" : "Create a grade book first"}`}</option>
              {gradeItems.map((item) => (
                <option key={item.id} value={item.id}>
                  {item.name || "Untitled Project"}
                </option>
              ))}
            </select>
          </label>
          {gradeItems.length === 0 && <span className="qz-hint">No grade book projects found. Create a grade book to map grades to a project column.</span>}
        </div>
        <div className="qz-grading-actions">
          {remainingMinutes !== null && <span className="qz-muted">{`${remainingMinutes}min remaining`}</span>}
          <button type="button" className="qz-btn" disabled={!canSave} onClick={onSaveDraft}>
            Save Draft
          </button>
          <button type="button" className="qz-btn qz-btn-primary" disabled={!canFinalize} onClick={onFinalize} onKeyDown={studentMove.onKeyDown}>
            Finalize &amp; Next
          </button>
        </div>
      </header>
      <ReportActions active={shown} disabled={disabled} record={record} rubric={rubric} score={score} switches={switches} />
      {pdfView !== null && <PdfViewer att={pdfView} onClose={() => setPdfView(null)} />}
      <div className="qz-grading-body">
        <main className="qz-grading-main">
          <DetailsPanel
            open={detailsOpen}
            onToggle={toggleDetails}
            record={record}
            rubric={rubric}
            total={score.total}
            gradedDue={score.dueAt}
            classList={classList}
            disabled={disabled}
            onChange={change}
            onPullCourseData={() => {
              const pulled = pullCourseData(record, classList, stringOf(assignmentPromptFormData.dueDateCustom));
              if (pulled === null) {
                void showMessage("No class list course metadata available to pull from.");
                return;
              }
              setRecord(pulled);
              void showMessage("Course information has been pulled from the class list!");
            }}
          />
          <CriteriaArea
            rubric={rubric}
            rubricGrading={record.rubricGrading}
            view={view}
            onViewChange={changeView}
            activeId={activeCriterion}
            onActiveChange={setActiveCriterion}
            disabled={disabled}
            handlers={handlers}
            resetToken={gradingResetToken}
            bankVersion={bankVersion}
            studentKey={stringOf(record.student.id)}
          />
          <AiFeedbackCard prompt={feedbackPrompt.prompt} disabled={disabled} onGenerate={feedbackPrompt.generate} onExport={feedbackPrompt.exportData} onCopy={() => void feedbackPrompt.copy()} />
          <OverallFeedback
            feedback={record.feedback}
            switches={switches}
            disabled={disabled}
            onSwitch={switchSection}
            onChange={(key, html) => setRecord((current) => ({ ...current, feedback: { ...current.feedback, [key]: html } }))}
            onExpand={(section) =>
              expanded.open({
                title: section.label,
                content: stringOf(recordOf(shownId)?.feedback[section.key]),
                save: (html) => changeRecordOf(shownId, (current) => ({ ...current, feedback: { ...current.feedback, [section.key]: html } })),
              })
            }
          />
          <VideoLinks links={record.videoLinks} disabled={disabled} fieldsFor={`${String(gradingResetToken)}\u0000${shownId}`} onChange={(videoLinks) => setRecord((current) => ({ ...current, videoLinks }))} />
          <FeedbackFilesPanel
            attachments={record.attachments}
            student={record.student}
            disabled={disabled}
            onAdd={(added) => changeAttachments((list) => [...list, ...added])}
            onChange={(id, fields) => changeAttachments((list) => list.map((att) => (att.id === id ? { ...att, ...fields } : att)))}
            onRemove={(id) => changeAttachments((list) => list.filter((att) => att.id !== id))}
            onView={setPdfView}
          />
        </main>
        <aside className="qz-grading-side">
          <ScoreSummary
            rubric={rubric}
            record={record}
            score={score}
            letter={letter}
            saved={status}
            newerDraft={newerDraft}
            onFinalize={onFinalize}
            onMoveKeyDown={studentMove.onKeyDown}
            onSaveDraft={onSaveDraft}
          />
          <SubmissionTiming
            policy={policy}
            record={record}
            penalty={score.penaltyPercentage}
            disabled={disabled}
            onOverride={(days) => setRecord((current) => ({ ...current, metadata: { ...current.metadata, lateOverrideDays: days } }))}
            onExtension={(approved) => setRecord((current) => ({ ...current, metadata: { ...current.metadata, hasApprovedExtension: approved } }))}
          />
          {gradingSession.classListData !== null && (
            <BatchCard
              index={sessionIndex}
              total={sessionStudents.length}
              name={stringOf(sessionStudents[sessionIndex]?.name) || "Unknown"}
              disabled={!canMove || !batch}
              onPrevious={onMove(-1)}
              onNext={onMove(1)}
              onMoveKeyDown={studentMove.onKeyDown}
            />
          )}
        </aside>
      </div>
    </div>
  );
}
