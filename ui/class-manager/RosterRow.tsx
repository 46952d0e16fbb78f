// One student of the roster: position, grade badge, details and the acts its state allows.

import { CheckCircle2, Clock } from "lucide-react";

import type { GradeStatus } from "../foundation/assessment/gradeOperations";
import type { Student } from "../foundation/model/class-list/classListTypes";
import type { RowState } from "./classRoster";

export interface RosterActs {
  open: (student: Student) => void;
  finalize: (student: Student) => void;
  exportReport: (student: Student, press: { detail: number }) => void;
  unlock: (student: Student) => void;
}

interface RosterRowProps {
  student: Student;
  position: number;
  grade: GradeStatus;
  state: RowState;
  current: boolean;
  acts: RosterActs;
}

export function RosterRow({ student, position, grade, state, current, acts }: RosterRowProps) {
  return (
    <tr data-student-id={student.id} aria-rowindex={position + 2} className={current ? "cm-current" : undefined}>
      <td>{position + 1}</td>
      <td><GradeBadge grade={grade} /></td>
      <td>{student.id}</td>
      <td>{student.name}</td>
      <td>{student.email}</td>
      <td>{student.program}</td>
      <td>
        <div className="cm-actions">
        <button type="button" className="qz-btn qz-btn-sm" title={state === "final" ? "View grade details" : "Edit grade"} onClick={() => acts.open(student)}>
          {state === "final" ? "View" : "Edit"}
        </button>
        {state === "draft" && (
          <button type="button" className="qz-btn qz-btn-sm qz-btn-primary" title="Finalize draft grade" onClick={() => acts.finalize(student)}>Finalize</button>
        )}
        <button type="button" className="qz-btn qz-btn-sm" title="Export individual grade report" onClick={(event) => acts.exportReport(student, event)}>Export</button>
        {state === "final" && (
          <button type="button" className="qz-btn qz-btn-sm" title="Unlock finalized grade for re-grading" onClick={() => acts.unlock(student)}>Unlock</button>
        )}
        </div>
      </td>
    </tr>
  );
}

function GradeBadge({ grade }: { grade: GradeStatus }) {
  if (grade === "final") return <span className="cm-badge cm-badge-final"><CheckCircle2 size={14} aria-hidden="true" /> Final</span>;
  if (grade === "draft") return <span className="cm-badge cm-badge-draft"><Clock size={14} aria-hidden="true" /> Draft</span>;
  return <span className="cm-badge cm-badge-none"><span className="cm-dot" aria-hidden="true" /> Not Started</span>;
}
