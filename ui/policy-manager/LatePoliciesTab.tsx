// The late side of the Policy Manager: the session's late policies as cards,
// their editor, and course late policies that give one course its own rules.

import { X } from "lucide-react";
import { useState } from "react";

import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import { confirmDialog, showMessage } from "../foundation/bridge/messages";
import { DEFAULT_LATE_POLICY, normalizeLatePolicy, type LatePolicy, type PenaltiesByDay } from "../foundation/policies/latePolicy";
import { roundHalfUp } from "../foundation/rubric/roundHalfUp";
import { PolicyDialog } from "./PolicyDialog";
import { chooseSessionLatePolicy } from "./policyManagerActs";
import { dayText, penaltiesByDayOf, penaltyDays } from "../foundation/policies/policyTexts";

export const ALL_ZERO_NOTE = "Every penalty was 0, so the default days (20 %, 40 %, 100 %) were saved. To have no late penalty, untick \u201cEnable late policy for this course\u201d.";
export const NO_DAYS_NOTE = "No day had a penalty above 0, so the default days (20 %, 40 %, 100 %) were saved.";

const hasPenalty = (table: PenaltiesByDay | undefined): boolean => Object.values(table ?? {}).some((penalty) => penalty > 0);

const sortedDays = (table: PenaltiesByDay): number[] => Object.keys(table).map(Number).sort((first, second) => first - second);

export function LatePoliciesTab({ newRequest }: { newRequest: number }) {
  const store = useAssessmentStore();
  const { currentLatePolicy, customLatePolicies, saveCustomLatePolicy, updateCustomLatePolicy, deleteCustomLatePolicy, gradingData } = useAssessment();
  const [editing, setEditing] = useState<Partial<LatePolicy> | null>(null);
  const [handled, setHandled] = useState(newRequest);
  if (newRequest !== handled) {
    setHandled(newRequest);
    const copy: Partial<LatePolicy> = { ...normalizeLatePolicy(DEFAULT_LATE_POLICY), name: "" };
    delete copy.id;
    setEditing(copy);
  }
  const policies = [normalizeLatePolicy(DEFAULT_LATE_POLICY), ...customLatePolicies];
  const currentId = normalizeLatePolicy(currentLatePolicy).id;
  const code = typeof gradingData.course.code === "string" ? gradingData.course.code : "";

  const save = (edited: Partial<LatePolicy>): void => {
    if (!hasPenalty(edited.penaltiesByDay)) void showMessage(NO_DAYS_NOTE);
    // The editor's days replace an older policy's levels list, also when every day was removed.
    const days: Partial<LatePolicy> & { levels?: unknown } = { ...edited };
    delete days.levels;
    const policy = { ...days, penaltiesByDay: penaltiesByDayOf(days) };
    if (typeof policy.id === "string" && policy.id !== "" && policy.id !== "default") updateCustomLatePolicy(policy.id, policy);
    else {
      const rest: Partial<LatePolicy> = { ...policy };
      delete rest.id;
      saveCustomLatePolicy(rest);
    }
    setEditing(null);
  };
  const remove = async (policy: LatePolicy): Promise<void> => {
    if (!(await confirmDialog(`Delete the late policy \u201c${policy.name}\u201d?`))) return;
    deleteCustomLatePolicy(policy.id);
  };

  return (
    <div className="pm-late">
      <h3>Late policies</h3>
      <p className="pm-note">How much a late submission loses for each day late. The one marked &ldquo;This session&rdquo; is used unless the course has its own (below).</p>
      <div className="pm-cards">
        {policies.map((policy) => (
          <div key={policy.id} className="pm-card" data-late-policy={policy.id}>
            <div className="pm-card-head">
              <strong>{policy.name}</strong>
              {policy.id === currentId && <span className="qz-pill pm-tag">This session</span>}
              {policy.id === "default" && <span className="qz-pill">College standard</span>}
            </div>
            <ul className="pm-penalties">
              {penaltyDays(policy).map((entry) => (
                <li key={entry.day}>{`${dayText(entry)} late`} <strong>{`\u2212${roundHalfUp(entry.penalty * 100)}%`}</strong></li>
              ))}
            </ul>
            <p className="pm-note">{policy.requiresApprovedExtension24hBefore === false ? "Waived with an approved extension." : "Waived with an extension approved 24 hours before the due date."}</p>
            <div className="pm-actions">
              {policy.id !== currentId && <button type="button" className="qz-btn qz-btn-sm" onClick={() => store.updateWork((work) => chooseSessionLatePolicy(work, policy))}>Use for this session</button>}
              {policy.id !== "default" && (
                <>
                  <button type="button" className="qz-btn qz-btn-sm" onClick={() => setEditing({ ...policy, penaltiesByDay: penaltiesByDayOf(policy) })}>Edit</button>
                  <button type="button" className="qz-btn qz-btn-sm qz-btn-danger" onClick={() => void remove(policy)}>Delete</button>
                </>
              )}
            </div>
          </div>
        ))}
      </div>
      <h3>Course late policies</h3>
      <p className="pm-note">{`Give one course its own late rules. A course late policy wins over the late policy above for every session of that course${code !== "" ? ` (this session\u2019s course is ${code})` : ""}.`}</p>
      <CourseLatePolicyEditor initialCode={code} />
      {editing !== null && <LatePolicyEditor policy={editing} onSave={save} onCancel={() => setEditing(null)} />}
    </div>
  );
}

function LatePolicyEditor({ policy, onSave, onCancel }: { policy: Partial<LatePolicy>; onSave: (policy: Partial<LatePolicy>) => void; onCancel: () => void }) {
  const [draft, setDraft] = useState<Partial<LatePolicy>>(() => ({ ...policy, penaltiesByDay: penaltiesByDayOf(policy) }));
  const table = draft.penaltiesByDay ?? {};
  const days = sortedDays(table);
  const title = draft.id === undefined || draft.id === "default" ? "New late policy" : "Edit late policy";
  const setTable = (next: PenaltiesByDay, maxLateDays = draft.maxLateDays): void => setDraft({ ...draft, penaltiesByDay: next, ...(maxLateDays === undefined ? {} : { maxLateDays }) });
  const addDay = (): void => {
    const day = (days.at(-1) ?? 0) + 1;
    setTable({ ...table, [day]: 0 }, draft.maxLateDays === undefined || draft.maxLateDays < day ? day : draft.maxLateDays);
  };
  const moveDay = (from: number, text: string): void => {
    const to = Number(text);
    if (!Number.isFinite(to) || to <= 0 || to === from) return;
    const next: PenaltiesByDay = { ...table };
    const penalty = next[from] ?? 0;
    delete next[from];
    next[to] = penalty;
    setTable(next);
  };
  const removeDay = (day: number): void => {
    const next: PenaltiesByDay = { ...table };
    delete next[day];
    setTable(next, sortedDays(next).at(-1) ?? 3);
  };
  return (
    <PolicyDialog title={title} saveLabel="Save late policy" onSave={() => onSave(draft)} onCancel={onCancel}>
          <label className="pm-field">Policy name<input className="qz-input" autoFocus value={draft.name ?? ""} placeholder="e.g., Studio Late Policy" onChange={(event) => setDraft({ ...draft, name: event.target.value })} /></label>
          <label className="pm-field">Description<textarea className="qz-input" rows={2} value={draft.description ?? ""} placeholder="Describe this late policy..." onChange={(event) => setDraft({ ...draft, description: event.target.value })} /></label>
          <label className="pm-field">
            Last penalty day
            <input className="qz-input pm-small" type="number" min={1} value={draft.maxLateDays ?? 1} onChange={(event) => { const value = Number(event.target.value); setDraft({ ...draft, maxLateDays: Number.isFinite(value) && value >= 1 ? value : 1 }); }} />
            <span className="pm-note">{"Later than this uses that day\u2019s penalty."}</span>
          </label>
          <label className="pm-check"><input type="checkbox" checked={draft.requiresApprovedExtension24hBefore !== false} onChange={(event) => setDraft({ ...draft, requiresApprovedExtension24hBefore: event.target.checked })} /> Extensions must be approved 24 hours before the due date</label>
          <div className="pm-scale-head">
            <h4>Penalty for each day late</h4>
            <button type="button" className="qz-btn qz-btn-sm" onClick={addDay}>Add day</button>
          </div>
          <table className="pm-table pm-edit-table">
            <thead><tr><th>Day</th><th>Penalty (% of the mark taken off)</th><th /></tr></thead>
            <tbody>
              {days.map((day) => (
                <tr key={day}>
                  <td><input className="qz-input pm-small" aria-label="Day" type="number" min={1} defaultValue={day} onBlur={(event) => moveDay(day, event.target.value)} /></td>
                  <td>
                    <input
                      className="qz-input pm-small"
                      aria-label={`Penalty for day ${day}`}
                      type="number"
                      min={0}
                      max={100}
                      step={1}
                      placeholder="20"
                      value={roundHalfUp((table[day] ?? 0) * 100)}
                      onChange={(event) => { const value = Number(event.target.value) / 100; setTable({ ...table, [day]: Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0 }); }}
                    />
                  </td>
                  <td><button type="button" className="qz-btn qz-btn-sm" onClick={() => removeDay(day)}>Remove</button></td>
                </tr>
              ))}
            </tbody>
          </table>
    </PolicyDialog>
  );
}

interface Row {
  day: string;
  penalty: string;
}

const START_ROWS: Row[] = [{ day: "1", penalty: "0.2" }, { day: "2", penalty: "0.4" }, { day: "3", penalty: "1" }];

/** The course form's rows as a day table, or the first message that refuses them. */
export function courseRowsTable(maxText: string, rows: readonly Row[]): { table: PenaltiesByDay; max: number } | string {
  const max = Number(maxText);
  if (maxText.trim() === "" || !Number.isInteger(max) || max <= 0) return "Max late days must be a positive integer.";
  const table: PenaltiesByDay = {};
  for (const row of rows) {
    const day = Number(row.day);
    if (row.day.trim() === "" || !Number.isInteger(day) || day <= 0) return "Penalty days must be positive integers.";
    const penalty = row.penalty.trim() === "" ? 0 : Number(row.penalty);
    if (!Number.isFinite(penalty) || penalty < 0 || penalty > 1) return "Penalty percentages must be between 0 and 1.";
    table[String(day)] = penalty;
  }
  return { table, max };
}

/** The policy's days as the form's rows; null when it has none. */
function rowsOf(policy: LatePolicy): Row[] | null {
  const days = sortedDays(policy.penaltiesByDay);
  return days.length > 0 ? days.map((day) => ({ day: String(day), penalty: String(policy.penaltiesByDay[day]) })) : null;
}

function CourseLatePolicyEditor({ initialCode }: { initialCode: string }) {
  const { courseLatePolicies, saveCourseLatePolicy, deleteCourseLatePolicy, getEffectiveLatePolicy } = useAssessment();
  const [code, setCode] = useState(initialCode);
  const effective = getEffectiveLatePolicy(code);
  const effectiveKey = JSON.stringify(effective);
  // The form holds the typed course's policy from its first draw, and takes
  // it again, while drawing, whenever that policy changes.
  const [enabled, setEnabled] = useState(effective.enabled);
  const [extension, setExtension] = useState(effective.requiresApprovedExtension24hBefore);
  const [maxDays, setMaxDays] = useState(String(effective.maxLateDays));
  const [rows, setRows] = useState<Row[]>(() => rowsOf(effective) ?? START_ROWS);
  const [formPolicy, setFormPolicy] = useState(effectiveKey);
  if (formPolicy !== effectiveKey) {
    setFormPolicy(effectiveKey);
    setEnabled(effective.enabled);
    setExtension(effective.requiresApprovedExtension24hBefore);
    setMaxDays(String(effective.maxLateDays));
    const policyRows = rowsOf(effective);
    if (policyRows !== null) setRows(policyRows);
  }

  const save = (): void => {
    if (code === "") {
      void showMessage("Enter a course code to save a late policy.");
      return;
    }
    const checked = courseRowsTable(maxDays, rows);
    if (typeof checked === "string") {
      void showMessage(checked);
      return;
    }
    const allZero = Object.values(checked.table).every((penalty) => penalty === 0);
    saveCourseLatePolicy(code, {
      courseId: code,
      enabled,
      requiresApprovedExtension24hBefore: extension,
      maxLateDays: checked.max,
      penaltiesByDay: checked.table,
      name: `${code} Late Policy`,
      description: "",
    });
    void showMessage(allZero && enabled ? `Late policy saved for this course.\n\n${ALL_ZERO_NOTE}` : "Late policy saved for this course.");
  };
  const remove = (): void => {
    if (!Object.hasOwn(courseLatePolicies, code)) return;
    deleteCourseLatePolicy(code);
    void showMessage("Course-specific late policy removed. The default policy will apply.");
  };
  const setRow = (index: number, change: Partial<Row>): void => setRows((current) => current.map((row, at) => (at === index ? { ...row, ...change } : row)));
  const nextDay = (): number => Math.max(0, ...rows.map((row) => Number(row.day)).filter(Number.isFinite)) + 1;

  return (
    <div className="pm-card pm-course">
      <label className="pm-field">Course Code<input className="qz-input" data-testid="course-late-code" value={code} placeholder="e.g., COMP1234" onChange={(event) => setCode(event.target.value)} /></label>
      <label className="pm-check"><input id="late-policy-enabled" type="checkbox" checked={enabled} onChange={(event) => setEnabled(event.target.checked)} /> Enable late policy for this course</label>
      <label className="pm-field">Max Late Days<input className="qz-input pm-small" type="number" min={1} value={maxDays} onChange={(event) => setMaxDays(event.target.value)} /><span className="pm-note">Days beyond this use the highest penalty.</span></label>
      <fieldset className="pm-fieldset">
        <legend>Extension Requirement</legend>
        <label className="pm-check"><input type="checkbox" checked={extension} onChange={(event) => setExtension(event.target.checked)} /> Extension must be approved at least 24 hours before the due date to waive penalties.</label>
      </fieldset>
      <div className="pm-scale-head">
        <h4>Late Penalty Schedule</h4>
        <button type="button" className="qz-btn qz-btn-sm" onClick={() => setRows([...rows, { day: String(nextDay()), penalty: "0" }])}>Add Day</button>
      </div>
      <table className="pm-table pm-edit-table">
        <thead><tr><th>Day</th><th>Penalty (0 - 1)</th><th /></tr></thead>
        <tbody>
          {rows.map((row, index) => (
            <tr key={index}>
              <td><input className="qz-input pm-small" aria-label="Day" type="number" min={1} value={row.day} onChange={(event) => setRow(index, { day: event.target.value })} /></td>
              <td><input className="qz-input pm-small" aria-label="Penalty (0 - 1)" type="number" min={0} max={1} step={0.05} value={row.penalty} onChange={(event) => setRow(index, { penalty: event.target.value })} /></td>
              <td><button type="button" className="qz-icon-button" aria-label="Remove penalty row" title="Remove penalty row" onClick={() => setRows(rows.filter((_, at) => at !== index))}><X size={14} aria-hidden="true" /></button></td>
            </tr>
          ))}
        </tbody>
      </table>
      <div className="pm-actions">
        <button type="button" className="qz-btn qz-btn-primary" onClick={save}>Save Late Policy</button>
        <button type="button" className="qz-btn" onClick={remove}>Remove Course Policy</button>
      </div>
      <div className="pm-default-box">
        <h4>Default late policy</h4>
        <p className="pm-note">{DEFAULT_LATE_POLICY.description}</p>
      </div>
    </div>
  );
}
