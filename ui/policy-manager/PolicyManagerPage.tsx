// The Policy Manager: which grading and late policy the session grades with,
// and the library of grading policies (scales, program levels, JSON files).

import { Check, FileUp, Plus, X } from "lucide-react";
import { useMemo, useRef, useState } from "react";

import { useAssessment, useAssessmentStore } from "../foundation/assessment/useAssessment";
import { confirmDialog, showMessage } from "../foundation/bridge/messages";
import { ActionButton, PageActions } from "../foundation/controls";
import { openExternal, saveExport } from "../foundation/downloads/downloadBridge";
import { numberOf } from "../foundation/json/jsonValue";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import { useCreatePolicy, useDeletePolicy, useUpdatePolicy } from "../foundation/policies/gradingQueries";
import { normalizeProgramType } from "../foundation/policies/gradingScales";
import { PROGRAM_TYPES, type GradeScaleRow, type GradingPolicy } from "../foundation/policies/gradingTypes";
import { DEFAULT_LATE_POLICY, normalizeLatePolicy } from "../foundation/policies/latePolicy";
import { useProgramPolicy, type ProgramPolicy } from "../foundation/assessment/useProgramPolicy";
import { LatePoliciesTab } from "./LatePoliciesTab";
import { chooseSessionLatePolicy } from "./policyManagerActs";
import { gradeScaleSummary, latePenaltySummary } from "../foundation/policies/policyTexts";
import { PolicyDialog } from "./PolicyDialog";
import "./policyManager.css";

type Tab = "scales" | "late";
const TAB_REQUEST = "policyManagerActiveMainTab";
export const SAVE_FAILED = "The policy could not be saved. Please try again.";
export const DELETE_FAILED = "The policy could not be deleted. Please try again.";

function firstTab(): Tab {
  try {
    const requested = window.sessionStorage.getItem(TAB_REQUEST);
    if (requested === "late" || requested === "scales") {
      window.sessionStorage.removeItem(TAB_REQUEST);
      return requested;
    }
  } catch {
    // No session storage: the stored tab decides.
  }
  return settingsStore.getItem(SETTING.policyManagerTab) === "late" ? "late" : "scales";
}

const typesOf = (policy: GradingPolicy): string[] => (policy.associatedProgramTypes.length > 0 ? policy.associatedProgramTypes : policy.programTypes);
const servesLevel = (policy: GradingPolicy, level: string): boolean => typesOf(policy).some((type) => normalizeProgramType(type) === level);
/** Grade points with at most two decimals, without trailing zeros. */
export const gradePointsText = (value: number): string => String(Math.round(value * 100) / 100);

/** The file name of an exported policy: white space made "-", lower case. */
export function policyFileName(name: string): string {
  return `${name.replace(/\s+/g, "-").toLowerCase()}-policy.json`;
}

/** A policy file's content made ready to create, or the reason it is refused. */
export function importedPolicy(parsed: unknown, fileName: string): Omit<Partial<GradingPolicy>, "id"> {
  if (typeof parsed !== "object" || parsed === null || !Array.isArray((parsed as { gradeScale?: unknown }).gradeScale) || (parsed as { gradeScale: unknown[] }).gradeScale.length === 0) {
    throw new Error("This file has no grade scale.");
  }
  const rest: Record<string, unknown> = { ...(parsed as Record<string, unknown>) };
  delete rest.id;
  delete rest.isDefault;
  const name = typeof rest.name === "string" && rest.name !== "" ? rest.name : fileName.replace(/\.json$/i, "");
  return { ...rest, name, isActive: true, isDefault: false };
}

export function PolicyManagerPage() {
  const program = useProgramPolicy();
  const { policies, policy: sessionPolicy, programType, choosePolicy } = program;
  const [tab, setTab] = useState<Tab>(firstTab);
  const [selected, setSelected] = useState<string | null>(() => gradingPolicyService.getLastViewedPolicyId());
  const [filter, setFilter] = useState("");
  const [editing, setEditing] = useState<Partial<GradingPolicy> | null>(null);
  const [newLate, setNewLate] = useState(0);
  const importInput = useRef<HTMLInputElement>(null);
  const createPolicy = useCreatePolicy();
  const updatePolicy = useUpdatePolicy();
  const deletePolicy = useDeletePolicy();
  const { customLatePolicies } = useAssessment();

  const chooseTab = (next: Tab): void => {
    setTab(next);
    settingsStore.setItem(SETTING.policyManagerTab, next);
  };
  const select = (id: string): void => {
    setSelected(id);
    gradingPolicyService.setLastViewedPolicyId(id);
  };
  const shownId = policies.some((entry) => entry.id === selected) ? selected : (sessionPolicy?.id ?? policies[0]?.id ?? null);
  const shown = policies.find((entry) => entry.id === shownId) ?? null;
  const resolvedBy = useMemo(() => {
    const map = new Map<string, GradingPolicy | null>();
    for (const level of PROGRAM_TYPES) map.set(level, gradingPolicyService.resolvePolicyForProgram(level, policies));
    return map;
    // The program defaults change what a level resolves to.
  }, [policies, program.programDefaults]); // eslint-disable-line react-hooks/exhaustive-deps
  const levelsUsing = (policy: GradingPolicy): string[] => PROGRAM_TYPES.filter((level) => resolvedBy.get(level)?.id === policy.id);
  const listed = filter === "" ? policies : policies.filter((entry) => typesOf(entry).includes(filter));

  const save = async (edited: Partial<GradingPolicy>): Promise<void> => {
    try {
      if (typeof edited.id === "string" && edited.id !== "") {
        await updatePolicy.mutateAsync({ policyId: edited.id, policyData: edited });
      } else {
        const result = await createPolicy.mutateAsync(edited);
        if (result.success) select(result.data.id);
      }
      setEditing(null);
    } catch (error) {
      console.error("Policy save failed:", error);
      void showMessage(SAVE_FAILED);
    }
  };

  const remove = async (policy: GradingPolicy): Promise<void> => {
    if (!(await confirmDialog(`Delete \u201c${policy.name}\u201d?`))) return;
    try {
      await deletePolicy.mutateAsync(policy.id);
    } catch (error) {
      console.error("Policy delete failed:", error);
      void showMessage(DELETE_FAILED);
    }
  };

  const exportPolicy = (policy: GradingPolicy): void =>
    void saveExport(new Blob([JSON.stringify(policy, null, 2)], { type: "application/json" }), policyFileName(policy.name));

  const importFile = async (file: File | undefined): Promise<void> => {
    if (file === undefined) return;
    try {
      const created = await createPolicy.mutateAsync(importedPolicy(JSON.parse(await file.text()), file.name));
      if (created.success) select(created.data.id);
      chooseTab("scales");
    } catch (error) {
      void showMessage(`The policy could not be imported.\n\n${error instanceof Error ? error.message : String(error)}`);
    }
  };

  const newPolicy = (): void =>
    setEditing({
      name: "",
      description: "",
      associatedProgramTypes: programType === "" ? [] : [programType],
      programTypes: programType === "" ? [] : [programType],
      gradeScale: [{ alphaGrade: "A+", gradePoint: 4, lowPercent: 90, highPercent: 100, description: "" }],
      isActive: true,
      isDefault: false,
    });

  const lateCount = 1 + customLatePolicies.length;

  return (
    <section className="qz-page policy-manager" data-page="policy-manager" aria-label="Policy Manager">
      <input
        ref={importInput}
        type="file"
        accept=".json,application/json"
        hidden
        data-testid="policy-file"
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = "";
          void importFile(file);
        }}
      />
      <PageActions>
        {tab === "scales" ? (
          <>
            <ActionButton icon={FileUp} onClick={() => importInput.current?.click()}>Import policy&hellip;</ActionButton>
            <ActionButton icon={Plus} primary onClick={newPolicy}>New grading policy</ActionButton>
          </>
        ) : (
          <ActionButton icon={Plus} primary onClick={() => setNewLate((count) => count + 1)}>New late policy</ActionButton>
        )}
      </PageActions>

      <SessionPanel program={program} onScale={(id) => { chooseTab("scales"); select(id); }} onLate={() => chooseTab("late")} />

      <div role="tablist" aria-label="Policies" className="pm-tabs">
        <button type="button" role="tab" aria-selected={tab === "scales"} className={`qz-tab${tab === "scales" ? " active" : ""}`} onClick={() => chooseTab("scales")}>
          Grading scales <span className="qz-pill">{policies.length}</span>
        </button>
        <button type="button" role="tab" aria-selected={tab === "late"} className={`qz-tab${tab === "late" ? " active" : ""}`} onClick={() => chooseTab("late")}>
          Late policies <span className="qz-pill">{lateCount}</span>
        </button>
      </div>

      {tab === "late" ? (
        <LatePoliciesTab newRequest={newLate} />
      ) : (
        <div className="pm-scales">
          <div className="pm-list">
            <h3>Policies</h3>
            <label className="pm-field">
              Show policies for
              <select className="qz-input" value={filter} onChange={(event) => setFilter(event.target.value)}>
                <option value="">All program levels</option>
                {PROGRAM_TYPES.map((type) => <option key={type} value={type}>{type}</option>)}
              </select>
            </label>
            {listed.length === 0 && <p className="pm-note">No policies for this program level.</p>}
            {listed.map((entry) => {
              const using = levelsUsing(entry);
              return (
                <button
                  key={entry.id}
                  type="button"
                  className={`pm-item${entry.id === shownId ? " pm-selected" : ""}${entry.isActive ? "" : " pm-inactive"}`}
                  aria-pressed={entry.id === shownId}
                  onClick={() => select(entry.id)}
                >
                  <strong>{entry.name}</strong>
                  {entry.id === sessionPolicy?.id && <span className="qz-pill pm-tag">This session</span>}
                  <span className="pm-summary">{gradeScaleSummary(entry)}</span>
                  <span className="pm-note">{using.length > 0 ? `Used for ${using.join(", ")}` : entry.isActive ? "Not used by any program level" : "Inactive"}</span>
                </button>
              );
            })}
          </div>
          <div className="pm-detail">
            {shown === null ? (
              <>
                <h3>Select a policy</h3>
                <p className="pm-note">Choose a policy on the left to see its scale and which program levels use it.</p>
              </>
            ) : (
              <PolicyDetail
                policy={shown}
                isSession={shown.id === sessionPolicy?.id}
                programType={programType}
                resolvedBy={resolvedBy}
                onUse={(level) => choosePolicy(shown.id, level)}
                onEdit={() => setEditing(structuredClone(shown))}
                onExport={() => exportPolicy(shown)}
                onDelete={() => void remove(shown)}
              />
            )}
          </div>
        </div>
      )}
      {editing !== null && <GradingPolicyEditor policy={editing} onSave={(edited) => void save(edited)} onCancel={() => setEditing(null)} />}
    </section>
  );
}

// The page's own program state: a second instance would keep its own program defaults and level.
function SessionPanel({ program, onScale, onLate }: { program: ProgramPolicy; onScale: (id: string) => void; onLate: () => void }) {
  const { programType, setProgram, policy, choices, choosePolicy, lateIsCourseSpecific, courseCode, latePolicy } = program;
  const { currentLatePolicy, customLatePolicies } = useAssessment();
  const store = useAssessmentStore();
  const late = [normalizeLatePolicy(DEFAULT_LATE_POLICY), ...customLatePolicies];
  const currentId = normalizeLatePolicy(currentLatePolicy).id;
  const madeFor = choices.filter((entry) => programType !== "" && servesLevel(entry, programType));
  const others = choices.filter((entry) => !madeFor.includes(entry));
  return (
    <div className="pm-session">
      <h3>This session grades with</h3>
      <p className="pm-note">Letter grades, pass/fail and late penalties in the Grading Tool, Class Manager and Grade Book all come from here.</p>
      <div className="pm-slots">
        <label className="pm-field">
          1. Program level
          <select className="qz-input" value={programType} onChange={(event) => setProgram(event.target.value)}>
            {programType === "" && <option value="">Choose a program level&hellip;</option>}
            {PROGRAM_TYPES.map((type) => <option key={type} value={type}>{type}</option>)}
          </select>
          <span className="pm-note">{programType !== "" ? "Each program level has its own grading policy." : "Until you choose, grades use the Degree scale."}</span>
        </label>
        <label className="pm-field">
          {`2. Grading policy${programType !== "" ? ` for ${programType}` : ""}`}
          <select className="qz-input" disabled={programType === ""} value={policy?.id ?? ""} onChange={(event) => choosePolicy(event.target.value)}>
            {policy === null && <option value="">{programType !== "" ? "Built-in scale" : "Choose a program level first"}</option>}
            {madeFor.length > 0 && <optgroup label={`Made for ${programType}`}>{madeFor.map((entry) => <option key={entry.id} value={entry.id}>{entry.name}</option>)}</optgroup>}
            {others.length > 0 && <optgroup label="Other policies">{others.map((entry) => <option key={entry.id} value={entry.id}>{entry.name}</option>)}</optgroup>}
          </select>
          <span className="pm-note">
            {policy !== null ? (
              <>
                {gradeScaleSummary(policy)} &middot; <button type="button" className="qz-link-btn" onClick={() => onScale(policy.id)}>See scale</button>
              </>
            ) : (
              "Grades use the built-in college scale."
            )}
            {programType !== "" && ` Applies to every ${programType} session.`}
          </span>
        </label>
        <label className="pm-field">
          3. Late policy
          <select
            className="qz-input"
            value={currentId}
            onChange={(event) => {
              const chosen = late.find((entry) => entry.id === event.target.value);
              if (chosen !== undefined) store.updateWork((work) => chooseSessionLatePolicy(work, chosen));
            }}
          >
            {late.map((entry) => <option key={entry.id} value={entry.id}>{entry.name}</option>)}
          </select>
          <span className="pm-note">
            {lateIsCourseSpecific ? (
              <>
                {`${courseCode} has its own late policy (${latePenaltySummary(latePolicy)}), which is used instead.`}{" "}
                <button type="button" className="qz-link-btn" onClick={onLate}>Change</button>
              </>
            ) : (
              <>
                {latePenaltySummary(currentLatePolicy)} &middot; <button type="button" className="qz-link-btn" onClick={onLate}>Late policies</button>
              </>
            )}
          </span>
        </label>
      </div>
    </div>
  );
}

interface PolicyDetailProps {
  policy: GradingPolicy;
  isSession: boolean;
  programType: string;
  resolvedBy: Map<string, GradingPolicy | null>;
  onUse: (level: string) => void;
  onEdit: () => void;
  onExport: () => void;
  onDelete: () => void;
}

function PolicyDetail({ policy, isSession, programType, resolvedBy, onUse, onEdit, onExport, onDelete }: PolicyDetailProps) {
  const rows = [...policy.gradeScale].sort((first, second) => second.lowPercent - first.lowPercent);
  return (
    <>
      <h3>{policy.name}</h3>
      {policy.description !== "" && <p>{policy.description}</p>}
      <div className="pm-tags">
        {isSession && <span className="qz-pill pm-tag">Used by this session</span>}
        <span className="qz-pill">{policy.isHistoric ? "Historic" : "Current"}</span>
        {!policy.isActive && <span className="qz-pill">Inactive</span>}
        {policy.sourceUrl !== "" && (
          <button type="button" className="qz-link-btn" onClick={() => void openExternal(policy.sourceUrl)}>Official policy</button>
        )}
      </div>
      <div className="pm-actions">
        {programType !== "" && !isSession && policy.isActive && <button type="button" className="qz-btn qz-btn-primary" onClick={() => onUse(programType)}>Use for this session</button>}
        <button type="button" className="qz-btn" onClick={onEdit}>Edit policy</button>
        <button type="button" className="qz-btn" onClick={onExport}>Export as JSON</button>
        {policy.isDefault !== true && <button type="button" className="qz-btn qz-btn-danger" onClick={onDelete}>Delete policy</button>}
      </div>
      <h4>Grade scale</h4>
      <table className="pm-table">
        <thead><tr><th>Grade</th><th>Mark</th><th>Grade points</th><th>Result</th></tr></thead>
        <tbody>
          {rows.map((row, index) => (
            <tr key={`${row.alphaGrade}-${index}`} title={row.description}>
              <td>{row.alphaGrade}</td><td>{`${row.lowPercent}\u2013${row.highPercent}%`}</td><td>{gradePointsText(row.gradePoint)}</td><td>{row.gradePoint > 0 ? "Pass" : "Fail"}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <h4>Program levels</h4>
      <p className="pm-note">Which policy each program level grades with. Choosing one here changes every session at that level.</p>
      <ul className="pm-levels">
        {PROGRAM_TYPES.map((level) => {
          const resolved = resolvedBy.get(level) ?? null;
          return (
            <li key={level}>
              <span>{level}{level === programType && <span className="qz-pill pm-tag">This session</span>}</span>
              <span className="pm-note">{resolved?.name ?? "Built-in scale"}</span>
              {resolved?.id === policy.id ? (
                <span className="pm-tick" role="img" aria-label="Uses this policy" title="Uses this policy"><Check size={16} aria-hidden="true" /></span>
              ) : policy.isActive ? (
                <button type="button" className="qz-btn qz-btn-sm" onClick={() => onUse(level)}>Use this</button>
              ) : (
                <span />
              )}
            </li>
          );
        })}
      </ul>
    </>
  );
}

function GradingPolicyEditor({ policy, onSave, onCancel }: { policy: Partial<GradingPolicy>; onSave: (policy: Partial<GradingPolicy>) => void; onCancel: () => void }) {
  const [draft, setDraft] = useState(policy);
  const types = draft.associatedProgramTypes ?? [];
  const scale = draft.gradeScale ?? [];
  const setRow = (index: number, change: Partial<GradeScaleRow>): void =>
    setDraft((current) => ({ ...current, gradeScale: (current.gradeScale ?? []).map((row, at) => (at === index ? { ...row, ...change } : row)) }));
  const toggleType = (type: string): void => {
    const next = types.includes(type) ? types.filter((entry) => entry !== type) : [...types, type];
    setDraft((current) => ({ ...current, associatedProgramTypes: next, programTypes: [...next] }));
  };
  const title = typeof draft.id === "string" && draft.id !== "" ? "Edit grading policy" : "New grading policy";
  return (
    <PolicyDialog title={title} saveLabel="Save policy" onSave={() => onSave(draft)} onCancel={onCancel}>
          <label className="pm-field">Policy name<input className="qz-input" autoFocus value={draft.name ?? ""} placeholder="e.g., University Degree Standard 2025" onChange={(event) => setDraft({ ...draft, name: event.target.value })} /></label>
          <fieldset className="pm-fieldset">
            <legend>Status</legend>
            <label><input type="checkbox" checked={draft.isActive !== false} onChange={(event) => setDraft({ ...draft, isActive: event.target.checked })} /> Active (can be chosen for a program level)</label>
          </fieldset>
          <label className="pm-field">Description<textarea className="qz-input" rows={2} value={draft.description ?? ""} placeholder="A brief description of this policy" onChange={(event) => setDraft({ ...draft, description: event.target.value })} /></label>
          <fieldset className="pm-fieldset">
            <legend>Made for these program levels</legend>
            <div className="pm-checks">
              {gradingPolicyService.getSupportedProgramTypes().map((choice) => (
                <label key={choice.value}><input type="checkbox" checked={types.includes(choice.value)} onChange={() => toggleType(choice.value)} /> {choice.value}</label>
              ))}
            </div>
          </fieldset>
          <div className="pm-scale-head">
            <h4>Grade scale</h4>
            <button type="button" className="qz-btn qz-btn-sm" onClick={() => setDraft({ ...draft, gradeScale: [...scale, { alphaGrade: "", gradePoint: 0, lowPercent: 0, highPercent: 0, description: "" }] })}>Add grade</button>
          </div>
          <table className="pm-table pm-edit-table">
            <thead><tr><th>Letter</th><th>From %</th><th>To %</th><th>Grade points (0 = fail)</th><th /></tr></thead>
            <tbody>
              {scale.map((row, index) => (
                <tr key={index}>
                  <td><input className="qz-input" aria-label="Letter" value={row.alphaGrade} placeholder="A+" onChange={(event) => setRow(index, { alphaGrade: event.target.value })} /></td>
                  <td><input className="qz-input" aria-label="From %" type="number" value={row.lowPercent} onChange={(event) => setRow(index, { lowPercent: numberOf(event.target.value) ?? 0 })} /></td>
                  <td><input className="qz-input" aria-label="To %" type="number" value={row.highPercent} onChange={(event) => setRow(index, { highPercent: numberOf(event.target.value) ?? 0 })} /></td>
                  <td><input className="qz-input" aria-label="Grade points" type="number" step={0.01} value={row.gradePoint} placeholder="GPA" onChange={(event) => setRow(index, { gradePoint: numberOf(event.target.value) ?? 0 })} /></td>
                  <td><button type="button" className="qz-icon-button" aria-label="Remove grade" title="Remove grade" disabled={scale.length <= 1} onClick={() => setDraft({ ...draft, gradeScale: scale.filter((_, at) => at !== index) })}><X size={14} aria-hidden="true" /></button></td>
                </tr>
              ))}
            </tbody>
          </table>
    </PolicyDialog>
  );
}
