// Assignment Details ("assignment-prompt-generator"): the description of one
// assignment, edited in the session, loaded from files or an AI's answer,
// saved as JSON or into the project's assignment, and made into the AI
// prompt, the D2L HTML and the student page.

import "../shared/prep.css";

import { Check, ClipboardPaste, Copy, ExternalLink, FileDown, FileJson, FolderOpen, Maximize2, Plus, Save, Trash2, Upload } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";

import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import { assignmentCode, useAssignmentController } from "../../foundation/assignments";
import { toErrorText } from "../../foundation/bridge/errorText";
import { confirmDialog, showMessage } from "../../foundation/bridge/messages";
import { ActionButton, DismissibleTip, DropdownMenu, MoreMenu, PageActions, TypedDateInput, useNarrowWindow, type MenuEntryInput } from "../../foundation/controls";
import { openExternal } from "../../foundation/downloads/downloadBridge";
import { isAllowedLinkAddress, TiptapEditor } from "../../foundation/editor";
import { ASSIGNMENT_FIELD_HTML } from "../../foundation/editor/commentHtml";
import { hasSchoolLogo } from "../../foundation/logo/logoStore";
import {
  defaultAssignmentDetails,
  linkCategoryChoices,
  OUTCOME_NUMBERS,
  shownDetails,
  type AssignmentDetails,
  type DETAILS_TEXT_KEYS,
  type LearningOutcome,
  type ResourceLink,
} from "../../foundation/model/assignmentDetails";
import { holdsAssignmentDetails } from "../../foundation/model/assignmentDetailsHeld";
import type { AssignmentSummary } from "../../foundation/bridge/projectTypes";
import { copyToClipboard } from "../../foundation/controls/clipboard";
import { detectAssignmentDetails } from "../../foundation/assignments/import/assignmentImport";
import { PrepDialog } from "../shared/PrepDialog";
import { saveText, takePickedFile } from "../shared/textFiles";
import { buildAiPrompt, buildLmsHtml, buildStudentHtml, lmsHtmlFileName, promptFileName, studentHtmlFileName } from "./detailsExports";
import { AI_TEMPLATE_FILE_NAME, aiTemplateText, canGenerate, detailsFileName, detailsFileText, readPastedDetails } from "./detailsFiles";
import { stringOf } from "../../foundation/json/jsonValue";
import { editDetails } from "./detailsActs";

type RichKey = "assignmentDescription" | "rationale" | "directions" | "gradingDetails" | "gradingCriteria" | "tipsForSuccess" | "specialInstructions";

const RICH_TITLES: Record<RichKey, string> = {
  assignmentDescription: "Assignment Description",
  rationale: "Rationale",
  directions: "Directions",
  gradingDetails: "Grading Details",
  gradingCriteria: "Grading Criteria",
  tipsForSuccess: "Tips for Success",
  specialInstructions: "Additional Information",
};

const MAX_OUTCOMES = 15;

const label = (assignment: AssignmentSummary): string => `${assignmentCode(assignment)} · ${assignment.name}`;

interface FieldProps {
  id: string;
  label: string;
  children: ReactNode;
  note?: string;
}

function Field({ id, label: caption, children, note }: FieldProps) {
  return (
    <div className="qz-ad-field">
      <label className="qz-ad-label" htmlFor={id}>
        {caption}
      </label>
      {children}
      {note !== undefined && <span className="qz-ad-note">{note}</span>}
    </div>
  );
}

interface RichFieldProps {
  field: RichKey;
  label: string;
  placeholder: string;
  value: string;
  onChange: (html: string) => void;
  onExpand: () => void;
  short?: boolean;
}

function RichField({ field, label: caption, placeholder, value, onChange, onExpand, short = false }: RichFieldProps) {
  return (
    <div className="qz-ad-field">
      <span className="qz-ad-label">{caption}</span>
      <div className={`qz-ad-rich${short ? " is-short" : ""}`} data-field={field}>
        <button type="button" className="qz-icon-button qz-ad-expand" title={`Open ${RICH_TITLES[field]} in the large editor`} aria-label={`Expand ${RICH_TITLES[field]}`} onClick={onExpand}>
          <Maximize2 size={14} />
        </button>
        <TiptapEditor ariaLabel={caption} value={value} onChange={onChange} placeholder={placeholder} showToolbar={false} editorClassName="qz-ad-editor" allowed={ASSIGNMENT_FIELD_HTML} />
      </div>
    </div>
  );
}

export function AssignmentDetailsPage() {
  const { assignmentPromptFormData, initializeAssignmentPromptFormData, setActiveTab, activeTab } = useAssessment();
  const store = useAssessmentStore();
  const controller = useAssignmentController();
  const narrow = useNarrowWindow();
  const { project, assignments, active } = controller;
  const inProject = project.isProject && project.path !== null;
  const details = shownDetails(assignmentPromptFormData);

  const [prompt, setPrompt] = useState("");
  const [lmsHtml, setLmsHtml] = useState("");
  const [shown, setShown] = useState<"none" | "prompt" | "html">("none");
  const [large, setLarge] = useState<{ field: RichKey; html: string } | null>(null);
  const [paste, setPaste] = useState<{ text: string; error: string } | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  const output = useRef<HTMLElement>(null);

  useEffect(() => {
    if (shown !== "none") output.current?.scrollIntoView({ behavior: "smooth", block: "start" });
  }, [shown]);

  const setAll = (found: Partial<AssignmentDetails>): void => store.updateWork((work) => editDetails(work, found));
  const set = <K extends keyof AssignmentDetails>(key: K, value: AssignmentDetails[K]): void => setAll({ [key]: value });

  const outcomes = details.clos;
  const setOutcome = (index: number, change: Partial<LearningOutcome>): void => set("clos", outcomes.map((o, i) => (i === index ? { ...o, ...change } : o)));
  const links = details.hyperlinks;
  const setLink = (index: number, change: Partial<ResourceLink>): void => set("hyperlinks", links.map((l, i) => (i === index ? { ...l, ...change } : l)));
  const addLink = (): void => set("hyperlinks", [...links, { id: Date.now(), label: "", url: "", category: "handout" }]);

  const loadFile = async (): Promise<void> => {
    const input = picker.current;
    if (input === null) return;
    let name = "The file";
    try {
      const picked = await takePickedFile(input);
      if (picked === null) return;
      name = picked.name;
      let value: unknown;
      try {
        value = JSON.parse(picked.text.replace(/^\uFEFF/, ""));
      } catch (error) {
        await showMessage(`${name} is not valid JSON, so it could not be loaded.\n\n${toErrorText(error)}`, "error");
        return;
      }
      const found = detectAssignmentDetails(value);
      if (found === null) {
        await showMessage(`${name} has no assignment details in it.\n\nScoreHarbour reads Assignment Details files, assignments exported from Quillmap, and saved grading sessions.`, "warning");
        return;
      }
      setAll(found.details);
      const source = found.source === "quillmap" ? " (converted from Quillmap)" : found.source === "session" ? " (from a saved grading session)" : "";
      const saved = typeof found.savedDate === "string" && !Number.isNaN(Date.parse(found.savedDate)) ? `\nSaved: ${new Date(found.savedDate).toLocaleDateString()}` : "";
      await showMessage(`Loaded ${stringOf(found.details.assignmentTitle)}${source}.${saved}`, "info");
    } catch (error) {
      await showMessage(`${name} could not be loaded.\n\n${toErrorText(error)}`, "error");
    }
  };

  const loadPaste = (): void => {
    if (paste === null) return;
    const read = readPastedDetails(paste.text);
    if (!read.ok) {
      setPaste({ ...paste, error: read.error });
      return;
    }
    setAll(read.details);
    setPaste(null);
  };

  const saveJson = async (): Promise<void> => {
    const saved = await saveText(detailsFileText(details), detailsFileName(details), "application/json");
    if (saved !== null) window.alert("Assignment saved successfully!");
  };

  const saveToProject = async (): Promise<void> => {
    const folder = await controller.saveDetails();
    if (folder !== null) await showMessage(`Saved the assignment details in ${folder}.`, "info");
  };

  const clearForm = async (): Promise<void> => {
    if (!(await confirmDialog("Are you sure you want to clear all form data? This action cannot be undone."))) return;
    initializeAssignmentPromptFormData(defaultAssignmentDetails());
    setPrompt("");
    setLmsHtml("");
    setShown("none");
  };

  const copy = async (content: string): Promise<void> => {
    if (await copyToClipboard({ text: content })) window.alert("Content copied to clipboard!");
    else await showMessage("The text could not be put on the clipboard.", "error");
  };

  const openMenu: MenuEntryInput[] = [
    ...assignments.map((assignment) => ({
      label: label(assignment),
      icon: active?.path === assignment.path ? Check : undefined,
      hint: active?.path === assignment.path ? "Open" : undefined,
      onClick: () => void controller.activate(assignment),
    })),
    ...(assignments.length > 0 ? [{ separator: true as const }] : []),
    { label: "All assignments (Assignments page)", onClick: () => setActiveTab("assignment-library") },
  ];
  const others = assignments.filter((assignment) => assignment.path !== active?.path);
  const activeCode = active !== null ? assignmentCode(active) : "";
  const ready = canGenerate(details);
  const worth = holdsAssignmentDetails(details);

  const rich = (field: RichKey, caption: string, placeholder: string, short = false) => (
    <RichField
      field={field}
      label={caption}
      placeholder={placeholder}
      value={stringOf(details[field])}
      onChange={(html) => set(field, html)}
      onExpand={() => setLarge({ field, html: stringOf(details[field]) })}
      short={short}
    />
  );
  const input = (key: (typeof DETAILS_TEXT_KEYS)[number], caption: string, placeholder: string, note?: string) => (
    <Field id={`qz-ad-${key}`} label={caption} {...(note !== undefined ? { note } : {})}>
      <input id={`qz-ad-${key}`} className="qz-input" placeholder={placeholder} value={stringOf(details[key])} onChange={(event) => set(key, event.target.value)} />
    </Field>
  );

  return (
    <section className="qz-ad-page qz-prep-page" data-page="assignment-prompt-generator">
      <PageActions active={activeTab === "assignment-prompt-generator"}>
        {inProject && <DropdownMenu label="Open" icon={FolderOpen} items={openMenu} iconOnly={narrow} title="Open an assignment of the project" />}
        <DropdownMenu
          label="Import"
          icon={Upload}
          iconOnly={narrow}
          title="Import assignment details"
          items={[
            { label: "Load assignment JSON…", icon: FileJson, onClick: () => picker.current?.click() },
            { label: "Paste AI JSON…", icon: ClipboardPaste, onClick: () => setPaste({ text: "", error: "" }) },
          ]}
        />
        {inProject && (
          <ActionButton
            icon={Save}
            primary
            disabled={!worth}
            title={active !== null ? `Save these details in ${active.folder}` : "Save these details as an assignment of the project"}
            onClick={() => void saveToProject()}
          >
            {active !== null ? `Save to ${activeCode}` : "Save to project"}
          </ActionButton>
        )}
        <DropdownMenu
          label="Export"
          icon={FileDown}
          items={[
            { label: "Save assignment JSON…", icon: FileJson, disabled: !worth, onClick: () => void saveJson() },
            { label: "Export template for AI…", icon: FileDown, onClick: () => void saveText(aiTemplateText(), AI_TEMPLATE_FILE_NAME, "application/json") },
          ]}
        />
        <MoreMenu items={[{ label: "Clear form", danger: true, icon: Trash2, onClick: () => void clearForm() }]} />
      </PageActions>
      <input ref={picker} type="file" accept=".json" hidden data-testid="assignment-details-file" onChange={() => void loadFile()} />

      {inProject && (
        <div className={`qz-builder-source qz-ad-strip${active === null ? " is-loose" : ""}`}>
          <span>
            {active !== null
              ? `Editing ${activeCode} ${active.name} from ${project.name ?? "the project"}’s Assignments. Save to ${activeCode} writes the changes back to its assignment.json.`
              : `Open one of ${project.name ?? "the project"}’s assignments to edit it, or fill this in and Save to project to make a new one.`}
          </span>
          <select
            className="qz-input"
            aria-label="Open from the Assignments library"
            value=""
            disabled={assignments.length === 0}
            onChange={(event) => {
              const chosen = assignments.find((assignment) => assignment.path === event.target.value);
              if (chosen !== undefined) void controller.activate(chosen);
            }}
          >
            <option value="">{assignments.length === 0 ? "No assignments yet" : active !== null ? "Open another assignment…" : "Open from library…"}</option>
            {others.map((assignment) => (
              <option key={assignment.path} value={assignment.path}>
                {label(assignment)}
              </option>
            ))}
          </select>
        </div>
      )}

      <DismissibleTip id="assignment-details-how" title="How it works">
        <p>
          Fill in the assignment details, then generate an AI prompt or D2L HTML, and export or copy the result. The AI prompt helps an AI assistant create assignment pages, while the D2L HTML output can be pasted
          directly into D2L&apos;s content editor.<strong> Save your work as JSON files to easily resume later!</strong>
        </p>
        <p>
          <strong>Using Export Template with AI:</strong> Download the template, attach or paste it into any AI assistant along with your assignment details, and use a prompt like:{" "}
          <em>&quot;Fill in this ScoreHarbour JSON template with the assignment details below. Keep every field name exactly as written. Return only the raw JSON — no extra text.&quot;</em> Then copy the AI&apos;s JSON
          output and click <strong>Paste AI JSON</strong> to load it instantly.
        </p>
      </DismissibleTip>

      <section className="qz-ad-panel" aria-labelledby="qz-ad-basic">
        <h2 className="qz-ad-panel-title" id="qz-ad-basic">
          Basic Assignment Information
        </h2>
        <div className="qz-ad-grid">
          {input("assignmentTitle", "Assignment Title *", "e.g., Digital Portfolio Project")}
          {input("assignmentNumber", "Assignment Number *", "e.g., 1, 2, 3")}
          {input("weightPercentage", "Weight Percentage *", "e.g., 25")}
          {input("subjectArea", "Subject Area *", "e.g., Computer Graphics, Web Development")}
          {input("courseCode", "Course Code", "e.g., COMP1234")}
          {input("submissionFolderNumber", "Submission Folder Number", "Auto-synced with Assignment Number", "Automatically syncs with Assignment Number when changed")}
        </div>
      </section>

      <section className="qz-ad-panel" aria-labelledby="qz-ad-due">
        <h2 className="qz-ad-panel-title" id="qz-ad-due">
          Due Date Information
        </h2>
        <div className="qz-ad-grid">
          <Field id="qz-ad-dueWeek" label="Due Week">
            <select id="qz-ad-dueWeek" className="qz-input" value={details.dueWeek} onChange={(event) => set("dueWeek", event.target.value)}>
              <option value="">Select Week</option>
              {Array.from({ length: 16 }, (_, i) => (
                <option key={i} value={String(i + 1)}>{`Week ${i + 1}`}</option>
              ))}
            </select>
          </Field>
          <Field id="qz-ad-dueDateCustom" label="Custom Due Date">
            <TypedDateInput id="qz-ad-dueDateCustom" kind="date" className="qz-input" value={details.dueDateCustom} onChange={(typed) => set("dueDateCustom", typed)} />
          </Field>
        </div>
        <span className="qz-ad-note">If no dates provided, will default to &quot;See your Instructional Plan for exact due dates.&quot;</span>
      </section>

      <section className="qz-ad-panel" aria-labelledby="qz-ad-content">
        <h2 className="qz-ad-panel-title" id="qz-ad-content">
          Assignment Content
        </h2>
        {rich("assignmentDescription", "Assignment Description *", "Provide a clear description of what students need to create or submit...")}
        {rich("rationale", "Rationale", "This assignment will evaluate the following Course Learning Outcomes:", true)}
      </section>

      <section className="qz-ad-panel" aria-labelledby="qz-ad-outcomes">
        <h2 className="qz-ad-panel-title" id="qz-ad-outcomes">
          Learning Outcomes
        </h2>
        {outcomes.map((outcome, index) => (
          <div className="qz-ad-outcome" key={outcome.id}>
            <select className="qz-input" aria-label={`Outcome ${index + 1} type`} value={outcome.type} onChange={(event) => setOutcome(index, { type: event.target.value === "ULO" ? "ULO" : "CLO" })}>
              <option value="CLO">CLO</option>
              <option value="ULO">ULO</option>
            </select>
            <select className="qz-input" aria-label={`Outcome ${index + 1} number`} value={outcome.number} onChange={(event) => setOutcome(index, { number: event.target.value })}>
              {!OUTCOME_NUMBERS.includes(outcome.number) && <option value={outcome.number}>{outcome.number}</option>}
              {OUTCOME_NUMBERS.map((number) => (
                <option key={number} value={number}>
                  {number}
                </option>
              ))}
            </select>
            <input className="qz-input" aria-label={`Outcome ${index + 1}`} placeholder="Enter learning outcome description..." value={outcome.text} onChange={(event) => setOutcome(index, { text: event.target.value })} />
            <button
              type="button"
              className="qz-icon-button"
              title="Remove outcome"
              aria-label={`Remove outcome ${index + 1}`}
              disabled={outcomes.length <= 1}
              onClick={() => set("clos", outcomes.filter((_, i) => i !== index))}
            >
              <Trash2 size={14} />
            </button>
          </div>
        ))}
        <div>
          <button
            type="button"
            className="qz-btn qz-btn-sm"
            disabled={outcomes.length >= MAX_OUTCOMES}
            onClick={() => set("clos", [...outcomes, { id: Date.now(), number: String(outcomes.length + 1), text: "", type: "CLO" }])}
          >
            <Plus size={14} aria-hidden="true" /> Add CLO
          </button>
        </div>
      </section>

      <section className="qz-ad-panel" aria-labelledby="qz-ad-instructions">
        <h2 className="qz-ad-panel-title" id="qz-ad-instructions">
          Assignment Instructions &amp; Due Date
        </h2>
        {rich("directions", "Directions", "Provide step-by-step instructions...")}
        {rich("gradingDetails", "How Your Assignment Will be Graded", "Describe how the assignment will be graded...")}
        {rich("gradingCriteria", "Grading Criteria (Optional)", "List specific grading criteria for the AI prompt...")}
        {rich("tipsForSuccess", "Tips for Success", "Provide helpful tips and strategies...")}
        {rich("specialInstructions", "Additional Information", "Any additional notes or special requirements...")}
      </section>

      <section className="qz-ad-panel" aria-labelledby="qz-ad-links">
        <h2 className="qz-ad-panel-title" id="qz-ad-links">
          Resource Links
        </h2>
        <div className="qz-prep-buttons">
          <span className="qz-ad-note">Add links to handouts, D2L pages, reference materials, videos, or any other resources students may need.</span>
          <button type="button" className="qz-btn qz-btn-sm" onClick={addLink}>
            <Plus size={14} aria-hidden="true" /> Add Link
          </button>
        </div>
        {links.length === 0 ? (
          <div className="qz-prep-buttons">
            <span className="qz-ad-note">No resource links added yet.</span>
            <button type="button" className="qz-btn qz-btn-sm" onClick={addLink}>
              Add your first link
            </button>
          </div>
        ) : (
          links.map((link, index) => {
            const live = isAllowedLinkAddress(link.url);
            return (
              <div className="qz-ad-link" key={link.id}>
                <strong>{index + 1}</strong>
                <Field id={`qz-ad-link-${link.id}-category`} label="Category">
                  <select id={`qz-ad-link-${link.id}-category`} className="qz-input" value={link.category} onChange={(event) => setLink(index, { category: event.target.value })}>
                    {linkCategoryChoices(link.category).map((category) => (
                      <option key={category.value} value={category.value}>
                        {category.label}
                      </option>
                    ))}
                  </select>
                </Field>
                <Field id={`qz-ad-link-${link.id}-label`} label="Display Name">
                  <input id={`qz-ad-link-${link.id}-label`} className="qz-input" placeholder="e.g., Assignment Handout PDF" value={link.label} onChange={(event) => setLink(index, { label: event.target.value })} />
                </Field>
                <Field id={`qz-ad-link-${link.id}-url`} label="URL" {...(link.url !== "" && !live ? { note: "Only http://, https:// and mailto: addresses open." } : {})}>
                  <input id={`qz-ad-link-${link.id}-url`} className="qz-input" placeholder="https://..." value={link.url} onChange={(event) => setLink(index, { url: event.target.value })} />
                </Field>
                <span className="qz-ad-link-buttons">
                  {link.url !== "" && (
                    <button type="button" className="qz-icon-button" title="Open link in new tab" aria-label="Open link in new tab" disabled={!live} onClick={() => void openExternal(link.url.trim())}>
                      <ExternalLink size={14} />
                    </button>
                  )}
                  <button type="button" className="qz-icon-button" title="Remove link" aria-label="Remove link" onClick={() => set("hyperlinks", links.filter((_, i) => i !== index))}>
                    <Trash2 size={14} />
                  </button>
                </span>
              </div>
            );
          })
        )}
      </section>

      <div className="qz-prep-buttons">
        <button
          type="button"
          className="qz-btn qz-btn-primary"
          disabled={!ready}
          onClick={() => {
            setPrompt(buildAiPrompt(details));
            setShown("prompt");
          }}
        >
          Generate AI Prompt
        </button>
        <button
          type="button"
          className="qz-btn"
          disabled={!ready}
          onClick={() => {
            setLmsHtml(buildLmsHtml(details));
            setShown("html");
          }}
        >
          Generate D2L HTML
        </button>
        <button type="button" className="qz-btn" disabled={!ready} onClick={() => void saveText(buildStudentHtml(details, { hasLogo: hasSchoolLogo() }), studentHtmlFileName(details), "text/html")}>
          Export Student HTML
        </button>
        {!ready && (
          <span className="qz-ad-required">
            <strong>⚠️ Required:</strong> Complete assignment title, number, weight, subject area, description, and at least one learning outcome.
          </span>
        )}
      </div>

      {shown !== "none" && (
        <section ref={output} className="qz-ad-panel" aria-labelledby="qz-ad-output">
          <h2 className="qz-ad-panel-title" id="qz-ad-output">
            {shown === "prompt" ? "Generated AI Prompt" : "Generated D2L HTML"}
          </h2>
          <span className="qz-ad-note">{shown === "prompt" ? "Copy this prompt and paste it into ChatGPT to generate your assignment page" : "Copy this HTML and paste it directly into D2L's content editor"}</span>
          <pre className="qz-prep-output" tabIndex={0} data-testid="assignment-output">
            {shown === "prompt" ? prompt : lmsHtml}
          </pre>
          <div className="qz-prep-buttons">
            {shown === "prompt" ? (
              <>
                <button type="button" className="qz-btn" onClick={() => void saveText(prompt, promptFileName(details), "text/plain")}>
                  <FileDown size={14} aria-hidden="true" /> Export Prompt (.txt)
                </button>
                <button type="button" className="qz-btn qz-btn-primary" onClick={() => void copy(prompt)}>
                  <Copy size={14} aria-hidden="true" /> Copy to Clipboard
                </button>
              </>
            ) : (
              <>
                <button type="button" className="qz-btn" onClick={() => void saveText(lmsHtml, lmsHtmlFileName(details), "text/html")}>
                  <FileDown size={14} aria-hidden="true" /> Export D2L HTML
                </button>
                <button type="button" className="qz-btn qz-btn-primary" onClick={() => void copy(lmsHtml)}>
                  <Copy size={14} aria-hidden="true" /> Copy for D2L
                </button>
              </>
            )}
          </div>
        </section>
      )}

      {large !== null && (
        <PrepDialog
          title={RICH_TITLES[large.field]}
          wide
          onCancel={() => setLarge(null)}
          buttons={
            <>
              <button
                type="button"
                className="win-button win-button-primary"
                onClick={() => {
                  set(large.field, large.html);
                                setLarge(null);
                }}
              >
                Save &amp; Close
              </button>
              <button type="button" className="win-button" onClick={() => setLarge(null)}>
                Cancel
              </button>
            </>
          }
        >
          <div className="qz-prep-dialog-editor">
            <TiptapEditor
              ariaLabel={RICH_TITLES[large.field]}
              value={large.html}
              onChange={(html) => setLarge({ ...large, html })}
              placeholder={`Enter details for ${RICH_TITLES[large.field]}...`}
              showToolbar
              allowed={ASSIGNMENT_FIELD_HTML}
            />
          </div>
        </PrepDialog>
      )}

      {paste !== null && (
        <PrepDialog
          title="Paste AI JSON"
          wide
          onCancel={() => setPaste(null)}
          buttons={
            <>
              <button type="button" className="win-button" onClick={() => setPaste(null)}>
                Cancel
              </button>
              <button type="button" className="win-button win-button-primary" disabled={paste.text.trim() === ""} onClick={loadPaste}>
                Load Assignment
              </button>
            </>
          }
        >
          <label className="win-dialog-label">
            Paste the JSON output from your AI assistant below
            <textarea
              className="qz-prep-mono"
              spellCheck={false}
              placeholder="Paste the JSON here — it should start with { and end with }"
              value={paste.text}
              onChange={(event) => setPaste({ text: event.target.value, error: "" })}
            />
          </label>
          {paste.error !== "" && (
            <p className="qz-prep-error" role="alert">
              {paste.error}
            </p>
          )}
        </PrepDialog>
      )}
    </section>
  );
}
