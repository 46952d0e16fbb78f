// The Class Manager: the roster with each student's status, the class list's
// import and reload, finalising and unlocking grades, batch grading and the
// class exports. Everything it changes lives in the shared session; the page
// keeps only its view state and starts the acts.

import { Calculator, FileDown } from "lucide-react";
import { useRef, useState } from "react";

import { useAct } from "../foundation/assessment/useAct";
import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import { ActionButton, DropdownMenu, MoreMenu, PageActions, useOneAtATime } from "../foundation/controls";
import { CLASS_LIST_ACCEPT } from "../foundation/model/class-list/classListFileTypes";
import type { Student } from "../foundation/model/class-list/classListTypes";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import type { GradingPolicy } from "../foundation/policies/gradingTypes";
import { openCalculator } from "../foundation/tools/openCalculator";
import { exportClass, exportStudent } from "./classExportCommands";
import { startBatchAct } from "./classManagerActs";
import { classGradingCounts } from "./classRoster";
import { ClassListImport } from "./ClassListImport";
import { CourseOverview } from "./CourseOverview";
import { GradingRunBar } from "./GradingRunBar";
import { ImportSummary } from "./ImportSummary";
import { ProgramPolicySection } from "./ProgramPolicySection";
import { ReloadResultDialog } from "./ReloadResultDialog";
import { ResetGradingDialog } from "./ResetGradingDialog";
import { reloadRosterFile, type ReloadResult } from "./rosterReloadFile";
import { RosterTable } from "./RosterTable";
import { useClassProgram } from "./useClassProgram";
import "./classManager.css";

export function ClassManagerPage() {
  const session = useAssessment();
  const store = useAssessmentStore();
  const { classList, gradingSession, sharedRubric, gradingData, getGradeStatus, setActiveTab } = session;
  const program = useClassProgram(classList);
  const startBatch = useAct(startBatchAct);
  const { programType } = program;

  const [reloading, setReloading] = useState(false);
  const [reloadResult, setReloadResult] = useState<ReloadResult | null>(null);
  const [confirmReset, setConfirmReset] = useState(false);
  const reloadInput = useRef<HTMLInputElement>(null);
  // One export at a time, the class's or a student's.
  const oneExport = useOneAtATime();

  if (classList === null) return <ClassListImport />;

  const reload = async (file: File | undefined): Promise<void> => {
    if (file === undefined) return;
    setReloading(true);
    try {
      setReloadResult(await reloadRosterFile(file, session.reloadRoster, classList.students.length));
    } finally {
      setReloading(false);
      if (reloadInput.current !== null) reloadInput.current.value = "";
    }
  };

  const viewPolicy = (policy: GradingPolicy): void => {
    gradingPolicyService.setLastViewedPolicyId(policy.id);
    setActiveTab("policy-manager");
  };

  const rosterActs = {
    open: (student: Student) => session.openStudentForGrading(student, { assignmentFromRubric: true }),
    finalize: (student: Student) => void session.finalizeStudent({ studentId: student.id, programType, moveOn: false }),
    exportReport: (student: Student, press: { detail: number }) => oneExport(() => exportStudent(store, student.id), press),
    unlock: (student: Student) => void session.unlockGrade(student.id),
  };

  const students = classList.students;
  return (
    <section className="qz-page class-manager" data-page="class-manager" aria-label="Class Manager">
      <input ref={reloadInput} type="file" accept={CLASS_LIST_ACCEPT} hidden data-testid="class-list-reload" onChange={(event) => void reload(event.target.files?.[0])} />
      <PageActions>
        <DropdownMenu
          label="Export"
          icon={FileDown}
          items={[
            { label: "Class grades as CSV\u2026", onClick: () => oneExport(() => exportClass(store, "csv", programType)) },
            { label: "Class grades as HTML\u2026", onClick: () => oneExport(() => exportClass(store, "html", programType)) },
            { label: "Print class grades / PDF\u2026", onClick: () => oneExport(() => exportClass(store, "print", programType)) },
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

      <CourseOverview
        classList={classList}
        counts={classGradingCounts(classList, getGradeStatus)}
        course={gradingData.course}
        onCourseField={session.updateCourseInfo}
        run={<GradingRunBar run={gradingSession} studentCount={students.length} rubricLoaded={sharedRubric !== null} onStart={() => void startBatch()} onPause={session.pauseGrading} onResume={session.resumeGrading} />}
        program={<ProgramPolicySection program={program} onViewPolicy={viewPolicy} />}
      />
      <RosterTable classList={classList} statusOf={getGradeStatus} currentIndex={gradingSession.active ? gradingSession.currentStudentIndex : null} acts={rosterActs} />
      <ImportSummary classList={classList} />

      {confirmReset && (
        <ResetGradingDialog
          onCancel={() => setConfirmReset(false)}
          onConfirm={() => {
            session.resetGradingState();
            setConfirmReset(false);
          }}
        />
      )}
      {reloadResult !== null && <ReloadResultDialog result={reloadResult} onClose={() => setReloadResult(null)} />}
    </section>
  );
}
