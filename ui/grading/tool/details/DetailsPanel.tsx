// "Student & assignment details": a one-line summary, and when open the
// student, the assignment snapshot, the rubric, and the course and
// assignment fields of the record.

import { ChevronDown, ChevronRight, ClipboardList, FileText, School, User } from "lucide-react";

import type { ClassList } from "../../../foundation/model/class-list/classListTypes";
import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import { numberOrNothing, type Rubric } from "../../../foundation/model/rubric";
import { Mark } from "../Mark";
import { positiveFiniteOr, textOf } from "../../../foundation/json/jsonValue";
import { TypedDateInput } from "../../../foundation/controls/TypedDateInput";
import { dueFieldsOf, dueTimeOf } from "../../../foundation/model/grading-record/recordOperations";


export const SUMMARY_SEPARATOR = "  \u00b7  ";

/**
 * The due date shown: the record's own, else the due time it is graded
 * against (of Assignment Details or the rubric), so what is shown is what
 * the lateness counts from.
 */
export function shownDue(record: GradingData, gradedDue: string | null): string {
  return textOf(record.assignment.dueDate) || textOf(record.assignment.dueAt) || (gradedDue ?? "");
}

export function detailsSummary(record: GradingData, gradedDue: string | null): string {
  const course = [textOf(record.course.code), textOf(record.course.name)].filter((part) => part !== "").join(" ");
  const due = shownDue(record, gradedDue);
  return [textOf(record.student.name), textOf(record.student.id), textOf(record.assignment.name), course, due === "" ? "" : `Due ${due}`]
    .filter((part) => part !== "")
    .join(SUMMARY_SEPARATOR);
}

/** The value of the due date-and-time field: the due time, else the due date at 23:59, else the due time graded against. */
export function dueFieldValue(record: GradingData, gradedDue: string | null): string {
  const dueAt = textOf(record.assignment.dueAt);
  if (dueAt !== "") return dueAt;
  const due = textOf(record.assignment.dueDate) || (gradedDue ?? "");
  return due === "" ? "" : dueTimeOf(due);
}

export function withDueField(record: GradingData, value: string): GradingData {
  const dueDate = value === "" ? record.assignment.dueDate : (value.split("T")[0] ?? value);
  return { ...record, assignment: { ...record.assignment, dueAt: value, ...(dueDate === undefined ? {} : { dueDate }) } };
}

export function withMaxPoints(record: GradingData, typed: string): GradingData {
  const points = Number(typed);
  return { ...record, assignment: { ...record.assignment, maxPoints: typed.trim() === "" || !Number.isFinite(points) ? 0 : points } };
}

export interface DetailsPanelProps {
  open: boolean;
  onToggle: () => void;
  record: GradingData;
  rubric: Rubric;
  total: number;
  /** The due time the record is graded against (the score's), null when none. */
  gradedDue: string | null;
  classList: ClassList | null;
  disabled: boolean;
  onChange: (next: (record: GradingData) => GradingData) => void;
  onPullCourseData: () => void;
}

function Field({ label, value, placeholder, disabled, onChange, type = "text" }: { label: string; value: string; placeholder?: string; disabled: boolean; onChange: (value: string) => void; type?: string }) {
  return (
    <label className="qz-field">
      <span className="qz-field-label">{label}</span>
      {type === "datetime-local" ? (
        <TypedDateInput kind="datetime" value={value} disabled={disabled} onChange={onChange} />
      ) : (
        <input type={type} value={value} placeholder={placeholder ?? label} disabled={disabled} onChange={(event) => onChange(event.target.value)} />
      )}
    </label>
  );
}

export function DetailsPanel({ open, onToggle, record, rubric, total, gradedDue, classList, disabled, onChange, onPullCourseData }: DetailsPanelProps) {
  const info = rubric.assignmentInfo;
  const courseField = (key: "code" | "name" | "instructor" | "evaluator" | "term") => (value: string) =>
    onChange((current) => ({ ...current, course: { ...current.course, [key]: value } }));
  const maxPoints = positiveFiniteOr(record.assignment.maxPoints, total);
  const due = shownDue(record, gradedDue) || "N/A";
  const hasCourseMetadata = classList?.courseMetadata !== undefined;
  return (
    <section className="qz-card qz-grading-details">
      <button type="button" className="qz-details-toggle" aria-expanded={open} onClick={onToggle}>
        {open ? <ChevronDown size={16} aria-hidden="true" /> : <ChevronRight size={16} aria-hidden="true" />}
        <span className="qz-details-title">Student &amp; assignment details</span>
        <span className="qz-details-summary">{detailsSummary(record, gradedDue)}</span>
      </button>
      {open && (
        <div className="qz-details-grid">
          <div className="qz-details-card">
            <h3>
              <Mark icon={User} />
              Student
            </h3>
            <dl>
              <dt>Name</dt>
              <dd>{textOf(record.student.name) || "\u2014"}</dd>
              <dt>ID</dt>
              <dd>{textOf(record.student.id) || "\u2014"}</dd>
              <dt>Email</dt>
              <dd>{textOf(record.student.email) || "\u2014"}</dd>
            </dl>
          </div>
          <div className="qz-details-card">
            <h3>
              <Mark icon={FileText} />
              Assignment Snapshot
            </h3>
            <dl>
              <dt>Course</dt>
              <dd>{[textOf(record.course.code), textOf(record.course.name)].filter((part) => part !== "").join(" ") || "\u2014"}</dd>
              <dt>Assignment</dt>
              <dd>
                {textOf(record.assignment.name) || "\u2014"} <span className="qz-muted">{`Due: ${due}`}</span>
              </dd>
              <dt>Max Points</dt>
              <dd>{maxPoints}</dd>
            </dl>
          </div>
          <div className="qz-details-card">
            <h3>{`Current Rubric: ${info.title || "Untitled rubric"}`}</h3>
            <p className="qz-muted">{info.description || "No description provided"}</p>
            <dl className="qz-details-inline">
              <dt>Weight:</dt>
              <dd>{`${numberOrNothing(info.weight) ?? 0}%`}</dd>
              <dt>Total Points:</dt>
              <dd>{numberOrNothing(info.totalPoints) ?? 0}</dd>
              <dt>Passing:</dt>
              <dd>{`${numberOrNothing(info.passingThreshold) ?? 0}%`}</dd>
              <dt>Criteria:</dt>
              <dd>{rubric.criteria.length}</dd>
            </dl>
          </div>
          <div className="qz-details-card">
            <h3>
              <Mark icon={School} />
              Course Information
            </h3>
            <div className="qz-details-fields">
              <Field label="Course Code" value={textOf(record.course.code)} disabled={disabled} onChange={courseField("code")} />
              <Field label="Course Name" value={textOf(record.course.name)} disabled={disabled} onChange={courseField("name")} />
              <Field label="Course Professor" value={textOf(record.course.instructor)} disabled={disabled} onChange={courseField("instructor")} />
              <Field label="Course Evaluator" value={textOf(record.course.evaluator)} disabled={disabled} onChange={courseField("evaluator")} />
              <Field label="Term" value={textOf(record.course.term)} disabled={disabled} onChange={courseField("term")} />
            </div>
            {hasCourseMetadata && (
              <button type="button" className="qz-btn" disabled={disabled} onClick={onPullCourseData}>
                Pull Course Data
              </button>
            )}
          </div>
          <div className="qz-details-card">
            <h3>
              <Mark icon={ClipboardList} />
              Assignment Information
            </h3>
            <div className="qz-details-fields">
              <Field
                label="Assignment Name"
                value={textOf(record.assignment.name)}
                disabled={disabled}
                onChange={(value) => onChange((current) => ({ ...current, assignment: { ...current.assignment, name: value } }))}
              />
              <Field label="Due date and time" type="datetime-local" value={dueFieldValue(record, gradedDue)} disabled={disabled} onChange={(value) => onChange((current) => withDueField(current, value))} />
              <Field
                label="Max Points"
                type="number"
                value={textOf(record.assignment.maxPoints)}
                disabled={disabled}
                onChange={(value) => onChange((current) => withMaxPoints(current, value))}
              />
            </div>
          </div>
        </div>
      )}
    </section>
  );
}

/** "Pull Course Data": the class list's course details, and the due date of Assignment Details when the record has none. */
export function pullCourseData(record: GradingData, classList: ClassList | null, dueValue: string): GradingData | null {
  const metadata = classList?.courseMetadata;
  if (metadata === undefined) return null;
  const course = { ...record.course };
  const take = (key: "code" | "name" | "instructor" | "term", value: string | undefined): void => {
    if (value !== undefined && value !== "") course[key] = value;
  };
  take("code", metadata.courseCode);
  take("name", metadata.courseName);
  take("instructor", metadata.instructor || metadata.professors);
  take("term", metadata.term);
  let assignment = record.assignment;
  if (dueValue !== "" && textOf(assignment.dueAt) === "" && textOf(assignment.dueDate) === "") {
    assignment = { ...assignment, ...dueFieldsOf(dueValue) };
  }
  return { ...record, course, assignment };
}
