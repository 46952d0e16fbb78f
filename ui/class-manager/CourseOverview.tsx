// "Course & grading overview": the bar with the class's course, program,
// counts and grading run, and the body (opened from the bar, remembered
// between visits) with the course fields and the program's grading policy.

import { useState, type ReactNode } from "react";

import { textOf } from "../foundation/json/jsonValue";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import type { RecordCourse } from "../foundation/model/grading-record/gradingRecordTypes";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import type { ClassCounts } from "./classRoster";

interface CourseOverviewProps {
  classList: ClassList;
  counts: ClassCounts;
  /** The grading record's course, whose professor and evaluator the body edits. */
  course: RecordCourse;
  onCourseField: (field: "instructor" | "evaluator", value: string) => void;
  /** The bar's account of the grading run. */
  run: ReactNode;
  /** The body's program type and policy. */
  program: ReactNode;
}

export function CourseOverview({ classList, counts, course, onCourseField, run, program }: CourseOverviewProps) {
  const [open, setOpen] = useState(() => settingsStore.getItem(SETTING.classOverviewOpen) === "true");
  const toggle = (): void => {
    setOpen(!open);
    settingsStore.setItem(SETTING.classOverviewOpen, open ? "false" : "true");
  };
  const meta = classList.courseMetadata ?? {};
  const section = textOf(meta.section);
  const programShown = textOf(meta.programType) || "degree";
  const toggleText = open ? "Hide course details" : "Show course details";
  return (
    <div className="cm-overview" aria-label="Course & grading overview">
      <div className="cm-overview-bar">
        <button type="button" className="qz-icon-button cm-toggle" aria-expanded={open} aria-label={toggleText} title={toggleText} onClick={toggle}>
          {open ? "\u25be" : "\u25b8"}
        </button>
        <div className="cm-fact"><span>Course</span><strong>{(textOf(meta.courseCode) || "N/A") + (section ? ` \u00b7 ${section}` : "")}</strong></div>
        <div className="cm-fact"><span>Program</span><strong>{programShown.charAt(0).toUpperCase() + programShown.slice(1)}</strong></div>
        <div className="cm-fact"><span>Students</span><strong>{classList.students.length}</strong></div>
        <div className="cm-fact"><span>Final / draft</span><strong data-testid="cm-counts">{`${counts.final} / ${counts.draft}`}</strong></div>
        <div className="cm-fact">
          <span>Completion</span>
          <div className="cm-bar-row">
            <div className="cm-bar"><div style={{ width: `${counts.percentage}%` }} /></div>
            <strong>{`${counts.percentage}%`}</strong>
          </div>
        </div>
        {run}
      </div>
      {open && (
        <div className="cm-overview-body">
          <div>
            <h3>Course details</h3>
            {/* An emptied professor shows the class's own again; the record keeps what was typed. */}
            <label className="cm-field">Course Professor<input className="qz-input" value={textOf(course.instructor) || textOf(meta.instructor) || textOf(meta.professors)} onChange={(event) => onCourseField("instructor", event.target.value)} /></label>
            <label className="cm-field">Course Evaluator<input className="qz-input" value={textOf(course.evaluator)} onChange={(event) => onCourseField("evaluator", event.target.value)} /></label>
          </div>
          {program}
        </div>
      )}
    </div>
  );
}
