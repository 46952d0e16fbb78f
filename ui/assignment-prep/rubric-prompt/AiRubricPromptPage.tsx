// AI Rubric Prompt ("ai-prompt-generator"): what the instructor knows about
// an assignment, composed into one prompt that asks an AI assistant for a
// rubric the Rubric Builder imports. The form lives in the session.

import "../shared/prep.css";

import { ArrowLeft, Copy, Download, FileDown, Maximize2, Plus, RotateCcw, Sparkles, Trash2, Upload } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import { useAssessment } from "../../foundation/assessment/useAssessment";
import { confirmDialog } from "../../foundation/bridge/messages";
import { ActionButton, MoreMenu, PageActions } from "../../foundation/controls";
import { TiptapEditor } from "../../foundation/editor";
import { ASSIGNMENT_FIELD_HTML } from "../../foundation/editor/commentHtml";
import { OUTCOME_NUMBERS } from "../../foundation/model/assignmentDetails";
import { holdsAssignmentDetails } from "../../foundation/model/assignmentDetailsHeld";
import type { JsonValue } from "../../foundation/json/jsonValue";
import { gradingPolicyService } from "../../foundation/policies/gradingPolicies";
import { usePolicyList } from "../../foundation/policies/gradingQueries";
import { copyToClipboard } from "../../foundation/controls/clipboard";
import { PrepDialog } from "../shared/PrepDialog";
import { saveText, takePickedFile } from "../shared/textFiles";
import {
  composeRubricPrompt,
  countDetailsCriteria,
  fieldHtmlToText,
  fieldTextToHtml,
  formFileName,
  formFileText,
  importFromDetails,
  isFormComplete,
  objectivesOf,
  previewRows,
  PROGRAM_LEVELS,
  promptFileName,
  readFormFile,
  STUDENT_POPULATIONS,
  thresholdOf,
  TIME_FRAME_UNITS,
  withAddedObjective,
  workingForm,
} from "./rubricPrompt";
import { textOf } from "../../foundation/json/jsonValue";

type RichKey = "assignmentDescription" | "rationale" | "userCriteria" | "specialConsiderations";

const MAX_OBJECTIVES = 15;

interface RichBoxProps {
  id: string;
  label: string;
  placeholder: string;
  value: unknown;
  onChange: (html: string) => void;
  onExpand: () => void;
}

/** A rich field edited as text: the HTML shown as text, typed text turned back into HTML. */
function RichBox({ id, label, placeholder, value, onChange, onExpand }: RichBoxProps) {
  const shown = fieldHtmlToText(value);
  const [draft, setDraft] = useState(shown);
  const [seen, setSeen] = useState(shown);
  // A change from outside (import, the dialog) replaces what is typed.
  if (seen !== shown) {
    setSeen(shown);
    if (fieldHtmlToText(fieldTextToHtml(draft)) !== shown) setDraft(shown);
  }
  return (
    <div className="qz-ad-field">
      <div className="qz-rp-rich-head">
        <label className="qz-rp-label" htmlFor={id}>
          {label}
        </label>
        <button type="button" className="qz-icon-button" title={`Edit ${label} with formatting`} aria-label={`Edit ${label} with formatting`} onClick={onExpand}>
          <Maximize2 size={14} />
        </button>
      </div>
      <textarea
        id={id}
        className="qz-rp-textarea"
        placeholder={placeholder}
        value={draft}
        onChange={(event) => {
          setDraft(event.target.value);
          const html = fieldTextToHtml(event.target.value);
          setSeen(fieldHtmlToText(html));
          onChange(html);
        }}
      />
    </div>
  );
}

export function AiRubricPromptPage() {
  const { aiPromptFormData, updateAIPromptFormData, initializeAIPromptFormData, assignmentPromptFormData, activeTab } = useAssessment();
  const form = workingForm(aiPromptFormData);
  const { policies } = usePolicyList();
  const [prompt, setPrompt] = useState("");
  const [showPrompt, setShowPrompt] = useState(false);
  const [dialog, setDialog] = useState<{ field: RichKey; title: string; html: string } | null>(null);
  const countByHand = useRef(false);
  const picker = useRef<HTMLInputElement>(null);

  const set = (field: string, value: JsonValue): void => updateAIPromptFormData(field, value);

  // The criteria the Assignment Details list set the count until it is changed by hand.
  const detailsCriteria = assignmentPromptFormData.gradingCriteria;
  useEffect(() => {
    if (countByHand.current) return;
    const count = countDetailsCriteria(detailsCriteria);
    if (count !== null && String(count) !== textOf(aiPromptFormData.numCriteria)) updateAIPromptFormData("numCriteria", String(count));
  }, [detailsCriteria, aiPromptFormData.numCriteria, updateAIPromptFormData]);

  const changeCourseType = (courseType: "degree" | "diploma"): void => {
    set("courseType", courseType);
    set("passingThreshold", courseType === "diploma" ? "55" : "60");
  };
  const changeProgramType = (label: string): void => {
    set("programType", label);
    const policy = policies.find((entry) => {
      const record = entry as unknown as Record<string, unknown>;
      return record.program === label && textOf(record.passingGrade) !== "";
    }) as unknown as Record<string, unknown> | undefined;
    if (policy !== undefined) set("passingThreshold", textOf(policy.passingGrade));
  };

  const objectives = objectivesOf(form);
  const list = Array.isArray(objectives) ? objectives : [];
  const setObjectives = (next: typeof list): void => set("learningObjectives", next);

  const hasDetails = holdsAssignmentDetails(assignmentPromptFormData);
  const importDetails = (): void => {
    if (!hasDetails) {
      window.alert("No assignment data found to import. Please create an assignment first.");
      return;
    }
    const next = importFromDetails(form, assignmentPromptFormData);
    for (const [key, value] of Object.entries(next)) if (value !== undefined) set(key, value);
    window.alert("Assignment data imported successfully! Review and adjust as needed.");
  };

  const importFile = async (): Promise<void> => {
    const input = picker.current;
    if (input === null) return;
    const picked = await takePickedFile(input);
    if (picked === null) return;
    const read = readFormFile(picked.text);
    if (!read.ok) {
      window.alert(read.error);
      return;
    }
    for (const [key, value] of Object.entries(read.fields)) set(key, value);
    const exported = read.exportDate !== null && !Number.isNaN(Date.parse(read.exportDate)) ? `\nExported: ${new Date(read.exportDate).toLocaleDateString()}` : "";
    window.alert(`Form data imported successfully!${exported}`);
  };

  const reset = async (): Promise<void> => {
    if (await confirmDialog("Are you sure you want to reset all fields to their default values?", { kind: "warning" })) initializeAIPromptFormData();
  };

  const complete = isFormComplete(form);
  const threshold = thresholdOf(form);
  const diploma = form.courseType === "diploma";
  const expand = (field: RichKey, title: string): void => setDialog({ field, title, html: textOf(form[field]) });

  // A program type kept by its value (older forms) shows as its label.
  const unlisted = (field: string, value: string): string =>
    field === "programType" ? (gradingPolicyService.getSupportedProgramTypes().find((choice) => choice.value.toLowerCase() === value.toLowerCase())?.label ?? value) : value;
  const select = (id: string, caption: string, field: string, first: string, options: readonly { value: string; label: string }[], onChange?: (value: string) => void) => (
    <div className="qz-ad-field">
      <label className="qz-rp-label" htmlFor={id}>
        {caption}
      </label>
      <select id={id} className="qz-input" value={textOf(form[field])} onChange={(event) => (onChange ?? ((value: string) => set(field, value)))(event.target.value)}>
        {first !== "" && <option value="">{first}</option>}
        {textOf(form[field]) !== "" && !options.some((option) => option.value === textOf(form[field])) && <option value={textOf(form[field])}>{unlisted(field, textOf(form[field]))}</option>}
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </div>
  );
  const input = (id: string, caption: string, field: string, placeholder: string, numeric = false) => (
    <div className="qz-ad-field">
      <label className="qz-rp-label" htmlFor={id}>
        {caption}
      </label>
      <input id={id} className="qz-input" inputMode={numeric ? "numeric" : undefined} placeholder={placeholder} value={textOf(form[field])} onChange={(event) => set(field, event.target.value)} />
    </div>
  );

  return (
    <section className="qz-rp-page qz-prep-page" data-page="ai-prompt-generator">
      <PageActions active={activeTab === "ai-prompt-generator"}>
        <ActionButton icon={Upload} onClick={() => picker.current?.click()}>
          Import
        </ActionButton>
        <ActionButton icon={Download} onClick={() => void saveText(formFileText(form), formFileName(form), "application/json")}>
          Export
        </ActionButton>
        <MoreMenu items={[{ label: "Reset all fields to defaults", danger: true, icon: RotateCcw, onClick: () => void reset() }]} />
      </PageActions>
      <input ref={picker} type="file" accept=".json" hidden data-testid="rubric-prompt-file" onChange={() => void importFile()} />

      {hasDetails && (
        <div className="qz-rp-banner">
          <span>
            <strong>Import Assignment Data</strong> · Assignment detected: “{textOf(assignmentPromptFormData.assignmentTitle).trim() || "Untitled"}”
          </span>
          <button type="button" className="qz-btn qz-btn-sm" onClick={importDetails}>
            Import Data
          </button>
        </div>
      )}

      {showPrompt ? (
        <section className="qz-rp-panel" aria-labelledby="qz-rp-prompt-title">
          <h2 className="qz-rp-panel-title" id="qz-rp-prompt-title">
            Generated AI Prompt
          </h2>
          <pre className="qz-prep-output" tabIndex={0} data-testid="rubric-prompt-output">
            {prompt}
          </pre>
          <div className="qz-prep-buttons">
            <button
              type="button"
              className="qz-btn qz-btn-primary"
              onClick={() => {
                void copyToClipboard({ text: prompt }).then((copied) => window.alert(copied ? "Prompt copied to clipboard!" : "The prompt could not be put on the clipboard."));
              }}
            >
              <Copy size={14} aria-hidden="true" /> Copy to Clipboard
            </button>
            <button type="button" className="qz-btn" onClick={() => void saveText(prompt, promptFileName(form), "text/plain")}>
              <FileDown size={14} aria-hidden="true" /> Download as File
            </button>
            <button type="button" className="qz-btn" onClick={() => setShowPrompt(false)}>
              <ArrowLeft size={14} aria-hidden="true" /> Go back to Rubric Generator
            </button>
          </div>
          <div className="qz-rp-panel">
            <strong>Next Steps</strong>
            <span>1. Copy the prompt above</span>
            <span>2. Paste it into your preferred AI tool (ChatGPT, Claude, etc.)</span>
            <span>3. The AI will generate a complete JSON file</span>
            <span>4. Save the JSON file and import it into the Rubric Builder</span>
            <span>5. Customize and refine the rubric as needed</span>
          </div>
        </section>
      ) : (
        <>
          <div className="qz-rp-columns">
            <div className="qz-rp-column">
              <section className="qz-rp-panel" aria-labelledby="qz-rp-info">
                <h2 className="qz-rp-panel-title" id="qz-rp-info">
                  Assignment Information
                </h2>
                {input("qz-rp-type", "Assignment Type *", "assignmentType", "e.g., Portfolio Project, Research Paper, Presentation")}
                {select(
                  "qz-rp-program",
                  "Program Type *",
                  "programType",
                  "Select Type",
                  gradingPolicyService.getSupportedProgramTypes().map((choice) => ({ value: choice.label, label: choice.label })),
                  changeProgramType,
                )}
                {select("qz-rp-level", "Program Level *", "programLevel", "Select Level", PROGRAM_LEVELS.map((level) => ({ value: level, label: level })))}
                {input("qz-rp-subject", "Subject Area *", "subjectArea", "e.g., Digital Media, Business Administration, Web Development")}
                <RichBox id="qz-rp-description" label="Assignment Description *" placeholder="Detailed description of what students need to accomplish..." value={form.assignmentDescription} onChange={(html) => set("assignmentDescription", html)} onExpand={() => expand("assignmentDescription", "Assignment Description *")} />
                <RichBox id="qz-rp-rationale" label="Assignment Rationale" placeholder="Why this assignment is important and what it evaluates..." value={form.rationale} onChange={(html) => set("rationale", html)} onExpand={() => expand("rationale", "Assignment Rationale")} />
              </section>

              <section className="qz-rp-panel" aria-labelledby="qz-rp-threshold">
                <h2 className="qz-rp-panel-title" id="qz-rp-threshold">
                  Passing Threshold Settings
                </h2>
                <span className="qz-rp-label">Course Type</span>
                <div className="qz-rp-cards" role="radiogroup" aria-label="Course Type">
                  {(["degree", "diploma"] as const).map((type) => (
                    <button key={type} type="button" role="radio" aria-checked={form.courseType === type} className={`qz-rp-card${form.courseType === type ? " is-selected" : ""}`} onClick={() => changeCourseType(type)}>
                      <strong>{type === "degree" ? "Degree Course" : "Diploma Course"}</strong>
                      <small>{type === "degree" ? "60% passing threshold" : "55% passing threshold"}</small>
                    </button>
                  ))}
                </div>
                <span className="qz-rp-label">Selected Passing Threshold</span>
                <div>
                  <strong>{`${threshold}%`}</strong> <span className="qz-rp-note">Students must reach this percentage to pass the assignment.</span>
                </div>
                <span className="qz-rp-label">Acceptable Level Standard</span>
                <div className="qz-rp-cards" role="radiogroup" aria-label="Acceptable Level Standard">
                  <button type="button" role="radio" aria-checked={form.acceptableLevelOption !== "A"} className={`qz-rp-card${form.acceptableLevelOption !== "A" ? " is-selected" : ""}`} onClick={() => set("acceptableLevelOption", "B")}>
                    <strong>
                      Option B — Higher Standard <small>(Recommended)</small>
                    </strong>
                    <small>Acceptable = 70% — a clear, functional standard above the minimum threshold</small>
                  </button>
                  <button type="button" role="radio" aria-checked={form.acceptableLevelOption === "A"} className={`qz-rp-card${form.acceptableLevelOption === "A" ? " is-selected" : ""}`} onClick={() => set("acceptableLevelOption", "A")}>
                    <strong>Option A — Threshold-Aligned</strong>
                    <small>{`${diploma ? "Acceptable = 55%" : "Acceptable = 60%"} — aligned exactly with the passing threshold`}</small>
                  </button>
                </div>
              </section>
            </div>

            <div className="qz-rp-column">
              <section className="qz-rp-panel" aria-labelledby="qz-rp-config">
                <h2 className="qz-rp-panel-title" id="qz-rp-config">
                  Rubric Configuration
                </h2>
                <div className="qz-ad-grid">
                  {input("qz-rp-points", "Total Points", "totalPoints", "100", true)}
                  {input("qz-rp-weight", "Weight (% of Final Grade)", "weightPercentage", "25", true)}
                  {select(
                    "qz-rp-count",
                    "Number of Criteria",
                    "numCriteria",
                    "",
                    ["3", "4", "5", "6", "7", "8"].map((n) => ({ value: n, label: `${n} Criteria` })),
                    (value) => {
                      countByHand.current = true;
                      set("numCriteria", value);
                    },
                  )}
                </div>
                {select("qz-rp-criteria-type", "Criteria Type", "criteriaType", "", [
                  { value: "ai-suggested", label: "AI-Suggested Criteria (Recommended)" },
                  { value: "user-provided", label: "User-Provided Criteria" },
                ])}
                {form.criteriaType === "user-provided" && (
                  <RichBox id="qz-rp-user-criteria" label="Your Criteria *" placeholder="List your criteria..." value={form.userCriteria} onChange={(html) => set("userCriteria", html)} onExpand={() => expand("userCriteria", "Your Criteria *")} />
                )}
              </section>

              <section className="qz-rp-panel" aria-labelledby="qz-rp-context">
                <h2 className="qz-rp-panel-title" id="qz-rp-context">
                  Learning Context
                </h2>
                <span className="qz-rp-label">Learning Objectives</span>
                {typeof objectives === "string" && objectives.trim() !== "" && <span className="qz-rp-note">{objectives}</span>}
                {list.map((objective, index) => (
                  <div className="qz-ad-outcome" key={objective.id}>
                    <select className="qz-input" aria-label={`Objective ${index + 1} type`} value={objective.type} onChange={(event) => setObjectives(list.map((o, i) => (i === index ? { ...o, type: event.target.value } : o)))}>
                      <option value="CLO">CLO</option>
                      <option value="ULO">ULO</option>
                    </select>
                    <select className="qz-input" aria-label={`Objective ${index + 1} number`} value={objective.number} onChange={(event) => setObjectives(list.map((o, i) => (i === index ? { ...o, number: event.target.value } : o)))}>
                      {!OUTCOME_NUMBERS.includes(objective.number) && <option value={objective.number}>{objective.number}</option>}
                      {OUTCOME_NUMBERS.map((number) => (
                        <option key={number} value={number}>
                          {number}
                        </option>
                      ))}
                    </select>
                    <input className="qz-input" aria-label={`Objective ${index + 1}`} placeholder="Enter learning outcome description..." value={objective.text} onChange={(event) => setObjectives(list.map((o, i) => (i === index ? { ...o, text: event.target.value } : o)))} />
                    <button type="button" className="qz-icon-button" title="Remove objective" aria-label={`Remove objective ${index + 1}`} disabled={list.length <= 1} onClick={() => setObjectives(list.filter((_, i) => i !== index))}>
                      <Trash2 size={14} />
                    </button>
                  </div>
                ))}
                <div>
                  <button type="button" className="qz-btn qz-btn-sm" disabled={list.length >= MAX_OBJECTIVES} onClick={() => setObjectives(withAddedObjective(form))}>
                    <Plus size={14} aria-hidden="true" /> Add CLO
                  </button>
                </div>
                {select("qz-rp-population", "Student Population", "studentPopulation", "Select Population", STUDENT_POPULATIONS.map((p) => ({ value: p, label: p })))}
                <div className="qz-ad-grid">
                  {input("qz-rp-time", "Time Frame", "timeFrameNumber", "2", true)}
                  {select("qz-rp-unit", "Unit", "timeFrameUnit", "", TIME_FRAME_UNITS)}
                </div>
                <RichBox id="qz-rp-special" label="Special Considerations" placeholder="Any special requirements, accommodations, or considerations..." value={form.specialConsiderations} onChange={(html) => set("specialConsiderations", html)} onExpand={() => expand("specialConsiderations", "Special Considerations")} />
              </section>

              <section className="qz-rp-panel" aria-labelledby="qz-rp-preview">
                <h2 className="qz-rp-panel-title" id="qz-rp-preview">
                  Achievement Levels Preview
                </h2>
                {previewRows(form).map((row) => (
                  <div className="qz-rp-level" key={row.name}>
                    <span>{`${row.index}. ${row.name}`}</span>
                    <span className={`qz-rp-badge ${row.passing ? "is-pass" : "is-fail"}`}>{row.passing ? "PASSING" : "FAILING"}</span>
                    <span>{`${row.points} pts (${row.percent}%)`}</span>
                    <span className="qz-rp-note">{`${row.multiplier}× multiplier`}</span>
                  </div>
                ))}
                <p className="qz-rp-note">
                  This 7-level system will be used in your generated rubric.
                  <br />
                  <strong>{`Passing threshold: ${threshold}%`}</strong> — levels at or above this threshold represent passing work.
                </p>
              </section>
            </div>
          </div>

          <div className="qz-prep-buttons">
            <button
              type="button"
              className="qz-btn qz-btn-primary"
              disabled={!complete}
              onClick={() => {
                setPrompt(composeRubricPrompt(form));
                setShowPrompt(true);
              }}
            >
              <Sparkles size={14} aria-hidden="true" /> Generate AI Prompt
            </button>
            {!complete && <span className="qz-ad-required">Please fill in all required fields (*) and add at least one learning objective to generate the prompt</span>}
          </div>
        </>
      )}

      {dialog !== null && (
        <PrepDialog
          title={dialog.title}
          wide
          onCancel={() => setDialog(null)}
          buttons={
            <>
              <button
                type="button"
                className="win-button win-button-primary"
                onClick={() => {
                  set(dialog.field, dialog.html);
                  setDialog(null);
                }}
              >
                Save &amp; Close
              </button>
              <button type="button" className="win-button" onClick={() => setDialog(null)}>
                Cancel
              </button>
            </>
          }
        >
          <div className="qz-prep-dialog-editor">
            <TiptapEditor
              ariaLabel={dialog.title}
              value={dialog.html}
              onChange={(html) => setDialog({ ...dialog, html })}
              placeholder={`Enter details for ${dialog.title}...`}
              showToolbar
              allowed={ASSIGNMENT_FIELD_HTML}
            />
          </div>
        </PrepDialog>
      )}
    </section>
  );
}
