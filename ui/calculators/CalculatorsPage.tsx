// Three small calculators: a mark's letter grade under the session's policy,
// what-if marks for a student's remaining work, and percentage sums.
// Nothing here is stored but the calculator shown.

import { Calculator, Info, Percent, Sparkles, type LucideIcon } from "lucide-react";
import { useMemo, useState } from "react";

import { useAssessment } from "../foundation/assessment/useAssessment";
import { isRecord, stringOf } from "../foundation/json/jsonValue";
import { numberOrNothing } from "../foundation/model/rubric";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { gradeScaleForProgram, letterGradeForPercent } from "../foundation/policies/gradingPolicies";
import { useProgramPolicy } from "../foundation/assessment/useProgramPolicy";
import { gradeScaleSummary } from "../foundation/policies/policyTexts";
import {
  CALCULATOR_VIEWS,
  calculatorViewOf,
  clampPercent,
  markPercent,
  numberFieldText,
  OUT_OF_RANGE,
  outOfRange,
  parseCalcNumber,
  partOfWhole,
  percentChange,
  percentOf,
  roundTo,
  shortest,
  whatIfResult,
  whatIfRows,
  type CalculatorView,
  type SumOutcome,
  type WhatIfItem,
} from "./calculatorMath";
import "./calculators.css";

const ICONS: Record<CalculatorView, LucideIcon> = { grade: Calculator, "what-if": Sparkles, percent: Percent };

interface CalcFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  suffix?: string;
}

function CalcField({ label, value, onChange, placeholder, suffix }: CalcFieldProps) {
  return (
    <label className="calc-field">
      <span>{label}</span>
      <span className="calc-input">
        <input className="qz-input" inputMode="decimal" value={value} placeholder={placeholder} onChange={(event) => onChange(numberFieldText(event.target.value))} />
        {suffix !== undefined && <span className="calc-suffix">{suffix}</span>}
      </span>
    </label>
  );
}

export function CalculatorsPage() {
  const [view, setView] = useState<CalculatorView>(() => calculatorViewOf(settingsStore.getItem(SETTING.calculatorView)));
  const choose = (next: CalculatorView): void => {
    setView(next);
    settingsStore.setItem(SETTING.calculatorView, next);
  };
  const about = CALCULATOR_VIEWS.find((entry) => entry.id === view)?.about ?? "";
  return (
    <section className="qz-page calculators" data-page="calculators" aria-label="Calculators">
      <div className="calc-bar">
        <div role="tablist" aria-label="Calculator" className="calc-tabs">
          {CALCULATOR_VIEWS.map((entry) => {
            const Icon = ICONS[entry.id];
            return (
              <button key={entry.id} type="button" role="tab" aria-selected={view === entry.id} className={`qz-tab${view === entry.id ? " active" : ""}`} onClick={() => choose(entry.id)}>
                <Icon size={16} aria-hidden="true" /> {entry.label}
              </button>
            );
          })}
        </div>
        <p className="calc-about"><Info size={14} aria-hidden="true" /> {about}</p>
      </div>
      {view === "grade" ? <GradeLookup /> : view === "what-if" ? <WhatIf /> : <PercentSums />}
    </section>
  );
}

function GradeLookup() {
  const { programType, policy } = useProgramPolicy();
  const { setActiveTab } = useAssessment();
  const [score, setScore] = useState("");
  const [total, setTotal] = useState("100");
  const type = programType || "Degree";
  const read = { score: parseCalcNumber(score), total: parseCalcNumber(total) };
  const tooLarge = outOfRange(read.score, read.total);
  const percent = tooLarge ? null : markPercent(read.score, read.total);
  const shownPercent = percent === null || outOfRange(percent) ? null : percent;
  const grade = shownPercent === null ? null : letterGradeForPercent({ programType: type, percent: shownPercent });
  const rows = gradeScaleForProgram(type);
  const openPolicies = (): void => {
    try {
      window.sessionStorage.setItem("policyManagerActiveMainTab", "scales");
    } catch {
      // Without session storage the Policy Manager opens on its stored tab.
    }
    setActiveTab("policy-manager");
  };
  return (
    <div className="calc-body">
      <div className="calc-card">
        <h3>Mark</h3>
        <div className="calc-row">
          <CalcField label="Score" value={score} onChange={setScore} placeholder="e.g. 42" />
          <span className="calc-word">out of</span>
          <CalcField label="Total" value={total} onChange={setTotal} placeholder="100" />
        </div>
        <div className="calc-result" aria-live="polite">
          {tooLarge || (percent !== null && shownPercent === null) ? (
            <p>{OUT_OF_RANGE}</p>
          ) : grade === null || shownPercent === null ? (
            <p>Type a score to see its grade.</p>
          ) : (
            <>
              <div className="calc-letter">{grade.letter}</div>
              <dl>
                <div><dt>Percentage</dt><dd>{`${shortest(roundTo(shownPercent, 1))}%`}</dd></div>
                <div><dt>Grade points</dt><dd>{grade.gpa}</dd></div>
                <div><dt>Result</dt><dd className={grade.gpa > 0 ? "calc-pass" : "calc-fail"}>{grade.gpa > 0 ? "Pass" : "Fail"}</dd></div>
              </dl>
            </>
          )}
        </div>
        <p className="calc-note">
          Using {policy !== null ? <strong>{policy.name}</strong> : "the built-in college scale"}
          {programType !== "" ? ` for ${programType}` : " (Degree until a program level is chosen)"}.{" "}
          <button type="button" className="qz-link-btn" onClick={openPolicies}>Change in Policy Manager</button>
        </p>
      </div>
      <div className="calc-card">
        <h3>{policy !== null ? `Scale \u00b7 ${gradeScaleSummary(policy)}` : "Scale"}</h3>
        <table className="calc-table">
          <thead><tr><th>Grade</th><th>Mark</th><th>Grade points</th></tr></thead>
          <tbody>
            {rows.map((row) => (
              <tr key={`${row.letter}-${row.low}`} className={grade !== null && grade.letter === row.letter && grade.rangeLow === row.low ? "calc-current" : undefined}>
                <td>{row.letter}</td><td>{`${row.low}\u2013${row.high}%`}</td><td>{row.gpa}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}

const percentOfCell = (cell: unknown): number | null => (isRecord(cell) && typeof cell.percentage === "number" && Number.isFinite(cell.percentage) ? cell.percentage : null);

function WhatIf() {
  const { classList, gradeBook, sharedRubric } = useAssessment();
  const students = useMemo(
    () => (classList?.students ?? []).map((student) => ({ id: student.id, name: stringOf(student.name) || `${stringOf(student.firstName)} ${stringOf(student.lastName)}`.trim() })),
    [classList],
  );
  const [chosen, setChosen] = useState<string | null>(null);
  const studentId = students.some((student) => student.id === chosen) ? chosen : (students[0]?.id ?? null);
  const [values, setValues] = useState<Record<string, Record<string, number>>>({});

  const rubricTarget = numberOrNothing(sharedRubric?.assignmentInfo.passingThreshold);
  const bookTarget = gradeBook?.metadata?.passingThreshold;
  const startTarget = clampPercent(rubricTarget ?? (typeof bookTarget === "number" && Number.isFinite(bookTarget) ? bookTarget : 60));
  const [typedTarget, setTypedTarget] = useState<{ from: number; value: number } | null>(null);
  const target = typedTarget !== null && typedTarget.from === startTarget ? typedTarget.value : startTarget;

  const meta = classList?.courseMetadata;
  const classLine = stringOf(meta?.courseCode) !== ""
    ? `${stringOf(meta?.courseCode)} - ${stringOf(meta?.courseName) || "Course"}`
    : stringOf(gradeBook?.metadata?.courseCode) !== ""
      ? `${stringOf(gradeBook?.metadata?.courseCode)} - ${stringOf(gradeBook?.metadata?.courseName) || "Course"}`
      : "No class loaded";

  const items: WhatIfItem[] = (gradeBook?.projects ?? []).map((item) => {
    const grades = studentId !== null && isRecord(gradeBook?.grades) ? gradeBook.grades[studentId] : undefined;
    const weight = Number(item.weight);
    return { id: item.id, name: item.name, weight: Number.isFinite(weight) ? weight : 0, score: isRecord(grades) ? percentOfCell(grades[item.id]) : null };
  });
  const mine = studentId === null ? {} : (values[studentId] ?? {});
  const rows = whatIfRows(items, mine);
  const result = whatIfResult(rows, target);
  const setValue = (itemId: string, value: unknown): void => {
    if (studentId === null) return;
    setValues((current) => ({ ...current, [studentId]: { ...(current[studentId] ?? {}), [itemId]: clampPercent(value) } }));
  };
  const setAll = (value: number): void => {
    if (studentId === null) return;
    setValues((current) => ({ ...current, [studentId]: { ...(current[studentId] ?? {}), ...Object.fromEntries(rows.filter((row) => row.open).map((row) => [row.id, value])) } }));
  };
  const two = (value: number): string => `${value.toFixed(2)}%`;

  return (
    <div className="calc-card calc-whatif">
      <div className="calc-whatif-head">
        <div>
          <h3>What-If Calculator</h3>
          <p>Explore how ungraded items could impact final grades using weighted averages.</p>
        </div>
        <div className="calc-big">
          <span>What-If Calculated Grade</span>
          <strong>{two(result.whatIfGrade)}</strong>
        </div>
      </div>
      <div className="calc-row">
        <div className="calc-field"><span>Class</span><strong>{classLine}</strong></div>
        <label className="calc-field">
          <span>Student</span>
          <select className="qz-input" value={studentId ?? ""} onChange={(event) => setChosen(event.target.value)}>
            {students.length === 0 ? <option value="">No students available</option> : students.map((student, at) => <option key={at} value={student.id}>{student.name}</option>)}
          </select>
        </label>
      </div>
      <p className="calc-note">What-if values apply only to missing or zero scores. Completed items remain read-only.</p>
      <div className="calc-details">
        <h4>Grade Details</h4>
        <dl>
          <div><dt>Current Grade (Earned)</dt><dd>{two(result.currentEarned)}</dd></div>
          <div><dt>Current Grade (Average)</dt><dd>{result.currentAverage === null ? "N/A" : two(result.currentAverage)}</dd></div>
          <div><dt>Maximum Achievable Grade</dt><dd>{two(result.maximum)}</dd></div>
        </dl>
        <div className="calc-needed">
          <label>
            <strong>Needed to Pass</strong>
            <input className="qz-input calc-target" type="number" min={0} max={100} value={target} onChange={(event) => setTypedTarget({ from: startTarget, value: clampPercent(Number(event.target.value)) })} /> % threshold
          </label>
          <p className={result.impossible ? "calc-fail" : undefined}>{result.neededText}</p>
        </div>
      </div>
      <div className="calc-setall">
        <span>Set all what-if values to:</span>
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => setAll(0)}>0%</button>
        {result.averageOfGraded !== null && <button type="button" className="qz-btn qz-btn-sm" onClick={() => setAll(result.averageOfGraded ?? 0)}>Average %</button>}
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => setAll(100)}>100%</button>
      </div>
      <div className="calc-table-wrap">
        <table className="calc-table">
          <thead><tr><th>Grade Item</th><th>Score Achieved</th><th>Weight Achieved</th><th>What-If</th></tr></thead>
          <tbody>
            {rows.length === 0 ? (
              <tr><td colSpan={4}>Load a gradebook with projects to start the what-if calculator.</td></tr>
            ) : (
              rows.map((row) => (
                <tr key={row.id}>
                  <td><strong>{row.name}</strong><br /><small>{`Weight: ${row.weight}%`}</small></td>
                  <td>{row.score === null ? "Not graded" : `${row.score}%`}</td>
                  <td>{`${row.weightAchieved.toFixed(2)} / ${row.weight.toFixed(2)}`}</td>
                  <td>
                    {row.open ? (
                      <span className="calc-slider">
                        <input type="range" min={0} max={100} value={row.whatIf} aria-label={`What-if for ${row.name}`} onChange={(event) => setValue(row.id, Number(event.target.value))} />
                        <input className="qz-input" type="number" min={0} max={100} value={row.whatIf} aria-label={`What-if percent for ${row.name}`} onChange={(event) => setValue(row.id, Number(event.target.value))} />
                      </span>
                    ) : (
                      "Completed"
                    )}
                  </td>
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
}

interface SumCardProps {
  title: string;
  example: string;
  fields: [CalcFieldProps, string, CalcFieldProps];
  result: SumOutcome;
}

function SumCard({ title, example, fields, result }: SumCardProps) {
  return (
    <div className="calc-card">
      <h3>{title}</h3>
      <p className="calc-note">{example}</p>
      <div className="calc-row">
        <CalcField {...fields[0]} />
        <span className="calc-word">{fields[1]}</span>
        <CalcField {...fields[2]} />
      </div>
      <div className="calc-result" aria-live="polite">
        {result === null ? <p>Fill in both numbers.</p> : result === OUT_OF_RANGE ? <p>{OUT_OF_RANGE}</p> : (<><div className="calc-letter">{result.result}</div><p className="calc-formula">{result.formula}</p></>)}
      </div>
    </div>
  );
}

function PercentSums() {
  const [v, setV] = useState({ p: "", n: "", part: "", whole: "", from: "", to: "" });
  const field = (key: keyof typeof v, label: string, placeholder: string, suffix?: string): CalcFieldProps => ({
    label,
    placeholder,
    value: v[key],
    onChange: (value) => setV((current) => ({ ...current, [key]: value })),
    ...(suffix === undefined ? {} : { suffix }),
  });
  const n = (key: keyof typeof v): number | null => parseCalcNumber(v[key]);
  return (
    <div className="calc-body calc-sums">
      <SumCard title="Percentage of a number" example={"What is 25% of 200? Useful for a weight\u2019s share of the course."} fields={[field("p", "Percentage", "25", "%"), "of", field("n", "Number", "200")]} result={percentOf(n("p"), n("n"))} />
      <SumCard title="One number as a percentage of another" example="What percentage is 42 of 50? Useful for turning points into a mark." fields={[field("part", "Part", "42"), "of", field("whole", "Whole", "50")]} result={partOfWhole(n("part"), n("whole"))} />
      <SumCard title="Percentage change" example="From 64 to 72 is an increase of 12.5%. Useful for comparing two marks." fields={[field("from", "From", "64"), "\u2192", field("to", "To", "72")]} result={percentChange(n("from"), n("to"))} />
    </div>
  );
}
