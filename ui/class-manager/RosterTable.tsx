// "Student Roster": the class's students with their grading state. A long
// roster draws the rows in and near view, so a visit costs what is shown, not the class.

import { useRef } from "react";

import type { GradeStatus } from "../foundation/assessment/gradeOperations";
import { useRowWindow } from "../foundation/controls/useRowWindow";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { rowState, studentCount } from "./classRoster";
import { RosterRow, type RosterActs } from "./RosterRow";

interface RosterTableProps {
  classList: ClassList;
  statusOf: (studentId: string) => GradeStatus;
  /** The position of the run's current student while a run is active. */
  currentIndex: number | null;
  acts: RosterActs;
}

export function RosterTable({ classList, statusOf, currentIndex, acts }: RosterTableProps) {
  const students = classList.students;
  const body = useRef<HTMLTableSectionElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const drawn = useRowWindow(students.length, body, box, null);
  return (
    <>
      <h2 className="cm-roster-title">{`Student Roster (${studentCount(students.length)})`}</h2>
      <div className="cm-table-wrap" ref={box}>
        <table className="cm-roster" aria-rowcount={students.length + 1}>
          <thead>
            <tr><th>#</th><th>Status</th><th>Student ID</th><th>Name</th><th>Email</th><th>Program</th><th>Actions</th></tr>
          </thead>
          <tbody ref={body}>
            {drawn.before > 0 && <RosterSpacer height={drawn.before} />}
            {students.slice(drawn.start, drawn.end).map((student, offset) => {
              const position = drawn.start + offset;
              const grade = statusOf(student.id);
              return (
                // A list may name one id twice (both rows are kept), so the position keys the row.
                <RosterRow
                  key={position}
                  student={student}
                  position={position}
                  grade={grade}
                  state={rowState(classList.gradingProgress[position], grade)}
                  current={currentIndex === position}
                  acts={acts}
                />
              );
            })}
            {drawn.after > 0 && <RosterSpacer height={drawn.after} />}
          </tbody>
        </table>
      </div>
    </>
  );
}

/** Stands in for roster rows that are not drawn. */
function RosterSpacer({ height }: { height: number }) {
  return (
    <tr className="cm-spacer" aria-hidden="true">
      <td colSpan={7} style={{ height }} />
    </tr>
  );
}
